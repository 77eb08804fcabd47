/*
 * Checks the list maker from its small helpers up to the built program. The first tests call
 * MomentOf, IsStartMoment, StripColourCodes, WriteFileEntry and IsListedFileBoard on records made
 * in memory; the NewList fixture lays out an installation in a temporary tree and runs RunNewList
 * on it. Results are read back from TVL-LIST.TXT and by decoding the packets in NET_TMP, so the
 * post is checked as a receiver gets it. The fixture's boards are dated around 01.03.1998
 * 12:00:00, the start that most runs use.
 */
#include "tools/newlist/new_files_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/install_tree.h"
#include "base/poll_settings.h"
#include "base/record_access.h"
#include "base/screen_test_fixture.h"
#include "base/text_routines.h"
#include "mail/net_packet.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/exec/process.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr const char* kProgram = "C:\\TORVEL\\PROGRAMM\\";

// Fields start as zero bytes, so whatever is not given reads as empty. The description may not
// have more lines than the record's Description holds, as the loop does not check.
TFileEntry Entry(std::string_view name, std::string_view date,
                 std::string_view time,
                 const std::vector<std::string>& description = {},
                 std::string_view size = "1234567",
                 std::string_view downloads = "7") {
  auto entry = ZeroRecord<TFileEntry>();
  entry.FileName = name;
  entry.UploadDate = date;
  entry.UploadTime = time;
  entry.SizeText = size;
  entry.Downloads = downloads;
  for (std::size_t i = 0; i < description.size(); ++i)
    entry.Description[i] = description[i];
  return entry;
}

TBoardRecord Board(std::string_view name, std::string_view directory,
                   std::string_view lastDate, std::string_view lastTime,
                   uint16_t switches = kBoardActiveBit, uint8_t level = 0) {
  // The defaults make a board that IsListedFileBoard accepts. With drive C the directory "1" comes
  // out as C:\TORVEL\BRETTER\1, where the fixture puts the contents file.
  auto board = ZeroRecord<TBoardRecord>();
  board.Kind = kBoardFiles;
  board.Name = name;
  board.Directory = directory;
  board.LastDate = lastDate;
  board.LastTime = lastTime;
  board.Drive = "C";
  board.Switches = switches;
  board.ContentLevel = level;
  return board;
}

TEST(NewListMoments, NewerMeansLaterToTheSecond) {
  const TMoment start = MomentOf("01.03.1998", "12:00:00");
  struct Case {
    const char* Date;
    const char* Time;
    bool Newer;
  } cases[] = {
      {"01.03.1998", "12:00:00", false},  // equal is not newer
      {"01.03.1998", "12:00:01", true},
      {"01.03.1998", "11:59:59", false},
      {"02.03.1998", "00:00:00", true},
      {"28.02.1998", "23:59:59", false},
      {"01.01.2000", "00:00:00", true},
      {"01.03.98", "12:00:01", true},  // a two-digit year is 19YY
  };
  for (const Case& c : cases)
    EXPECT_EQ(MomentOf(c.Date, c.Time) > start, c.Newer)
        << c.Date << " " << c.Time;
  // Day numbers of 30-day months made 31.01 and 01.02 one day, and years
  // of two centuries compared wrong.
  EXPECT_GT(MomentOf("01.02.1998", "10:00:00"),
            MomentOf("31.01.1998", "12:00:00"));
  EXPECT_GT(MomentOf("01.01.2000", "00:00:00"),
            MomentOf("31.12.1999", "23:00:00"));
}

// The last two cases fail in different ways: "12:00" is too short, while "01-03-1998" has the
// right length and fails at its first separator.
TEST(NewListMoments, TheStartMomentMustBeADateAndATime) {
  EXPECT_TRUE(IsStartMoment("01.03.1998", "12:00:00"));
  EXPECT_FALSE(IsStartMoment("1.3.98", "12"));
  EXPECT_FALSE(IsStartMoment("01.03.1998", "12:00"));
  EXPECT_FALSE(IsStartMoment("01-03-1998", "12:00:00"));
}

TEST(NewListEntries, ColourCodesAndControlBytesGo) {
  // In "|||x" the first two bars form one pair and "|x" the next, so nothing is left. The umlaut
  // case is split into two literals because a hex escape would take the following 'e' as another
  // digit.
  const std::pair<const char*, const char*> cases[] = {
      {"|Bgreen |Wtext", "green text"},
      {"a|", "a"},
      {"||x", "x"},
      {"|||x", ""},
      {"\x1B[2Jweg\x1A", " [2Jweg "},
      {"Gr\x81\xE1"
       "e",
       "Gr\x81\xE1"
       "e"},
  };
  for (const auto& [raw, clean] : cases) {
    TFileEntry entry = Entry("A.ZIP", "", "", {raw});
    StripColourCodes(entry);
    EXPECT_EQ(entry.Description[0].Get(), clean) << raw;
  }
}

// One run takes four entries, so the gaps between blocks are checked too: LEER.TXT has no
// description and no blank line follows it. "12.345.678" needs ten characters in a column of nine
// and moves the rest of its line by one.
TEST(NewListEntries, TheBlockOfAFile) {
  NewListRun run;
  WriteFileEntry(run, Entry("PROG.ZIP", "02.03.1998", "10:11:12",
                            {"Zeile eins", "Zeile zwei", "Zeile drei"}));
  WriteFileEntry(run, Entry("NUR.EINS", "02.03.1998", "10:11:12", {"eins"},
                            "12345678", "123"));
  WriteFileEntry(run, Entry("LEER.TXT", "", "", {}, "5", "1234"));
  WriteFileEntry(
      run, Entry("ZWEI.TXT", "02.03.1998", "10:11:12", {"", "zwei"}, "5", ""));
  EXPECT_TRUE(run.Listed);
  EXPECT_EQ(run.List,
            (std::vector<std::string>{
                "PROG.ZIP     1.234.567  [7] Zeile eins",
                "     02.03.1998/10:11:12    Zeile zwei",
                std::string(28, ' ') + "Zeile drei",
                "",
                "NUR.EINS     12.345.678 [123 eins",
                "",
                "LEER.TXT             5 [1234] ",
                "ZWEI.TXT             5   []      02.03.1998/10:11:12    zwei",
                "",
            }));
}

// Each disqualifying bit is tried alone beside the active bit; bit 2 stands for a bit that makes
// no difference.
TEST(NewListBoards, OnlyActiveFileBoardsOpenToEveryCaller) {
  struct Case {
    uint16_t Switches;
    uint8_t Level;
    bool Listed;
  } cases[] = {
      {kBoardActiveBit, 0, true},
      {0, 0, false},
      {kBoardActiveBit | 1u << 0, 0, false},
      {kBoardActiveBit | 1u << 1, 0, false},
      {kBoardActiveBit | 1u << 3, 0, false},
      {kBoardActiveBit | 1u << 8, 0, false},
      {kBoardActiveBit | 1u << 2, 0, true},
      {kBoardActiveBit, 1, false},
      {kBoardActiveBit, 200, false},  // no longer a "negative" level
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsListedFileBoard(Board("B", "1", "", "", c.Switches, c.Level)),
              c.Listed)
        << c.Switches << " " << int{c.Level};
}

// The whole run on an installation: boards with their contents files,
// WERBUNG.!!!, FLISTE.INI, POLL.TVL, the setup, and packets in NET_TMP.
class NewList : public testing::LocalScreenTest {
 protected:
  NewList() {
    tree_.WriteFile(Program("ADR&IRQ.TVL"), std::string(24, '\0'));
    auto setup = ZeroRecord<TSetupRecord>();
    setup.SysopName = "Sigrid Sysop";
    setup.IdNode = "OWN";
    setup.IdDomain = "DE";
    tree_.WriteFile(Program("TVL_SETUP.CFG"), RecordToBytes(setup));
    WritePollFile(Program("POLL.TVL"), "OWNBOX");
    tree_.WriteFile(Program("WERBUNG.!!!"), "Die Box\r\nTel. 0123\r\n");
    // Four lines for two recipients: a lower-case name, an empty line, a name between blanks, and
    // FILES, which has none of the required marks.
    tree_.WriteFile(Program("FLISTE.INI"),
                    "local.files\r\n\r\n X-FILES \r\nFILES\r\n");
    // One board for each way through: Dateien is newer and has contents, Alt ends exactly at the
    // usual start and is not opened although NIE.ZIP is newer, Weg is newer but has no directory.
    WriteBoards({Board("Dateien", "1", "02.03.1998", "08:00:00"),
                 Board("Alt", "2", "01.03.1998", "12:00:00"),
                 Board("Weg", "3", "05.03.1998", "08:00:00")});
    WriteEntries("C:\\TORVEL\\BRETTER\\1",
                 {Entry("ALT.ZIP", "01.03.1998", "11:00:00", {"alt"}),
                  Entry("NEU.ZIP", "01.03.1998", "13:00:00", {"|Bneu"})});
    WriteEntries("C:\\TORVEL\\BRETTER\\2",
                 {Entry("NIE.ZIP", "02.03.1998", "13:00:00", {"nie"})});
  }
  ~NewList() override { SetNodeDriveLetter(""); }

  static std::string Program(std::string_view name) {
    return kProgram + std::string(name);
  }
  void WritePollFile(std::string_view path, std::string_view node) const {
    auto poll = ZeroRecord<TPollSettings>();
    poll.OwnNode = node;
    tree_.WriteFile(path, RecordToBytes(poll));
  }
  void WriteBoards(const std::vector<TBoardRecord>& boards) const {
    tree_.WriteFile(Program("bretter.TVL"), BytesOfRecords(boards));
  }
  void WriteEntries(const std::string& dir,
                    const std::vector<TFileEntry>& entries) const {
    tree_.WriteFile(dir + "\\TORVEL.TVL", BytesOfRecords(entries));
  }

  int Run(std::vector<std::string> arguments) {
    ProgramContext context;
    context.Arguments = std::move(arguments);
    // RunNewList returns its code on most ways out but calls Halt when the advertisement is
    // missing. Throwing the returned code as ProgramExit lets ExitCodeOf report both alike.
    return testing::ExitCodeOf([&] { throw ProgramExit{RunNewList(context)}; });
  }

  // The messages of the packets in NET_TMP as the distributor reads them.
  std::vector<std::pair<TCurrentMessage, std::string>> Posted() const {
    // A packet may hold several messages, so headers are read until there are no more. Each body
    // has to be read right after its header, since both come from the same input.
    std::vector<std::pair<TCurrentMessage, std::string>> messages;
    auto packets = FindFiles("C:\\TORVEL\\NET_TMP\\*.PKT");
    for (const FoundFile& file : *packets) {
      MemoryPacketInput input(
          tree_.ReadFile("C:\\TORVEL\\NET_TMP\\" + file.Name));
      TCurrentMessage message;
      PacketStatistics statistics;
      PacketReaderSettings settings;
      settings.AcceptEveryBoard = true;  // as if the server lists them
      while (ReadPacketHeader(input, message, false, settings, statistics))
        messages.emplace_back(message, ReadMessageBody(input, message));
    }
    return messages;
  }

  testing::TempTree tree_;
};

TEST_F(NewList, ListsTheNewFilesAndPostsThemToEveryNamedBoard) {
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  // The date line shows the fixture's clock, not the day of the test run. Of Dateien only NEU.ZIP
  // is left, with "|B" gone from its text.
  const std::string expected =
      "Die Box\r\nTel. 0123\r\n\r\n"
      "Fileliste V1.0 erstellt am 15.03.2024 um 10:00 Uhr.\r\n\r\n"
      "\xDB" +
      std::string(72, '\xDF') +
      "\xDB\r\n"
      "\xDB " +
      PadRight("Dateien", 70) +
      " \xDB\r\n"
      "\xDB" +
      std::string(72, '\xDC') +
      "\xDB\r\n"
      "NEU.ZIP      1.234.567  [7] neu\r\n\r\n";
  EXPECT_EQ(tree_.ReadFile(Program("TVL-LIST.TXT")), expected);
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);  // "FILES" would never be delivered
  std::vector<std::string> recipients;
  for (const auto& [message, body] : posted) {
    recipients.push_back(message.Recipient);
    EXPECT_EQ(message.Subject, "OWNBOX: Neue Files vom 15.03.2024/10:00");
    EXPECT_EQ(message.Sender, "SIGRID SYSOP@OWNBOX");  // as read
    EXPECT_EQ(message.Kind, "T");
    EXPECT_EQ(body, expected);
  }
  // Packets come in the order of the file search, which need not be the order of FLISTE.INI.
  std::sort(recipients.begin(), recipients.end());
  EXPECT_EQ(recipients, (std::vector<std::string>{"LOCAL.FILES", "X-FILES"}));
  // The board Weg has no directory: passed over, the run goes on.
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
}

TEST_F(NewList, NothingNewLeavesNoListAndPostsNothing) {
  // An old list must be gone afterwards. The start equals the last moment of Dateien, Alt is
  // older, and Weg passes the date test but has no directory, so no entry is written.
  tree_.WriteFile(Program("TVL-LIST.TXT"), "alt");
  EXPECT_EQ(Run({"02.03.1998", "08:00:00"}), 0);
  EXPECT_FALSE(tree_.Exists(Program("TVL-LIST.TXT")));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(NewList, WithoutFlisteTheListIsWrittenButNotPosted) {
  DeleteDosFile(Program("FLISTE.INI"));
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  EXPECT_TRUE(tree_.Exists(Program("TVL-LIST.TXT")));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(NewList, WithoutOwnAdvertisementNoListIsWritten) {
  DeleteDosFile(Program("WERBUNG.!!!"));
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  EXPECT_FALSE(tree_.Exists(Program("TVL-LIST.TXT")));
  EXPECT_EQ(clock_.SleptMicros(), 300000 + 5000000);  // the beep, the wait
}

TEST_F(NewList, StartedElsewhereTheSenderStillHasItsBox) {
  tree_.MakeDirectories("C:\\TORVEL\\BGFAX");
  ChangeDirectory("C:\\TORVEL\\BGFAX");
  // BGFAX has no POLL.TVL, so the first lookup finds nothing and the second, made in the program
  // directory, supplies OWNBOX.
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  const auto posted = Posted();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].first.Sender, "SIGRID SYSOP@OWNBOX");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\BGFAX");
  // A POLL.TVL where it was started names the box.
  WritePollFile("C:\\TORVEL\\BGFAX\\POLL.TVL", "ANDERE");
  DeleteDosFile(Program("TVL-LIST.TXT"));
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  const auto again = Posted();
  // The packets of the first run are still in NET_TMP, so those of the second are counted by their
  // sender.
  EXPECT_EQ(std::count_if(again.begin(), again.end(),
                          [](const auto& message) {
                            return message.first.Sender ==
                                   "SIGRID SYSOP@ANDERE";
                          }),
            2);
}

TEST_F(NewList, WithoutOwnNodeTheListIsNotPosted) {
  // The file is there but its node is empty, which counts the same as no file: PostList shows its
  // note and sends nothing.
  WritePollFile(Program("POLL.TVL"), "");
  EXPECT_EQ(Run({"01.03.1998", "12:00:00"}), 0);
  EXPECT_TRUE(tree_.Exists(Program("TVL-LIST.TXT")));
  EXPECT_TRUE(Posted().empty());
}

TEST_F(NewList, WrongArgumentsOnlyShowTheProgramLine) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"1.3.98", "12"}}) {
    EXPECT_EQ(Run(arguments), 0);
    EXPECT_FALSE(tree_.Exists(Program("TVL-LIST.TXT")));
  }
}

// Runs the built program as a process of its own, so main and its options are covered as well. It
// needs NEWLIST in TORVEL_BIN_DIR.
TEST_F(NewList, TheProgramOnTheTree) {
  ProcessRequest request;
  request.Program = std::string(TORVEL_BIN_DIR) + "/NEWLIST";
  request.Arguments = {"01.03.1998", "12:00:00"};
  request.WorkingDirectory = tree_.HostPath(Program(""));
  const auto output = tree_.Root() / "ausgabe";
  request.Output = OutputRedirection{output, false};
  ProcessResult result = RunProcess(request);
  ASSERT_TRUE(result.Ran());
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Posted().size(), 2u);
  // The note is compared in UTF-8, as ShowNote converts it before printing.
  EXPECT_NE(testing::ReadHostFile(output).find(
                "FLISTE.INI: FILES ist kein Brett, übergangen."),
            std::string::npos);
  // The second run replaces the output file, which is why the whole text can be compared.
  request.Arguments = {};
  ASSERT_TRUE(RunProcess(request).Ran());
  EXPECT_EQ(testing::ReadHostFile(output),
            "NEWLIST für TORVEL (Ab Version 0.82 BETA)\n\n");
}

}  // namespace
}  // namespace torvel
