// The sysop's mailbox and the form letter on the console's desktop, driven
// by key scripts, the files checked afterwards.
#include "console/mailer/sysop_mailbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/user_file.h"
#include "call/call_state.h"
#include "console/mailer/mail_writer.h"
#include "mail/mail_index.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_tree.h"
#include "ui/ui_test_fixture.h"

namespace torvel {
namespace {

constexpr std::string_view kIndex = "C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL";

// The id names everything: "1" gives the subject "Betreff 1", the file 1.001 and the message id
// "1MYNODE.TEST.DE". A binary mail differs in its Tag, PROG.ZIP instead of the body's own name.
TMailIndexRecord Mail(std::string_view sender, std::string_view recipient,
                      std::string_view id, uint8_t binary = 0) {
  auto record = ZeroRecord<TMailIndexRecord>();
  record.IsBinary = binary;
  record.Sender = std::string(sender);
  record.Recipient = std::string(recipient);
  record.Subject = "Betreff " + std::string(id);
  record.StoredDate = "01.02.2024";
  record.StoredTime = "12:00:00";
  record.FileName = std::string(id) + ".001";
  record.Tag = binary != 0 ? "PROG.ZIP" : std::string(id) + ".001";
  record.MessageId = std::string(id) + "MYNODE.TEST.DE";
  return record;
}

class SysopMailboxTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    NodeSettings node;
    node.Port = "001";
    node.NodeDrive = "C";
    node.Setup.SysopName = "SYSOP HANS";
    node.Setup.IdNode = "MYNODE";
    node.Setup.IdDomain = "TEST.DE";
    PrepareCallState(node);
    CallState().LocalCall = true;
    CallState().ConsoleSession = true;
    CallState().User.Level = 9;
    MailWriterSetup setup;
    SetMailWriterSetup(setup);
    tree_.WriteFile(kIndex, "");
    // Mails 1, 3 and 4 are the sysop's, addressed as "sysop", "SYSOP HANS" and "SYSOP"; mail 2
    // belongs to another user. The list's rows 0, 1 and 2 are therefore mails 1, 3 and 4, and the
    // DOWN keys in the scripts count on that.
    for (const TMailIndexRecord& mail :
         {Mail("OTTO", "sysop", "1"), Mail("ANNA", "BERND BAUM", "2"),
          Mail("x@box", "SYSOP HANS", "3"), Mail("OTTO", "SYSOP", "4", 1)}) {
      ASSERT_EQ(AppendMailIndexRecord(kIndex, mail), 0);
      tree_.WriteFile("C:\\TORVEL\\MAILS\\" + mail.FileName.Get(),
                      "Text " + mail.MessageId.Get() + "\r\n");
    }
  }
  // Returns the whole lines of LISTE.TVL, not bare ids; the message id starts at column 79 of
  // each.
  std::vector<std::string> ListedIds() {
    std::vector<std::string> ids;
    std::string list = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\LISTE.TVL");
    for (std::size_t start = 0; start < list.size();) {
      const std::size_t end = list.find("\r\n", start);
      ids.push_back(list.substr(start, end - start));
      start = end + 2;
    }
    return ids;
  }
  std::vector<std::string> IndexIds() {
    std::vector<std::string> ids;
    for (const TMailIndexRecord& record : ReadMailIndex(kIndex))
      ids.push_back(record.MessageId.Get());
    return ids;
  }
  // A script has to leave the mailbox itself. When the keys run out while the dialog still waits,
  // the exception becomes a test failure here.
  void Run(std::string_view keys) {
    Keys(keys);
    try {
      ShowSysopMailbox();
    } catch (const KeyInputEnded&) {
      ADD_FAILURE() << "the mailbox still waited for keys";
    }
  }

  testing::TempTree tree_;
  ScopedCallState callState_;
};

// The fixed columns matter: kind at 0, sender at 5 in 16 places, date at 22, subject at 34,
// message id at 79.
TEST_F(SysopMailboxTest, ListsTheMailsToTheSysopWithTheirKinds) {
  Run("ALT-D");
  const std::vector<std::string> lines = ListedIds();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 5), "ASC  ");
  EXPECT_EQ(lines[1].substr(0, 3), "NET");
  EXPECT_EQ(lines[2].substr(0, 3), "BIN");
  EXPECT_EQ(lines[0].substr(79), "1MYNODE.TEST.DE");
  EXPECT_EQ(lines[1].substr(5, 16), "x@box           ");
  EXPECT_EQ(lines[1].substr(22, 10), "01.02.2024");
  EXPECT_EQ(lines[1].substr(34, 9), "Betreff 3");
  EXPECT_EQ(CallState().User.UserName.Get(), "SYSOP HANS");
}

TEST_F(SysopMailboxTest, DeleteRemovesTheSelectedMailAndItsBody) {
  // DOWN moves from row 0 to row 1, mail 3; ALT-E is the hot key of the delete button and ALT-D
  // the one that ends the mailbox.
  Run("DOWN ALT-E ALT-D");
  EXPECT_EQ(IndexIds(),
            (std::vector<std::string>{"1MYNODE.TEST.DE", "2MYNODE.TEST.DE",
                                      "4MYNODE.TEST.DE"}));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MAILS\\3.001"));
  // LISTE.TVL is written again for the dialog after the deletion, so it holds the two remaining
  // mails.
  EXPECT_EQ(ListedIds().size(), 2u);
}

// Row 1 is mail 3 at first and mail 4 once that is gone. The second ALT-E has no DOWN before it,
// so it removes mail 4 only if the focus stayed on row 1.
TEST_F(SysopMailboxTest, FocusStaysAtItsPlaceAfterADeletion) {
  Run("DOWN ALT-E ALT-E ALT-D");
  EXPECT_EQ(IndexIds(),
            (std::vector<std::string>{"1MYNODE.TEST.DE", "2MYNODE.TEST.DE"}));
}

// Row 2 is mail 4, the binary one. Its body lies in 4.001 but arrives in SEND under the name from
// its Tag.
TEST_F(SysopMailboxTest, BinaryMailIsExportedIntoSend) {
  Run("DOWN DOWN ALT-L \"j\" ALT-D");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\SEND\\PROG.ZIP"),
            "Text 4MYNODE.TEST.DE\r\n");
}

// ESC at the file name makes the command end the loop, so the script needs no ALT-D. The directory
// is compared because the command ran in MAILS.
TEST_F(SysopMailboxTest, CancelledExportEndsTheMailbox) {
  const std::string before = GetCurrentDirectory();
  // Alt-X is the console's own end; from a button the plain letter works.
  Run("TAB \"x\" ESC");
  EXPECT_EQ(IndexIds().size(), 4u);
  EXPECT_EQ(GetCurrentDirectory(), before);
}

TEST_F(SysopMailboxTest, ExportCopiesTheBody) {
  // The name typed replaces the offered one; it counts from \TORVEL\MAILS.
  Run("TAB \"x\" \"AUSGABE.TXT\" ENTER ALT-D");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\AUSGABE.TXT"),
            "Text 1MYNODE.TEST.DE\r\n");
}

TEST_F(SysopMailboxTest, PrintingSendsTheBodyToThePrinter) {
  const std::string printer = (tree_.Root() / "lpt1.out").string();
  // The variable sends the printer output to a host file, where the body must arrive byte for
  // byte.
  testing::ScopedVariable lpt{"TORVEL_PRINTER", printer.c_str()};
  Run("ALT-R ALT-D");
  std::ifstream in(printer, std::ios::binary);
  const std::string printed((std::istreambuf_iterator<char>(in)),
                            std::istreambuf_iterator<char>());
  EXPECT_EQ(printed, "Text 1MYNODE.TEST.DE\r\n");
}

TEST_F(SysopMailboxTest, PrintingAMissingBodyIsReported) {
  const std::string printer = (tree_.Root() / "lpt1.out").string();
  testing::ScopedVariable lpt{"TORVEL_PRINTER", printer.c_str()};
  std::remove(tree_.HostPath("C:\\TORVEL\\MAILS\\1.001").c_str());
  // CTRL-PRTSC takes the snapshot while the message stands on the screen, and ENTER then closes
  // it.
  Run("ALT-R CTRL-PRTSC ENTER ALT-D");
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  EXPECT_NE(app_->Snapshots[0].find("1.001 nicht gefunden !!"),
            std::string::npos);
  // No printer file at all: the missing body is noticed before anything goes to the printer.
  EXPECT_FALSE(std::filesystem::exists(printer));
}

TEST_F(SysopMailboxTest, WithoutAnIndexNothingHappens) {
  std::remove(tree_.HostPath(kIndex).c_str());
  // There are no keys, so a dialog that opened after all would run out of input and fail the test.
  Keys("");
  ShowSysopMailbox();
  // LISTE.TVL is absent because the mailbox returns before it lists any mail.
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\LISTE.TVL"));
}

TEST_F(SysopMailboxTest, ReaderEndsWithEscAndTheMailboxGoesOn) {
  // The deletion after ESC can only work if the dialog came back after the reader; mail 3 goes and
  // three of four records stay.
  Run("ALT-L ESC DOWN ALT-E ALT-D");
  EXPECT_EQ(IndexIds().size(), 3u);
}

TEST_F(SysopMailboxTest, FormLetterGoesToEveryUser) {
  for (const char* name : {"ANNA", "BERND", "CARLA"}) {
    auto user = ZeroRecord<TUserRecord>();
    user.UserName = name;
    InsertUserRecord(user);
  }
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SERIENB.TVL", "Hallo\r\n");
  // This file holds the next free number. Starting at 10, the three letters take 10, 11 and 12, so
  // the last body is 12.001 and the file ends at 13.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMAIL.001", "10\r\n");
  Keys("\"Rundbrief\" ALT-V");
  RunFormLetterDialog();
  const std::vector<TMailIndexRecord> records = ReadMailIndex(kIndex);
  // Four records from SetUp plus one for each of the three users; the new ones stand at 4 to 6.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[4].Recipient.Get(), "ANNA");
  EXPECT_EQ(records[4].Subject.Get(), "Rundbrief");
  EXPECT_EQ(records[6].FileName.Get(), "12.001");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMAIL.001"), "13\r\n");
}

TEST_F(SysopMailboxTest, CancelledFormLetterSendsNothing) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SERIENB.TVL", "Hallo\r\n");
  Keys("\"x\" ALT-A");
  RunFormLetterDialog();
  // Still only the four records from SetUp.
  EXPECT_EQ(ReadMailIndex(kIndex).size(), 4u);
}

}  // namespace
}  // namespace torvel
