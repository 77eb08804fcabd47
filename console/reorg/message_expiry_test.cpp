/*
 * Checks both expiries on real files below the fixture's tree, with 15.03.2024 as today.
 * PrivateMailExpiry works on the index in the program directory and the bodies in the mail
 * directory, while BoardExpiry keeps both in one board directory and has to change into it before
 * the call. The tests compare the index and the directory listing, because a message is gone only
 * when record and body both are. Two tests use child processes, one for a failing disk and one for
 * several nodes writing at once.
 */
#include "console/reorg/message_expiry.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "console/reorg/reorg_test_fixture.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "tests/support/child_process.h"

namespace torvel {
namespace {

using testing::MakeBoard;
using testing::MakeMessage;
using testing::ReorgTest;
using testing::RunChildren;
using testing::RunInChild;

constexpr const char* kMails = "C:\\TORVEL\\MAILS";
constexpr const char* kProgram = "C:\\TORVEL\\PROGRAMM";

class PrivateMailExpiry : public ReorgTest {
 protected:
  // Mails stored 30, 29 and -1 days before today (15.03.2024), each with
  // its body.
  void WriteThreeMails() {
    WriteIndex(kProgram, {MakeMessage("30@x", "30", "15.02.2024"),
                          MakeMessage("29@x", "29", "16.02.2024"),
                          MakeMessage("future@x", "99", "16.03.2024")});
    // WriteOldFile makes the bodies older than the span in which IsFresh spares an unknown file,
    // so a body without a record is open to deletion.
    for (const char* body : {"30", "29", "99"})
      WriteOldFile(std::string(kMails) + "\\" + body, "Text");
  }
};

TEST_F(PrivateMailExpiry, DeletesMailsAsOldAsTheLimitAndReportsThem) {
  WriteConfig({"; Einstellungen", "DEL_TAGE = 30"});
  WriteThreeMails();
  ExpirePrivateMail(run_);
  // The mail of 15.02.2024 is exactly 30 days old and goes; the one of 16.02.2024 lacks one day.
  EXPECT_EQ(IndexIds(kProgram), (std::vector<std::string>{"29@x", "future@x"}));
  EXPECT_EQ(tree_.HostNames(kMails), (std::vector<std::string>{"29", "99"}));
  // The report stays open for the passes that follow.
  ASSERT_TRUE(run_.Report.IsOpen());
  run_.Report.Close();
  EXPECT_EQ(Report(),
            "- PM älter als 30 Tage -> 15.02.2024 EMPF:EMPFAENGER\r\n"_cp);
  // The list carries the port number as its extension and names the body file, not the message id.
  EXPECT_EQ(tree_.ReadFile(std::string(kProgram) + "\\TM.001"), "30\r\n");
  EXPECT_TRUE(Saw("Lösche alte Mails..."_cp));
}

TEST_F(PrivateMailExpiry, TheLimitIsTakenWhole) {
  struct Case {
    std::vector<std::string> config;
    std::vector<std::string> kept;
  };
  const std::vector<std::string> all = {"30@x", "29@x", "future@x"};
  const Case cases[] = {
      {{"DEL_TAGE = 29"}, {"future@x"}},
      {{"DEL_TAGE = 0"}, all},
      {{"DEL_TAGE=30"}, all},  // read as "0": the value starts two places on
      {{}, all},
      {{"DEL_TAGE = 300"}, all},  // not 44, as an 8-bit limit made it
      {{"DEL_TAGE = -3"}, all},
  };
  for (const Case& c : cases) {
    WriteConfig(c.config);
    // Written anew for each case, since the case before may have removed records and bodies.
    WriteThreeMails();
    ExpirePrivateMail(run_);
    // Continue does nothing while a report is open, so closing it here makes the next case open
    // the file again.
    run_.Report.Close();
    EXPECT_EQ(IndexIds(kProgram), c.kept)
        << (c.config.empty() ? "" : c.config[0]);
  }
  // A missing configuration file has to act like a missing setting: no limit, so nothing expires.
  DeleteDosFile(std::string(kProgram) + "\\CONFIG.TVL");
  WriteThreeMails();
  ExpirePrivateMail(run_);
  EXPECT_EQ(IndexIds(kProgram), all);
}

TEST_F(PrivateMailExpiry, AMailOfTheNinetiesExpires) {
  WriteConfig({"DEL_TAGE = 30"});
  // "1.1.99" has six characters, and IsReadableDate accepts only eight or ten, so "kaputt" has no
  // age although its text looks old.
  WriteIndex(kProgram, {MakeMessage("alt", "1", "24.12.1999"),
                        MakeMessage("kaputt", "2", "1.1.99"),
                        MakeMessage("neu", "3", "14.03.2024")});
  // All three get a body; otherwise the later pass for records without one would remove them and
  // hide what the date test did.
  for (const char* body : {"1", "2", "3"})
    WriteOldFile(std::string(kMails) + "\\" + body, "Text");
  ExpirePrivateMail(run_);
  // A date that reads as no date gives no age: that mail stays.
  EXPECT_EQ(IndexIds(kProgram), (std::vector<std::string>{"kaputt", "neu"}));
}

TEST_F(PrivateMailExpiry, OrphanBodiesGoAndRecordsWithoutBodyAreDropped) {
  // Record "b" names body 11, which is never written, so it is dropped. Record "c" shows that a
  // body with an extension still counts when a record names it.
  WriteIndex(kProgram, {MakeMessage("a", "10", "14.03.2024"),
                        MakeMessage("b", "11", "14.03.2024"),
                        MakeMessage("c", "12.001", "14.03.2024")});
  WriteOldFile(std::string(kMails) + "\\10", "Text");
  WriteOldFile(std::string(kMails) + "\\12.001", "Text");
  WriteOldFile(std::string(kMails) + "\\1234", "verwaist");
  WriteOldFile(std::string(kMails) + "\\1234.001", "mit Endung");
  // Written directly instead of through WriteOldFile, so its modification time is recent and the
  // orphan pass must spare it.
  tree_.WriteFile(std::string(kMails) + "\\5555", "eben geschrieben");
  ExpirePrivateMail(run_);
  EXPECT_EQ(IndexIds(kProgram), (std::vector<std::string>{"a", "c"}));
  // 1234 is named by no record; bodies with an extension are never looked
  // at, and one just written may be a message whose record is on its way.
  EXPECT_EQ(tree_.HostNames(kMails),
            (std::vector<std::string>{"10", "12.001", "1234.001", "5555"}));
}

TEST_F(PrivateMailExpiry, ALiveMailSharingTheIdOfABodilessOneStays) {
  // Old records carry no id: dropping "every record with that id" took the
  // live mails with them.
  WriteIndex(kProgram, {MakeMessage("", "20", "14.03.2024"),
                        MakeMessage("", "21", "14.03.2024"),
                        MakeMessage("same", "22", "14.03.2024"),
                        MakeMessage("same", "23", "14.03.2024")});
  WriteOldFile(std::string(kMails) + "\\21", "Text");
  WriteOldFile(std::string(kMails) + "\\23", "Text");
  ExpirePrivateMail(run_);
  std::vector<TMailIndexRecord> index = Index(kProgram);
  ASSERT_EQ(index.size(), 2u);
  // The file names are compared because the ids cannot tell the records of a pair apart.
  EXPECT_EQ(index[0].FileName.Get(), "21");
  EXPECT_EQ(index[1].FileName.Get(), "23");
  EXPECT_EQ(tree_.HostNames(kMails), (std::vector<std::string>{"21", "23"}));
}

TEST_F(PrivateMailExpiry, AMissingIndexIsARunTimeError) {
  // The index is removed first, so the pass must fail at its opening check and not treat the mail
  // directory as full of orphans.
  DeleteDosFile(std::string(kProgram) + "\\Tvlmail.TVL");
  try {
    ExpirePrivateMail(run_);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotFound);
  }
}

class BoardExpiry : public ReorgTest {
 protected:
  const std::string dir_ = BoardDir("7");

  // Sets the board whose DeleteDays count and makes its directory the current one; the functions
  // under test open the index by a relative name and look for bodies in ".".
  void Enter(std::string_view deleteDays) {
    run_.Board = MakeBoard(kBoardText, "TEXTE", "7", "C", deleteDays);
    ASSERT_TRUE(ChangeDirectory(dir_));
  }
  // These bodies are freshly written, which does not matter here: the board passes never delete by
  // a body's age, only by its record's date.
  void WriteMessages(const std::vector<TMailIndexRecord>& records) {
    WriteIndex(dir_, records);
    for (const auto& record : records)
      tree_.WriteFile(dir_ + "\\" + record.FileName.Get(), "Text");
  }
};

// With 14 days message 1 is just old enough and message 2 a day short; with 13 both go. Message 3
// goes with either, and messages 4 and 5, aged -5 and 0, stay throughout.
TEST_F(BoardExpiry, TheBoardsDeleteDaysDecide) {
  const std::vector<TMailIndexRecord> messages = {
      MakeMessage("1", "1", "01.03.2024"),   // 14 days old
      MakeMessage("2", "2", "02.03.2024"),   // 13
      MakeMessage("3", "3", "24.12.1999"),   // of the last century
      MakeMessage("4", "4", "20.03.2024"),   // to come
      MakeMessage("5", "5", "15.03.2024")};  // today
  struct Case {
    const char* deleteDays;
    std::vector<std::string> kept;
  };
  const std::vector<std::string> all = {"1", "2", "3", "4", "5"};
  const Case cases[] = {
      {"14", {"2", "4", "5"}},
      {"13", {"4", "5"}},
      {"0", all},
      // An empty or mistyped setting used to delete every message.
      {"", all},
      {"x", all},
      {"00", all},
      {" 14", {"2", "4", "5"}},
  };
  for (const Case& c : cases) {
    WriteMessages(messages);
    Enter(c.deleteDays);
    ExpireBoardMessages(run_);
    EXPECT_EQ(IndexIds(dir_), c.kept) << "'" << c.deleteDays << "'";
    std::vector<std::string> bodies = c.kept;
    // The index lies in the same directory as the bodies, and its name sorts after the digits in
    // the listing.
    bodies.push_back("TVLMAIL.TVL");
    EXPECT_EQ(tree_.HostNames(dir_), bodies) << c.deleteDays;
  }
}

TEST_F(BoardExpiry, RecordsSharingAnIdGoOnlyWhenTheyAreExpired) {
  // Records 1, 3, 4 and 6 are past the limit. Record 2 shares "neu" with the expired 6, and record
  // 5 shares the empty id with the expired 4, so removal by id would take them too.
  WriteMessages({MakeMessage("alt", "1", "01.01.2024"),
                 MakeMessage("neu", "2", "14.03.2024"),
                 MakeMessage("alt", "3", "02.01.2024"),
                 MakeMessage("", "4", "01.01.2024"),
                 MakeMessage("", "5", "14.03.2024"),
                 MakeMessage("neu", "6", "01.01.2024")});
  Enter("14");
  ExpireBoardMessages(run_);
  std::vector<std::string> bodies;
  for (const auto& record : Index(dir_))
    bodies.push_back(record.FileName.Get());
  EXPECT_EQ(bodies, (std::vector<std::string>{"2", "5"}));
  EXPECT_EQ(tree_.HostNames(dir_),
            (std::vector<std::string>{"2", "5", "TVLMAIL.TVL"}));
}

TEST_F(BoardExpiry, ABodyOutlivesAnIndexRewriteThatFailed) {
  std::vector<TMailIndexRecord> messages;
  for (int i = 0; i < 10; ++i)
    messages.push_back(MakeMessage(std::to_string(i), std::to_string(i),
                                   i == 0 ? "01.01.2024" : "14.03.2024"));
  WriteMessages(messages);
  const std::string before = tree_.ReadFile(dir_ + "\\Tvlmail.TVL");
  Enter("14");
  // A disk that takes no more than two records: the index cannot be
  // rewritten, so the expired message must keep its body as well.
  int code = RunInChild([&] {
    // With the default action the signal would end the child at the size limit; ignored, it lets
    // the write fail with an error that the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // A record takes 620 bytes. Nine records remain after the expiry and need 5580 bytes, well
    // over the 1240 allowed, so the rewrite must fail. The limit is set in the child and leaves
    // the test process itself unaffected.
    rlimit limit{2 * 620, 2 * 620};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      ExpireBoardMessages(run_);
    } catch (const RunTimeError&) {
      // The value 7 tells the expected run-time error from a normal return, which gives 0.
      return 7;
    }
    return 0;
  });
  EXPECT_EQ(code, 7);
  EXPECT_EQ(tree_.ReadFile(dir_ + "\\Tvlmail.TVL"), before);
  EXPECT_TRUE(tree_.Exists(dir_ + "\\0"));
}

TEST_F(BoardExpiry, MessagesArrivingDuringTheExpiryAreKept) {
  std::vector<TMailIndexRecord> messages;
  for (int i = 0; i < 30; ++i)
    messages.push_back(MakeMessage("old" + std::to_string(i),
                                   "old" + std::to_string(i), "01.01.2024"));
  WriteMessages(messages);
  Enter("14");
  constexpr int kWriters = 3;
  constexpr int kEach = 30;
  // Children 0 to 2 append 30 records each while the fourth expires the 30 old ones. All share one
  // index file, so a rewrite that worked from a stale copy would lose appended records.
  auto codes = RunChildren(kWriters + 1, [&](int child) {
    if (child == kWriters) {
      ExpireBoardMessages(run_);
      return 0;
    }
    for (int i = 0; i < kEach; ++i) {
      // Child and counter together make the name unique, from "0-0" to "2-29", so every append can
      // be counted.
      std::string name = std::to_string(child) + "-" + std::to_string(i);
      if (AppendMailIndexRecord(
              "Tvlmail.TVL", MakeMessage(name, name, "15.03.2024")) != kDosOk)
        return 1;
    }
    return 0;
  });
  EXPECT_EQ(codes, std::vector<int>(kWriters + 1, 0));
  std::vector<std::string> ids = IndexIds(dir_);
  // All 90 appended records must be there and none of the 30 old ones; the loop below rules out
  // that a lost append and a surviving old record cancel out in the count.
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kWriters * kEach));
  for (const auto& id : ids)
    EXPECT_EQ(id.rfind("old", 0), std::string::npos) << id;
}

TEST_F(BoardExpiry, DroppingMissingMessagesKeepsTheOrder) {
  WriteIndex(dir_, {MakeMessage("1", "1", "14.03.2024"),
                    MakeMessage("2", "2", "14.03.2024"),
                    MakeMessage("3", "3", "14.03.2024"),
                    MakeMessage("4", "..\\7\\4", "14.03.2024")});
  tree_.WriteFile(dir_ + "\\1", "Text");
  tree_.WriteFile(dir_ + "\\3", "Text");
  tree_.WriteFile(dir_ + "\\4", "Text");
  // Enter is needed here for the change of directory; DropMissingMessages does not look at the
  // delete days.
  Enter("0");
  DropMissingMessages();
  EXPECT_EQ(IndexIds(dir_), (std::vector<std::string>{"1", "3"}));
}

}  // namespace
}  // namespace torvel
