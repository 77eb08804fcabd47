/*
 * Runs the birthday list and the menu to their end on a test screen and then checks rows, colours
 * and files. The keys are queued before the call, because the code under test waits for input and
 * nobody types during a test. Whether a key is left over afterwards shows how many prompts were
 * really asked. The birthday cases count from the fixture's date, 17.05.2024.
 */
#include "modules/callstat/statistics_menu.h"

#include <gtest/gtest.h>

#include "base/text_routines.h"
#include "base/user_file.h"
#include "modules/callstat/callstat_test_fixture.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/probe_programs.h"

namespace torvel {
namespace {

class BirthdayTest : public testing::CallstatTest {
 protected:
  // The record starts zeroed, so fields other than name and birthday hold no leftovers.
  void AddUser(std::string_view name, std::string_view birthday) {
    auto user = ZeroRecord<TUserRecord>();
    user.UserName = name;
    user.Birthday = birthday;
    InsertUserRecord(user);
  }
  // The listed lines, from row 5 on: name and date.
  std::vector<std::string> Listed() {
    // Blank rows are dropped, so an index in the result is not a screen row.
    std::vector<std::string> lines;
    for (int row = 5; row <= 21; ++row) {
      std::string line = Trim(Text(row, 24, 60));
      if (!line.empty())
        lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(BirthdayTest, TodayAndLaterDaysOfThisMonthInFileOrder) {
  // Today is 17.05.2024.
  AddUser("ZORA ZIMT", "30.05.1970");
  // Today itself still counts, while the next entry, one day earlier, is already left out.
  AddUser("BERTA BIRNE", "17.05.1980");
  AddUser("CARL CLOWN", "16.05.1980");
  // An empty birthday must be passed over without ending the list.
  AddUser("DORA DATTEL", "");
  // The day would fit, but the month is June.
  AddUser("EMIL ESCHE", "17.06.1990");
  AddUser("FRIDA FEIGE", "18/05/1991");
  PressEnter();
  ShowBirthdays();
  EXPECT_NE(Row(3).find("\xB0\xB1\xB2 GEBURTSTAGE im Mai \xB2\xB1\xB0"),
            std::string::npos);
  // ZORA was added first but is expected last: ShowBirthdays does not sort, so this order is the
  // one the insertion gave the file.
  EXPECT_EQ(Listed(), (std::vector<std::string>{
                          "BERTA BIRNE                 17.05",
                          "FRIDA FEIGE                 18.05",
                          "ZORA ZIMT                   30.05",
                      }));
  EXPECT_EQ(ColourAt(24, 5), 9);   // the name in bright blue
  EXPECT_EQ(ColourAt(52, 5), 14);  // today's date in yellow
  EXPECT_EQ(ColourAt(52, 6), 15);  // a later one in white
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST_F(BirthdayTest, FullPageAsksAndAbortEndsTheList) {
  // Twenty names are three more than a page holds, which forces one page prompt after USER Q.
  for (int i = 0; i < 20; ++i)
    AddUser("USER " + std::string(1, static_cast<char>('A' + i)), "20.05.1970");
  Press("A");
  PressEnter();  // must stay unread: no prompt after the abort
  ShowBirthdays();
  EXPECT_TRUE(keyboard_.KeyPressed());
  // The abort returns before the screen is cleared, so the first page is still there to read.
  EXPECT_NE(Row(5).find("USER A"), std::string::npos);
}

TEST_F(BirthdayTest, FullPageGoesOnWithTheHeadingAgain) {
  for (int i = 0; i < 20; ++i)
    AddUser("USER " + std::string(1, static_cast<char>('A' + i)), "20.05.1970");
  // One Enter answers the page prompt, the other the closing prompt.
  PressEnter(2);
  ShowBirthdays();
  EXPECT_FALSE(keyboard_.KeyPressed());
  EXPECT_NE(Row(3).find("GEBURTSTAGE im Mai"), std::string::npos);
  // A to Q take the seventeen rows of the first page, so R opens the second.
  EXPECT_NE(Row(5).find("USER R"), std::string::npos);
}

TEST_F(BirthdayTest, BoxWithoutUserFileListsNobody) {
  // Even an empty list ends with the closing prompt, which needs this key.
  PressEnter();
  ShowBirthdays();
  EXPECT_TRUE(Listed().empty());
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST(StatisticsMenu, TopCallersCommandCarriesOnlyThePort) {
  EXPECT_EQ(TopCallersCommand("001"), "DORNAT.EXE 001 ANRUFER");
}

class StatisticsMenuTest : public testing::CallstatTest {
 protected:
  // Moves down from the first item, so it counts on the bar standing there whenever the box opens:
  // Pick(10) queues nine Downs and one Enter.
  void Pick(int item) {
    for (int i = 1; i < item; ++i)
      keyboard_.PushKey(KeyPair{0, scan::kDown, 0});
    PressEnter();
  }
  testing::ProbePrograms probes_{tree_, TORVEL_BIN_DIR};
  LinuxHardwareProbe hardware_;
};

TEST_F(StatisticsMenuTest, TopCallersRunsTheOutsideProgramThenShowsItsList) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\DORNAT.EXE");
  // The program leaves a different directory current. The list must still be found by its full
  // path, and the menu must change back, which the directory check below proves.
  probes_.SetChangeDirectory("DORNAT", "C:\\TORVEL\\TEXTE");
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\ANRUFER.TXT", "1. ANNA APFEL\r\n");
  Pick(1);
  PressEnter();  // the list's prompt
  Pick(10);
  ShowStatisticsMenu("001", hardware_);
  const std::vector<std::string> runs = probes_.Runs();
  ASSERT_EQ(runs.size(), 1u) << runs[0] << "\n" << runs.back();
  EXPECT_EQ(runs[0].substr(0, 7), "DORNAT ");
  // The second word of the recorded line is skipped; what follows it is the arguments, joined by a
  // bar.
  EXPECT_EQ(runs[0].substr(runs[0].find(' ', 7) + 1), "001|ANRUFER");
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL\\PROGRAMM");
  EXPECT_FALSE(keyboard_.KeyPressed());
}

// The expected text is split after \x81 because the letter c behind it would be read as one more
// hex digit.
TEST_F(StatisticsMenuTest, PickBoxStaysOnTheScreenBelowALowPicture) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\STAT.ANS",
                  std::string(23, '\n') + "Statistik");
  Pick(10);
  ShowStatisticsMenu("001", hardware_);
  // Ten items and the frame: rows 14 to 25 at the most.
  EXPECT_NE(Row(24).find("Zur\x81"
                         "ck zur Mailbox"),
            std::string::npos);
  EXPECT_FALSE(keyboard_.KeyPressed());
}

TEST_F(StatisticsMenuTest, EveryItemReturnsToTheMenu) {
  // Item 1 is left out, as it needs an outside program and has its own test.
  for (int item = 2; item <= 9; ++item) {
    Pick(item);
    PressEnter(3);  // the screens' prompts (two nodes for item 6)
  }
  // Without this last pick the menu would go on waiting for a key.
  Pick(10);
  ShowStatisticsMenu("001", hardware_);
  EXPECT_TRUE(ProgramFileExists("DORNAT.002"));
}

}  // namespace
}  // namespace torvel
