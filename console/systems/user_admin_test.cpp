// The user lists of the console: applications (level 0) and every user,
// with the editor, the delete question, the printout, the insertion of a
// new user and the mail to a user.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "call/call_state.h"
#include "console/systems/systems.h"
#include "console/systems/systems_test_fixture.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "tests/support/scoped_variable.h"

namespace torvel::testing {
namespace {

class UserLists : public SystemsTest {
 protected:
  void SetUp() override {
    SystemsTest::SetUp();
    node_.Setup.SysopName = "Sysop Sam";
    node_.Setup.StartOnlineTime = "3600";
    node_.Setup.StartRatio = "50000";
  }
  TUserRecord Full(std::string_view name, uint8_t level,
                   std::string_view town = "Köln") {
    TUserRecord user = User(name, level);
    user.Town = Utf8ToCp437(town).value_or("");
    user.Calls = 12;
    user.LastCallDate = "01.03.2024";
    user.LastCallTime = "12:30:00";
    user.Password = "GEHEIM";
    return user;
  }
  std::vector<std::string> StoredNames() const {
    std::vector<std::string> names;
    for (const TUserRecord& user : StoredUsers())
      names.push_back(user.UserName.Get());
    return names;
  }
  ScopedCallState callState_;
};

TEST_F(UserLists, ListLineHasTheColumnsOfTheHeader) {
  EXPECT_EQ(UserListLine(Full("ANNA", 5)),
            "ANNA                  5 K\x94ln                 12     01.03.2024"
            "  12:30:00  ");
}

TEST_F(UserLists, NewUserOfTheSysopStartsWithTheSetupValues) {
  const TUserRecord user = NewUserBySysop(node_.Setup, "neuer user");
  EXPECT_EQ(user.UserName.Get(), "NEUER USER");
  EXPECT_EQ(user.Level, 0);
  EXPECT_EQ(user.RemainingTime.Get(), 3600);
  EXPECT_EQ(user.DailyTime.Get(), 3600);
  EXPECT_EQ(user.Ratio.Get(), 50000);
  EXPECT_EQ(user.LastCallDate.Get(), "15.03.2024");
  EXPECT_EQ(user.ApplicationDate.Get(), "15.03.2024");
  EXPECT_EQ(user.LastCallTime.Get(), "10:00:00");
  EXPECT_EQ(user.Calls.Get(), 0);
  EXPECT_TRUE(user.Password.Empty());
}

TEST_F(UserLists, ApplicationsAreTheUsersOfLevelZero) {
  WriteUsers({Full("ANNA", 0), Full("BERND", 2), Full("CARLA", 0)});
  // Edit ANNA: level 1 and save; the list then shows CARLA only.
  Keys("CTRL-PRTSC ENTER ALT-L CTRL-Y \"1\" ENTER CTRL-PRTSC ESC");
  ShowUserApplications(node_);
  ASSERT_EQ(app_->Snapshots.size(), 2u);
  EXPECT_NE(app_->Snapshots[0].find("USERANTRÄGE:"), std::string::npos);
  EXPECT_NE(app_->Snapshots[0].find("ANNA"), std::string::npos);
  EXPECT_NE(app_->Snapshots[0].find("CARLA"), std::string::npos);
  EXPECT_EQ(app_->Snapshots[0].find("BERND"), std::string::npos);
  EXPECT_EQ(app_->Snapshots[1].find("ANNA"), std::string::npos);
  EXPECT_NE(app_->Snapshots[1].find("CARLA"), std::string::npos);
  const auto users = StoredUsers();
  EXPECT_EQ(users[0].Level, 1);
  // The editor leaves the password and what it does not show alone.
  EXPECT_EQ(users[0].Password.Get(), "GEHEIM");
  EXPECT_EQ(users[0].Calls.Get(), 12);
}

TEST_F(UserLists, ActionReachesTheListedUserNotAnotherOfTheSamePrefix) {
  // Both names share their first 20 characters; only the second applies.
  WriteUsers(
      {Full("ABCDEFGHIJKLMNOPQRSTUVW", 3), Full("ABCDEFGHIJKLMNOPQRSTXYZ", 0)});
  Keys("TAB TAB SPACE CTRL-PRTSC ENTER ESC");
  ShowUserApplications(node_);
  EXPECT_TRUE(SnapshotShows("User: ABCDEFGHIJKLMNOPQRST wirklich löschen ?"));
  EXPECT_EQ(StoredNames(),
            (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVW"}));
}

TEST_F(UserLists, DeleteQuestionCanBeDeclined) {
  WriteUsers({Full("ANNA", 0)});
  Keys("TAB TAB SPACE CTRL-PRTSC ESC ESC");
  ShowUserApplications(node_);
  EXPECT_TRUE(SnapshotShows("User: ANNA wirklich löschen ?"));
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"ANNA"}));
}

TEST_F(UserLists, MissingUserFileStopsPrintAndEdit) {
  Keys("TAB TAB TAB TAB SPACE CTRL-PRTSC ENTER");
  ShowUserApplications(node_);
  EXPECT_TRUE(SnapshotShows("User-Datei nicht gefunden !!"));
}

TEST_F(UserLists, PrintSendsTheUserToThePrinter) {
  const std::string printer = tree_.HostPath("C:\\PRINTER.OUT").string();
  ScopedVariable setting("TORVEL_PRINTER", printer.c_str());
  WriteUsers({Full("ANNA", 0)});
  Keys("TAB TAB TAB TAB SPACE ESC");
  ShowUserApplications(node_);
  const std::string printed = tree_.ReadFile("C:\\PRINTER.OUT");
  EXPECT_EQ(printed.substr(0, 21), "Username     : ANNA\r\n");
  EXPECT_NE(printed.find("Wohnort      : K\x94ln\r\n"), std::string::npos);
  EXPECT_EQ(printed.find("GEHEIM"), std::string::npos);
  EXPECT_EQ(printed.back(), '\f');
}

TEST_F(UserLists, PrinterThatCannotTakeTheTextIsReported) {
  const std::string printer =
      (tree_.Root() / "gibtsnicht" / "printer.out").string();
  ScopedVariable setting("TORVEL_PRINTER", printer.c_str());
  WriteUsers({Full("ANNA", 0)});
  Keys("TAB TAB TAB TAB SPACE CTRL-PRTSC ENTER ESC");
  ShowUserApplications(node_);
  EXPECT_TRUE(SnapshotShows("Drucker nicht bereit !!"));
}

TEST_F(UserLists, EditorRefusesANumberThatIsNone) {
  WriteUsers({Full("ANNA", 0)});
  Keys("ALT-L CTRL-Y \"x\" ENTER CTRL-PRTSC ENTER ESC");
  EXPECT_FALSE(EditUserRecord(node_, 0));
  EXPECT_TRUE(SnapshotShows("Level, Zeiten und Ratio müssen Zahlen sein !!"));
  EXPECT_EQ(StoredUsers()[0].Level, 0);
}

TEST_F(UserLists, AdministrationInsertsANewUserInCapitalsOnce) {
  WriteUsers({Full("ANNA", 2), Full("CARLA", 2)});
  // Einfügen is the fourth button.
  Keys(
      "TAB TAB TAB TAB SPACE \"bernd \" ENTER CTRL-PRTSC ENTER "
      "TAB TAB TAB TAB SPACE \"Anna\" ENTER CTRL-PRTSC ENTER ESC");
  ShowUserAdministration(node_, {});
  EXPECT_TRUE(SnapshotShows("Erfolgreich eingefügt !!"));
  EXPECT_TRUE(SnapshotShows("User ist bereits vorhanden !!"));
  EXPECT_EQ(StoredNames(),
            (std::vector<std::string>{"ANNA", "BERND", "CARLA"}));
  const TUserRecord bernd = StoredUsers()[1];
  EXPECT_EQ(bernd.Level, 0);
  EXPECT_EQ(bernd.RemainingTime.Get(), 3600);
  EXPECT_EQ(bernd.ApplicationDate.Get(), "15.03.2024");
}

TEST_F(UserLists, AdministrationDeletesTheUserAtTheSelectedPlace) {
  WriteUsers({Full("ANNA", 2), Full("BERND", 0), Full("CARLA", 2)});
  Keys("DOWN TAB TAB SPACE ENTER CTRL-PRTSC ESC");
  ShowUserAdministration(node_, {});
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"ANNA", "CARLA"}));
  EXPECT_TRUE(SnapshotShows("USER-VERWALTUNG:"));
}

TEST_F(UserLists, MailGoesToTheSelectedUserFromTheSysop) {
  WriteUsers({Full("ANNA", 2), Full("BERND", 0)});
  CallState().User = Full("ANNA", 2);
  std::vector<std::string> recipients;
  Keys("DOWN TAB TAB TAB TAB TAB SPACE ESC");
  ShowUserAdministration(node_, [&](const std::string& recipient) {
    recipients.push_back(recipient);
    EXPECT_EQ(CallState().User.UserName.Get(), "Sysop Sam");
    EXPECT_TRUE(CallState().LocalCall);
  });
  EXPECT_EQ(recipients, (std::vector<std::string>{"BERND"}));
}

}  // namespace
}  // namespace torvel::testing
