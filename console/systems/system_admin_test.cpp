// The point and node systems: NETCALL.TVL in name order, the name lists,
// the record dialog and the window "SYSTEM-Verwaltung".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/system_file.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "console/systems/systems.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel::testing {
namespace {

// The tests build NETCALL.TVL byte by byte or through InsertSystemRecord, drive the dialogs with
// queued keys and compare the files that result. SystemImage writes records from fixed offsets and
// StoredSystems reads them the same way, so the record layout is checked independently of
// TSystemRecord. SystemDialog runs the record dialog alone, while SystemWindow runs the whole list
// window with two known users. CTRL-PRTSC in the keys takes a snapshot of the screen, which
// SnapshotShows searches afterwards.
constexpr const char* kNetcall = "C:\\TORVEL\\PROGRAMM\\NETCALL.TVL";

// A stored system built from the layout's offsets.
std::string SystemImage(std::string_view name, std::string_view user,
                        std::string_view description = "",
                        uint16_t rights = 0) {
  // A text field takes a length byte plus its maximum: the name at 0 fills 9 bytes, so the
  // description starts at 9 and, with 21 bytes, the user at 30. The last integer at 197 ends the
  // record at 199.
  RecordFixture r(199);
  r.String(0, 8, name).String(9, 20, description).String(30, 20, user);
  r.String(51, 30, "").String(82, 40, "").String(189, 1, "0");
  // Six texts of 10 characters follow each other in steps of 11, from 123 to 178, and end at 188,
  // just before the level at 189.
  for (std::size_t offset : {123u, 134u, 145u, 156u, 167u, 178u})
    r.String(offset, 10, "0.00");
  r.Integer(191, 2, 0).Integer(193, 2, rights).Integer(195, 2, 0);
  r.Integer(197, 2, 0);
  return r.Bytes();
}

struct StoredSystem {
  std::string Name;
  std::string Description;
};

std::vector<StoredSystem> StoredSystems(const TempTree& tree) {
  const std::string bytes = tree.ReadFile(kNetcall);
  std::vector<StoredSystem> out;
  // Steps through whole records of 199 bytes; a shorter rest at the end is ignored. The byte at
  // the start of each field gives the length of the text behind it, which is why the name is taken
  // from at + 1 and the description from at + 10.
  for (std::size_t at = 0; at + 199 <= bytes.size(); at += 199)
    out.push_back({bytes.substr(at + 1, static_cast<uint8_t>(bytes[at])),
                   bytes.substr(at + 10, static_cast<uint8_t>(bytes[at + 9]))});
  return out;
}

std::vector<std::string> Names(const std::vector<StoredSystem>& systems) {
  std::vector<std::string> names;
  for (const StoredSystem& s : systems)
    names.push_back(s.Name);
  return names;
}

using Systems = SystemsTest;

// Before has two special forms: an empty vector gives an existing file of no bytes, and a single
// empty name gives no file at all.
struct InsertCase {
  const char* Name;
  std::vector<std::string> Before;  // names stored, "" for no file
  std::string Inserted;
  std::vector<std::string> After;
};

class InsertSystems : public SystemsTest,
                      public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertSystems, LandInNameOrderInCapitals) {
  const InsertCase& c = GetParam();
  // Without this test the missing-file case would store a record with an empty name.
  if (!(c.Before.size() == 1 && c.Before[0].empty())) {
    std::string bytes;
    for (const std::string& name : c.Before)
      bytes += SystemImage(name, "U", "alt");
    tree_.WriteFile(kNetcall, bytes);
  }
  TSystemRecord record = NewSystemRecord();
  record.Name = c.Inserted;
  // Stored records are described as "alt" and the new one as "neu", which tells two records of
  // equal name apart.
  record.Description = "neu";
  InsertSystemRecord(node_, record);
  const auto stored = StoredSystems(tree_);
  EXPECT_EQ(Names(stored), c.After);
  // The new one stands behind an equal name.
  if (c.Name == std::string("EqualNameGoesBehind")) {
    // With ALPHA, BETA, BETA the name order alone cannot show which BETA is new; the description
    // of the last one does.
    EXPECT_EQ(stored.back().Description, "neu");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertSystems,
    ::testing::Values(InsertCase{"BetweenTwo",
                                 {"ALPHA", "GAMMA"},
                                 "beta",
                                 {"ALPHA", "BETA", "GAMMA"}},
                      InsertCase{"EqualNameGoesBehind",
                                 {"ALPHA", "BETA"},
                                 "beta",
                                 {"ALPHA", "BETA", "BETA"}},
                      InsertCase{"First", {"ALPHA"}, "AAA", {"AAA", "ALPHA"}},
                      InsertCase{"IntoEmptyFile", {}, "x1", {"X1"}},
                      InsertCase{"IntoMissingFile", {""}, "x1", {"X1"}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(Systems, NetcallIsReadableByTheBoxUserOnly) {
  TSystemRecord record = NewSystemRecord();
  record.Name = "ALPHA";
  // The file does not exist yet, so this checks the permissions it is given on creation.
  InsertSystemRecord(node_, record);
  EXPECT_EQ(Permissions(kNetcall) & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
}

// "-" stands for no file, because an empty Before would mean a file without lines.
struct NameListCase {
  const char* Name;
  std::string Before;  // "-" for no file
  bool Present;
  std::string After;
};

class NameLists : public SystemsTest,
                  public ::testing::WithParamInterface<NameListCase> {};

TEST_P(NameLists, HoldTheNameOnceOrNotAtAll) {
  const NameListCase& c = GetParam();
  const std::string path = "C:\\TORVEL\\PROGRAMM\\POINT.INI";
  if (c.Before != "-")
    tree_.WriteFile(path, c.Before);
  UpdateNameListFile(path, "BETA", c.Present);
  // Whole contents are compared, so line ends, the order of the remaining lines and the empty file
  // created for a missing list are covered as well.
  EXPECT_EQ(tree_.ReadFile(path), c.After);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NameLists,
    ::testing::Values(
        NameListCase{"AddedWhenAbsent", "ALPHA\r\n", true, "ALPHA\r\nBETA\r\n"},
        NameListCase{"NotTwice", "ALPHA\r\nBETA\r\n", true,
                     "ALPHA\r\nBETA\r\n"},
        NameListCase{"EveryEqualLineRemoved", "BETA\r\nALPHA\r\nBETA\r\n",
                     false, "ALPHA\r\n"},
        NameListCase{"ExactComparison", "beta\r\nBETAX\r\n", false,
                     "beta\r\nBETAX\r\n"},
        NameListCase{"CreatedWhenMissing", "-", false, ""},
        NameListCase{"CreatedWithTheName", "-", true, "BETA\r\n"}),
    [](const auto& p) { return std::string(p.param.Name); });

struct NameCase {
  const char* Text;
  bool Valid;
};

TEST(SystemNames, OnlyPlainDosNamesNameSideFiles) {
  // The refused names cover path parts, blanks, wildcards, an extension, nine characters where
  // eight are allowed, the DOS device CON and a drive letter.
  for (const NameCase& c :
       {NameCase{"BETA", true}, NameCase{"B_1-X", true}, NameCase{"", false},
        NameCase{"..", false}, NameCase{"..\\X", false}, NameCase{"A B", false},
        NameCase{"X*", false}, NameCase{"A.B", false},
        NameCase{"NINECHARS", false}, NameCase{"CON", false},
        NameCase{"C:X", false}})
    EXPECT_EQ(IsValidSystemName(c.Text), c.Valid) << c.Text;
  // Gate names have a further rule: names such as MAILS and NET are refused although they are
  // plain DOS names, and "programm" shows that small letters do not get round it.
  for (const NameCase& c : {NameCase{"GATE2", true}, NameCase{"MAILS", false},
                            NameCase{"programm", false}, NameCase{"NET", false},
                            NameCase{"NET_TMP", false}, NameCase{"..", false}})
    EXPECT_EQ(IsValidGateName(c.Text), c.Valid) << c.Text;
}

TEST_F(Systems, ListLineShowsLastCallBufferAndInternet) {
  TSystemRecord plain = NewSystemRecord();
  plain.Name = "ALPHA";
  plain.UserName = "ALFRED";
  // With neither a .CAL file nor a buffer, the date shows question marks and the size 0. ALPHA is
  // padded to 8 and followed by two blanks, so the user starts in column 11.
  EXPECT_EQ(SystemListLine(node_, plain),
            "ALPHA     ALFRED                ??.??.????           0");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ALPHA.CAL", "02.01.2027\r\nx\r\n");
  // The buffer may have any extension: the .BST file of 1234 bytes in NET supplies the size.
  tree_.WriteFile("C:\\TORVEL\\NET\\ALPHA.BST", std::string(1234, 'x'));
  // Bit 0 is the right to Internet mail, which adds the word at the end of the line.
  plain.Rights = 1;
  EXPECT_EQ(SystemListLine(node_, plain),
            "ALPHA     ALFRED                02.01.2027        1234 INTERNET");
}

// A system saved through the dialog: the keys type over the new record.
class SystemDialog : public SystemsTest {
 protected:
  // Returns what EditSystemRecord returns, so a test can tell saving from cancelling. The record
  // is changed in place on a save.
  bool Edit(TSystemRecord& record, std::string_view keys) {
    Keys(keys);
    return EditSystemRecord(node_, record, panel_, editor_);
  }

  // The panel's user is separate from the record's user name; a test may fill in its fields before
  // calling Edit.
  TUserRecord panel_ = User("ALFRED");
  std::vector<std::string> edited_;
  // Stands in for the text editor and notes path and title, so tests can see which file would have
  // been opened.
  TextFileEditor editor_ = [this](const std::string& path,
                                  const std::string& title, uint16_t) {
    edited_.push_back(path + "|" + title);
  };
};

TEST_F(SystemDialog, SavedRecordIsNormalised) {
  TSystemRecord record = NewSystemRecord();
  record.UserName = "alfred";
  // Name, then past description and user to the password and domain.
  ASSERT_TRUE(Edit(record,
                   "\"beta \" TAB TAB TAB \"geheim\" TAB \".de.net\" "
                   "CTRL-PRTSC ENTER"));
  // The blank typed behind "beta" is trimmed, and the name is stored in capitals.
  EXPECT_EQ(record.Name.Get(), "BETA");
  EXPECT_EQ(record.UserName.Get(), "ALFRED");
  // ".de.net" loses its leading dot and is capitalised.
  EXPECT_EQ(record.Domain.Get(), "DE.NET");
  EXPECT_EQ(record.Password.Get(), "GEHEIM");
  EXPECT_EQ(record.Level.Get(), "0");
  // The password was never shown while it was typed.
  EXPECT_FALSE(SnapshotShows("geheim"));
  // Six letters were typed, so six asterisks show that the field was filled when the snapshot was
  // taken.
  EXPECT_TRUE(SnapshotShows("******"));
  // Right 3 is clear: listed in POINT.INI; right 5 clear: not in AUTONET.
  EXPECT_EQ(Program("POINT.INI"), "BETA\r\n");
  // The list is created although the name does not belong in it, so it exists but is empty.
  EXPECT_EQ(Program("AUTONET.INI"), "");
}

TEST_F(SystemDialog, RightsMoveTheNameBetweenTheLists) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POINT.INI", "BETA\r\n");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\AUTONET.INI", "ALPHA\r\n");
  TSystemRecord record = NewSystemRecord();
  record.Name = "BETA";
  // Set "*.DBF schicken" (bit 3) and "Darf Bretter anlegen" (bit 5).
  ASSERT_TRUE(Edit(record, "ALT-E DOWN DOWN DOWN SPACE DOWN DOWN SPACE ALT-S"));
  // Bit 3 is 8 and bit 5 is 32, together 40 or 0x28.
  EXPECT_EQ(record.Rights.Get(), 0x28);
  EXPECT_EQ(Program("POINT.INI"), "");
  EXPECT_EQ(Program("AUTONET.INI"), "ALPHA\r\nBETA\r\n");
  // Clearing both again: back into POINT.INI once, every line of it out
  // of AUTONET.INI.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\AUTONET.INI",
                  "BETA\r\nALPHA\r\nBETA\r\n");
  // The same keys toggle the same two boxes. The record still holds 0x28 from the first save, so
  // this time they are cleared.
  ASSERT_TRUE(Edit(record, "ALT-E DOWN DOWN DOWN SPACE DOWN DOWN SPACE ALT-S"));
  EXPECT_EQ(record.Rights.Get(), 0);
  EXPECT_EQ(Program("POINT.INI"), "BETA\r\n");
  EXPECT_EQ(Program("AUTONET.INI"), "ALPHA\r\n");
}

TEST_F(SystemDialog, EmptyPasswordIsTakenFromThePasFile) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\BETA.PAS", "alt1\r\n");
  TSystemRecord record = NewSystemRecord();
  record.Name = "BETA";
  // ENTER presses the default button and saves without typing a password, which leads to the
  // lookup in BETA.PAS.
  ASSERT_TRUE(Edit(record, "ENTER"));
  EXPECT_EQ(record.Password.Get(), "ALT1");
}

TEST_F(SystemDialog, NameIsRequiredAndMustBeAPlainDosName) {
  TSystemRecord record = NewSystemRecord();
  // The name ALT is what the second snapshot must show again after the cleared name was refused.
  record.Name = "ALT";
  // Empty: the box, the dialog again from the record as it was; a path:
  // refused the same way; then cancel.
  EXPECT_FALSE(Edit(record,
                    "CTRL-Y ENTER CTRL-PRTSC ENTER CTRL-PRTSC "
                    "CTRL-Y \"..\\\\X\" ENTER CTRL-PRTSC ENTER ESC"));
  EXPECT_TRUE(app_->Snapshots.at(0).find("DOS-NAME fehlt !!") !=
              std::string::npos);
  EXPECT_TRUE(app_->Snapshots.at(1).find("ALT") != std::string::npos);
  EXPECT_TRUE(app_->Snapshots.at(2).find("DOS-NAME ungültig !!") !=
              std::string::npos);
  EXPECT_EQ(record.Name.Get(), "ALT");
  // The name lists are updated on a successful save alone, so two refusals and a cancel leave no
  // POINT.INI behind.
  EXPECT_FALSE(ProgramHas("POINT.INI"));
}

TEST_F(SystemDialog, BoardsButtonEditsTheBoardListAndKeepsTheRecord) {
  TSystemRecord record = NewSystemRecord();
  record.Name = "BETA";
  record.Description = "alt";
  // "neu" is typed before the boards button is pressed. The dialog then reopens from the record,
  // so the snapshot shows "alt", and Esc leaves without saving.
  EXPECT_FALSE(Edit(record, "TAB CTRL-Y \"neu\" ALT-B CTRL-PRTSC ESC"));
  ASSERT_EQ(edited_.size(), 1u);
  EXPECT_EQ(edited_[0],
            "C:\\TORVEL\\PROGRAMM\\BETA.BST|BRETT BESTELLUNGEN von BETA");
  // The dialog came back with the record as it was.
  EXPECT_TRUE(SnapshotShows("alt"));
  EXPECT_EQ(record.Description.Get(), "alt");
}

TEST_F(SystemDialog, ShowsTheSystemsUserBesideTheRecord) {
  panel_.RealName = "Alfred Meier";
  panel_.PhoneNumber = "0211-1234";
  panel_.BankCode = "30050000";
  TSystemRecord record = NewSystemRecord();
  EXPECT_FALSE(Edit(record, "CTRL-PRTSC ESC"));
  EXPECT_TRUE(SnapshotShows("Alfred Meier"));
  EXPECT_TRUE(SnapshotShows("Tel. 0211-1234"));
  // The label is padded to six characters, so the bank code starts in the same column as the
  // account number and the bank's name.
  EXPECT_TRUE(SnapshotShows("BLZ   30050000"));
}

// The window: users ALFRED and BERTA; systems as the test writes them.
class SystemWindow : public SystemsTest {
 protected:
  // The base set-up has to run first, since it prepares the tree into which the users are written.
  // The session's user is set to SYSOP so that tests can see whether the window changes it.
  void SetUp() override {
    SystemsTest::SetUp();
    WriteUsers({User("ALFRED"), User("BERTA")});
    CallState().User = User("SYSOP");
  }
  void Run(std::string_view keys) {
    Keys(std::string(keys));
    ManageSystems(node_, editor_);
  }

  std::vector<std::string> edited_;
  TextFileEditor editor_ = [this](const std::string& path,
                                  const std::string& title, uint16_t) {
    edited_.push_back(path + "|" + title);
  };
  // Holds the call state for the length of one test, so that the SYSOP set in SetUp belongs to
  // that test.
  ScopedCallState callState_;
};

TEST_F(SystemWindow, InsertAsksForAKnownUserThenSavesWithPasswordFile) {
  tree_.WriteFile(kNetcall, SystemImage("ALPHA", "ALFRED") +
                                SystemImage("GAMMA", "ALFRED"));
  // "niemand" is refused first. The input box then returns with that text still in it, which is
  // why CTRL-Y clears the line before "berta" is typed. ALT-Z leaves the list window at the end.
  Run("ALT-E \"niemand\" ENTER CTRL-PRTSC ENTER "
      "CTRL-Y \"berta\" ENTER \"beta\" TAB TAB TAB \"pw\" ENTER ALT-Z");
  EXPECT_TRUE(
      SnapshotShows("\"NIEMAND\" nicht gefunden in der Userdatenbank!"));
  EXPECT_EQ(Names(StoredSystems(tree_)),
            (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  auto systems = ReadSystemRecords(kNetcall);
  // BETA was inserted between ALPHA and GAMMA, so it is the second record, and its user comes from
  // the input box in capitals.
  EXPECT_EQ(systems[1].UserName.Get(), "BERTA");
  EXPECT_EQ(Program("BETA.PAS"), "PW\r\n");
  EXPECT_EQ(Permissions("C:\\TORVEL\\PROGRAMM\\BETA.PAS") &
                std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  // The session's user is still the sysop.
  EXPECT_EQ(CallState().User.UserName.Get(), "SYSOP");
}

TEST_F(SystemWindow, PasswordsNeverStandInTheList) {
  TSystemRecord record = NewSystemRecord();
  record.Name = "ALPHA";
  record.UserName = "ALFRED";
  record.Password = "GEHEIM";
  InsertSystemRecord(node_, record);
  Run("CTRL-PRTSC ALT-Z");
  // Shows that the system was on screen when the snapshot was taken; without this the next check
  // would also pass on an empty list.
  EXPECT_TRUE(SnapshotShows("ALPHA     ALFRED"));
  EXPECT_FALSE(SnapshotShows("GEHEIM"));
}

TEST_F(SystemWindow, EditedRecordStaysInPlaceAndPasFileIsRewritten) {
  tree_.WriteFile(
      kNetcall, SystemImage("ALPHA", "ALFRED") + SystemImage("GAMMA", "BERTA"));
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ALPHA.PAS", "alt\r\n");
  // Rename ALPHA to ZULU: it stays first; the password from the .PAS file
  // is saved again under the new name.
  Run("ALT-B CTRL-Y \"zulu\" ENTER ALT-Z");
  EXPECT_EQ(Names(StoredSystems(tree_)),
            (std::vector<std::string>{"ZULU", "GAMMA"}));
  // No password was typed. "alt" comes from ALPHA.PAS before the dialog opens, is capitalised on
  // saving and is written under the new name.
  EXPECT_EQ(Program("ZULU.PAS"), "ALT\r\n");
  EXPECT_EQ(CallState().User.UserName.Get(), "SYSOP");
}

TEST_F(SystemWindow, DeleteKeepsTheSideFiles) {
  tree_.WriteFile(
      kNetcall, SystemImage("ALPHA", "ALFRED") + SystemImage("BETA", "BERTA"));
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\BETA.PAS", "X\r\n");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\BETA.BST", "/A\r\n");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\POINT.INI", "BETA\r\n");
  // DOWN moves to BETA and ALT-L deletes it at once; no key is needed for a question.
  Run("DOWN ALT-L ALT-Z");
  EXPECT_EQ(Names(StoredSystems(tree_)), (std::vector<std::string>{"ALPHA"}));
  EXPECT_TRUE(ProgramHas("BETA.PAS"));
  EXPECT_TRUE(ProgramHas("BETA.BST"));
  // Deleting leaves the name lists alone as well, so BETA stays in POINT.INI.
  EXPECT_EQ(Program("POINT.INI"), "BETA\r\n");
}

TEST_F(SystemWindow, ClearBufferAsksFirst) {
  tree_.WriteFile(kNetcall, SystemImage("ALPHA", "ALFRED"));
  tree_.WriteFile("C:\\TORVEL\\NET\\ALPHA.LZH", "lzh");
  tree_.WriteFile("C:\\TORVEL\\NET\\ALPHA.BST", "bst");
  // The first ALT-P is answered with Esc and the second with ENTER, so both answers to the
  // question are passed through before the files are checked.
  Run("ALT-P CTRL-PRTSC ESC ALT-P ENTER ALT-Z");
  EXPECT_TRUE(SnapshotShows("Puffer von: ALPHA wirklich löschen ?"));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\NET\\ALPHA.LZH"));
  // The .BST file has the same name in the same directory, which shows that the deletion is
  // limited to the .LZH file.
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\NET\\ALPHA.BST"));
}

TEST_F(SystemWindow, DomainTextIsEdited) {
  // The list is empty here: the domain text belongs to the box and not to one system, so no system
  // has to be selected.
  Run("ALT-D ALT-Z");
  EXPECT_EQ(edited_, (std::vector<std::string>{
                         "C:\\TORVEL\\PROGRAMM\\DOMAIN.TXT|"
                         "TEXT für FREISCHALTUNG einer DOMAIN"_cp}));
}

TEST_F(SystemWindow, CommandsOnAnEmptyListDoNothing) {
  // Edit, delete and clear are each pressed without a system to work on. Each must return to the
  // window, or Esc would not be left to close it.
  Run("ALT-B ALT-L ALT-P ESC");
  EXPECT_TRUE(tree_.Exists(kNetcall));
  // The window creates the missing file on opening, and it must still have no bytes after the
  // three commands.
  EXPECT_EQ(Program("NETCALL.TVL"), "");
}

}  // namespace
}  // namespace torvel::testing
