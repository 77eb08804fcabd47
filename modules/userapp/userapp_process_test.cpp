// USERAPP as the online mailbox starts it, driven by a caller on the line.
#include <gtest/gtest.h>

#include "base/mailbox_database.h"
#include "mail/mail_index.h"
#include "modules/module_process_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

constexpr const char* kUsers = "C:\\TORVEL\\PROGRAMM\\TVLUser.TVL";

// Each test sets caller_ and the files in the tree first, then calls Start, because the module
// runs as a process of its own and finds its input there. After that WaitFor and Type or Send take
// turns, and Finish gives the exit code before the files are checked.
class UserappProcessTest : public testing::ModuleProcessTest {
 protected:
  UserappProcessTest() {
    // The text is 34 bytes long with its line ends, 23 for the first line and 11 for the second.
    // The size in the mail index is checked against that number.
    setup_.WelcomeMailFile = "C:\\TORVEL\\TEXTE\\WILLKOM.TXT";
    tree_.WriteFile("C:\\TORVEL\\TEXTE\\WILLKOM.TXT",
                    "Hallo und willkommen!\r\nDer Sysop\r\n");
  }

  // An applicant the online mailbox does not know yet.
  void ApplicantCalls() {
    caller_ = ZeroRecord<TUserRecord>();
    caller_.UserName = "NEU";
    caller_.Level = 0;
    caller_.RemainingTime = 600;
    // With the caller kept out of the user file, the tests can count its records exactly: what is
    // found there was put in by InsertUserRecord or by the application itself.
    storeCaller_ = false;
  }

  // Goes through one mismatch before the matching pair, so every form filled in this way also
  // proves that a wrong repetition leads back to the first password prompt. A failed ASSERT leaves
  // just this helper, not the test that called it.
  void AnswerThePasswordTwice() {
    ASSERT_TRUE(WaitFor("Ihre Wahl: "));
    Type("1");
    ASSERT_TRUE(WaitFor("Passwort: "));
    Type("geheim");
    ASSERT_TRUE(WaitFor("noch einmal...: "));
    Type("anders");
    ASSERT_TRUE(WaitFor("unterschiedlich"));
    ASSERT_TRUE(WaitFor("Passwort: "));
    Type("geheim");
    ASSERT_TRUE(WaitFor("noch einmal...: "));
    Type("geheim");
  }

  void FillInTheForm() {
    AnswerThePasswordTwice();
    ASSERT_TRUE(WaitFor("Anrede: "));
    Send("h");
    // The order is that of the form, since each prompt is waited for before its answer goes out.
    // Prompts are given by their beginnings. The empty answers stand for fields that may stay
    // blank; the name may not, as the test of the mandatory field shows.
    const std::pair<const char*, const char*> answers[] = {
        {"Vor- und Zuname", "Hugo Hase"},
        {"Strasse", "Hasenweg 2"},
        {"PLZ / Ort", "54321 Feld"},
        {"Telefon (Voice", "0555-1234"},
        {"Fax", ""},
        {"E-Mail-Adresse", ""},
        {"Handy", ""},
        {"Geburtstag", "01.02.1970"},
        {"Modem....", ""},
        {"Rechner", ""},
        {"Beruf", ""},
        {"Terminal-Programm", ""},
        {"Hobbies", "Lesen"},
        {"Welches Interesse", ""},
        {"Woher hast Du", "Freund"},
    };
    for (const auto& [prompt, answer] : answers) {
      ASSERT_TRUE(WaitFor(prompt));
      Type(answer);
    }
    // Zone and packer take a single key: 2 is stored as tariff zone 2 and l as LHA. No question
    // about the interface comes here; it appears when CONFIG.TVL holds the EINTASTEN= 0 line, as
    // in the test with three passes.
    ASSERT_TRUE(WaitFor("Zone: "));
    Send("2");
    ASSERT_TRUE(WaitFor("Wahl: "));
    Send("l");
    ASSERT_TRUE(WaitFor("Alle Angaben richtig"));
    Send("j");
  }

  // Cuts the user file into records by their size, in file order. The loop condition leaves out a
  // tail shorter than one record, so comparing the count alone would not notice such a tail.
  std::vector<TUserRecord> Users() {
    const std::string bytes = tree_.ReadFile(kUsers);
    std::vector<TUserRecord> users;
    for (std::size_t at = 0; at + sizeof(TUserRecord) <= bytes.size();
         at += sizeof(TUserRecord))
      users.push_back(RecordFromBytes<TUserRecord>(bytes.substr(at)));
    return users;
  }
};

TEST_F(UserappProcessTest, AnApplicantBecomesAUserWithAWelcomeMail) {
  ApplicantCalls();
  // Stored before the start, this user takes the first record. The test thereby sees that the
  // application adds a second one and leaves the first in place.
  InsertUserRecord(testing::ModuleCaller());  // ANNA APFEL, already a user
  Start("USERAPP", {"001", "ANTRAG"});
  ASSERT_TRUE(WaitFor("Username: "));
  Type("hugo");
  ASSERT_TRUE(WaitFor("Userantrag f"));
  Send("J");
  ASSERT_TRUE(WaitFor("Sie sind der "));
  FillInTheForm();
  ASSERT_TRUE(WaitFor("SYSOP"));
  Send("n");
  ASSERT_TRUE(WaitFor("Nein"));
  EXPECT_EQ(Finish(), 0);

  // The password went over the line as stars only.
  const std::string line = Received();
  // Both spellings are looked for because the password is stored in upper case: an echo before or
  // after that conversion would be found. Both typed passwords have six letters, hence the run of
  // six stars.
  EXPECT_EQ(line.find("GEHEIM"), std::string::npos);
  EXPECT_EQ(line.find("geheim"), std::string::npos);
  EXPECT_EQ(line.find("ANDERS"), std::string::npos);
  EXPECT_NE(line.find("******"), std::string::npos);

  const std::vector<TUserRecord> users = Users();
  ASSERT_EQ(users.size(), 2u);
  const TUserRecord& hugo = users[1];
  EXPECT_EQ(users[0].UserName.Get(), "ANNA APFEL");
  EXPECT_EQ(hugo.UserName.Get(), "HUGO");
  EXPECT_EQ(hugo.Level, 0);
  EXPECT_EQ(hugo.Password.Get(), "GEHEIM");
  EXPECT_EQ(hugo.RealName.Get(), "Hugo Hase");
  EXPECT_EQ(hugo.Street.Get(), "Hasenweg 2");
  EXPECT_EQ(hugo.Town.Get(), "54321 Feld");
  EXPECT_EQ(hugo.PhoneNumber.Get(), "0555-1234");
  EXPECT_EQ(hugo.Birthday.Get(), "01.02.1970");
  EXPECT_EQ(hugo.Hobbies.Get(), "Lesen");
  EXPECT_EQ(hugo.NumberSource.Get(), "Freund");
  EXPECT_EQ(hugo.Salutation.Get(), "Herr");
  EXPECT_EQ(hugo.Protocol.Get(), "ZMODEM");
  EXPECT_EQ(hugo.TariffZone.Get(), 2);
  EXPECT_EQ(hugo.Packer.Get(), "LHA");
  EXPECT_EQ(hugo.Interface.Get(), "EINTASTEN");
  // The form asks for neither ratio nor times, so these are starting values. The caller came with
  // a remaining time of 600, and 1800 is stored, so the time of the running call is not carried
  // over.
  EXPECT_EQ(hugo.Ratio.Get(), 50000);
  EXPECT_EQ(hugo.DailyTime.Get(), 1800);
  EXPECT_EQ(hugo.RemainingTime.Get(), 1800);
  // Without a USER_ID.TVL the numbering begins at 0. The user gets the number drawn and the file
  // keeps the next one, here 1.
  EXPECT_EQ(hugo.UserNumber.Get(), 0);
  // The two dates are compared with each other, which keeps the test independent of the day it
  // runs on.
  EXPECT_EQ(hugo.ApplicationDate.Get(), hugo.LastCallDate.Get());
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\USER_ID.TVL"), "1\r\n");

  // The welcome mail: its body and its index record.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\0.001"),
            "Hallo und willkommen!\r\nDer Sysop\r\n");
  const std::vector<TMailIndexRecord> index =
      ReadMailIndex("C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0].Tag.Get(), "0.001");
  EXPECT_EQ(index[0].FileName.Get(), "0.001");
  EXPECT_EQ(index[0].Sender.Get(), "Sysop Sam");
  EXPECT_EQ(index[0].Recipient.Get(), "HUGO");
  EXPECT_EQ(index[0].Subject.Get(), "Willkommen in der Testbox");
  EXPECT_EQ(index[0].Size.Get(), 34);
  EXPECT_EQ(index[0].Route.Get(), "");
  EXPECT_EQ(index[0].MessageId.Get().find('@'), std::string::npos);
  // The last seven characters are compared, the length of the expected ending; what stands before
  // them may differ from run to run.
  EXPECT_EQ(index[0].MessageId.Get().substr(index[0].MessageId.Size() - 7),
            "tbox.de");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMAIL.001"), "1\r\n");
}

TEST_F(UserappProcessTest, ASysopEntersTheOwnMailboxRightAfterApplying) {
  // USERAPP starts the mailbox database from the program directory of the tree, so the built
  // program has to be linked there under its DOS name before Start.
  std::filesystem::create_symlink(
      std::filesystem::path(TORVEL_BIN_DIR) / "TVLMBD",
      tree_.HostPath("C:\\TORVEL\\PROGRAMM\\TVLMBD.EXE"));
  ApplicantCalls();
  Start("USERAPP", {"001", "ANTRAG"});
  ASSERT_TRUE(WaitFor("Username: "));
  Type("hugo");
  ASSERT_TRUE(WaitFor("Userantrag f"));
  Send("j");
  ASSERT_TRUE(WaitFor("Sie sind der "));
  FillInTheForm();
  ASSERT_TRUE(WaitFor("SYSOP"));
  Send("j");
  // The mailbox database, started for the new user.
  ASSERT_TRUE(WaitFor("Mailbox-Name"));
  Type("hasenbau");
  // Ten more fields follow the mailbox name, and waiting for the colon alone fits them all. Just
  // the third, at i == 2, gets a text, the phone number; the sysop's name is stored although
  // nothing was typed for it, so it comes from the new user.
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(WaitFor(": "));
    Type(i == 2 ? "0555-9999" : "");
  }
  ASSERT_TRUE(WaitFor("OK !!"));
  ASSERT_TRUE(WaitFor("Weiter"));
  Send("\r");
  EXPECT_EQ(Finish(), 0);
  const std::string bytes = tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLMBD.TVL");
  ASSERT_EQ(bytes.size(), 2 * sizeof(TMailboxRecord));
  // The file holds two records at this point, and the conversion takes the first from the front of
  // the bytes.
  const auto entry = RecordFromBytes<TMailboxRecord>(bytes);
  EXPECT_EQ(entry.Name.Get(), "HASENBAU");
  EXPECT_EQ(entry.SysopName.Get(), "Hugo Hase");
  EXPECT_EQ(entry.Phone.Get(), "0555-9999");
}

TEST_F(UserappProcessTest, EveryPassDrawsANumberAndKeepsTheAnswers) {
  // This entry brings up the question about the interface that the form otherwise leaves out.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "EINTASTEN= 0\r\n");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\USER_ID.TVL", "41\r\n");
  ApplicantCalls();
  // STELLEN does not ask for a name, so the caller must already bring the one to be stored.
  caller_.UserName = "HUGO";
  Start("USERAPP", {"001", "STELLEN"});
  for (int pass = 1; pass <= 3; ++pass) {
    ASSERT_TRUE(WaitFor("Ihre Wahl: "));
    Type("1");
    for (int twice = 0; twice < 2; ++twice) {
      ASSERT_TRUE(WaitFor(twice == 0 ? "Passwort: " : "noch einmal...: "));
      Type(pass == 3 ? "drei" : "eins");
    }
    ASSERT_TRUE(WaitFor("Anrede: "));
    Send("i");
    ASSERT_TRUE(WaitFor("Firmen-Namen"));
    // The name is typed in the first pass and left empty in the next two, which must keep it. Its
    // 38 characters are cut to the 30 of the field, so it ends after GmbH.
    Type(pass == 1 ? "Hasen-Handel und Vertrieb GmbH & Co KG" : "");
    const char* prompts[] = {"Vor- und Zuname",
                             "Strasse",
                             "PLZ / Ort",
                             "Telefon (Voice",
                             "Fax",
                             "E-Mail-Adresse",
                             "Handy",
                             "Geburtstag",
                             "Modem....",
                             "Rechner",
                             "Beruf",
                             "Terminal-Programm",
                             "Hobbies",
                             "Welches Interesse",
                             "Woher hast Du"};
    for (const char* prompt : prompts) {
      ASSERT_TRUE(WaitFor(prompt));
      // The length picks the fields: prompts under 16 characters get an x in the first pass, which
      // leaves out Terminal-Programm and Welches Interesse with 17 each. Later passes send empty
      // answers, and the street must still be x at the end.
      Type(pass == 1 && std::string_view(prompt).size() < 16 ? "x" : "");
    }
    ASSERT_TRUE(WaitFor("Zone: "));
    // Neither key names a listed choice: zone 7 is stored as 0, and x as packer gives ARJ.
    Send("7");
    ASSERT_TRUE(WaitFor("Wahl: "));
    Send("x");
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the c of the next syllable would become part of the character code.
    ASSERT_TRUE(
        WaitFor("Oberfl\x84"
                "che: "));
    Send("2");
    ASSERT_TRUE(WaitFor("Alle Angaben richtig"));
    Send(pass == 3 ? "J" : "N");
  }
  ASSERT_TRUE(WaitFor("SYSOP"));
  Send("n");
  EXPECT_EQ(Finish(), 0);
  // Passes one to three draw 41, 42 and 43, and the file is left at 44. The stored user has the
  // number of the last pass, so numbers of passes answered with N are used up.
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\USER_ID.TVL"), "44\r\n");
  const std::vector<TUserRecord> users = Users();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].UserNumber.Get(), 43);
  EXPECT_EQ(users[0].Password.Get(), "DREI");
  EXPECT_EQ(users[0].Salutation.Get(), "Firma");
  EXPECT_EQ(users[0].CompanyName.Get(), "Hasen-Handel und Vertrieb GmbH");
  EXPECT_EQ(users[0].Street.Get(), "x");
  EXPECT_EQ(users[0].TariffZone.Get(), 0);
  EXPECT_EQ(users[0].Packer.Get(), "ARJ");
  EXPECT_EQ(users[0].Interface.Get(), "GEONET");
}

TEST_F(UserappProcessTest, NamesThatCannotBeHadAreRefused) {
  // The first three names are refused as such, the third for its @ sign. The last one belongs to a
  // stored user and is found although it is typed in lower case.
  struct Case {
    const char* Typed;
    const char* Told;
  } cases[] = {
      {"gast", "Username nicht erlaubt !!!"},
      {"sysop sam", "Username nicht erlaubt !!!"},
      {"a@b", "Username nicht erlaubt !!!"},
      {"anna apfel", "Username schon vorhanden !!!"},
  };
  ApplicantCalls();
  InsertUserRecord(testing::ModuleCaller());
  const std::string before = tree_.ReadFile(kUsers);
  for (const Case& c : cases) {
    // The module starts anew for each case. Text left from the previous run could satisfy the next
    // wait, as three cases expect the same message, and the read position has to go back together
    // with the buffer.
    received_.clear();
    consumed_ = 0;
    Start("USERAPP", {"001", "ANTRAG"});
    ASSERT_TRUE(WaitFor("Username: "));
    Type(c.Typed);
    ASSERT_TRUE(WaitFor(c.Told)) << c.Typed;
    EXPECT_EQ(Finish(), 0);
    EXPECT_EQ(tree_.ReadFile(kUsers), before) << c.Typed;
  }
  // A refused name must not use up a user number, so the number file is not even created.
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\USER_ID.TVL"));
}

TEST_F(UserappProcessTest, AnExistingUserIsNeverOverwrittenByAnApplication) {
  // The online mailbox sends a caller named like an existing user.
  TUserRecord existing = testing::ModuleCaller();
  existing.UserName = "HUGO";
  existing.Password = "ALT";
  existing.Level = 7;
  InsertUserRecord(existing);
  // The different case is deliberate: the names must still count as the same. With STELLEN the
  // clash shows up after the form is complete, so the whole form is filled in before the refusal
  // is expected.
  caller_.UserName = "Hugo";
  caller_.Level = 0;
  storeCaller_ = false;
  const std::string before = tree_.ReadFile(kUsers);
  Start("USERAPP", {"001", "STELLEN"});
  ASSERT_TRUE(WaitFor("Sie sind der "));
  FillInTheForm();
  ASSERT_TRUE(WaitFor("Username schon vorhanden !!!"));
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(tree_.ReadFile(kUsers), before);
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MAILS\\0.001"));
}

TEST_F(UserappProcessTest,
       AMandatoryFieldLeftEmptyEndsTheCallWithNothingStored) {
  ApplicantCalls();
  Start("USERAPP", {"001", "STELLEN"});
  ASSERT_TRUE(WaitFor("Sie sind der "));
  AnswerThePasswordTwice();
  ASSERT_TRUE(WaitFor("Anrede: "));
  Send("f");
  // The name is asked for three times; after the third empty answer the module gives up instead of
  // asking again.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WaitFor("Vor- und Zuname"));
    Type("");
  }
  ASSERT_TRUE(WaitFor("RICHTIG ausgef"));
  EXPECT_EQ(Finish(), 0);
  EXPECT_FALSE(tree_.Exists(kUsers));
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MAILS\\0.001"));
  // The module hangs up itself, and does so exactly once. The exit code is still 0, since a
  // broken-off application is no failure of the program.
  EXPECT_EQ(line_.CountEvents(simulated_line::kDtrDown), 1);
}

TEST_F(UserappProcessTest, AnApplicationMadeAlreadyIsOnlyMentioned) {
  // ApplicantCalls is left out here, so the fixture's own caller is on the line, one who counts as
  // having applied.
  Start("USERAPP", {"001", "ANTRAG"});
  ASSERT_TRUE(WaitFor("Sie haben bereits einen Antrag gestellt..."));
  Send("\r");
  EXPECT_EQ(Finish(), 0);
}

// The mode word is compared exactly as written. An unknown word gives no error: the module ends
// with 0 and shows no name prompt.
TEST_F(UserappProcessTest, AModeInLowerCaseDoesNothing) {
  ApplicantCalls();
  Start("USERAPP", {"001", "antrag"});
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(Received().find("Username"), std::string::npos);
}

}  // namespace
}  // namespace torvel
