/*
 * Checks the console's menus, status line, event loop and screen saver. The menu tests look at the
 * data returned by ConsoleMenus and ConsoleStatusDefs without an application, while the
 * ConsoleAppTest cases queue keys and let a TConsoleApp run until it quits or the keys are used
 * up. Idle time is simulated by advancing a clock, so the saver's 300 seconds pass at once.
 */
#include "console/app/console_app.h"

#include <gtest/gtest.h>

#include <map>

#include "base/settings_test_fixture.h"
#include "base/text_routines.h"
#include "console/app/console_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::ConsoleTest;

// Walks the tree depth first and leaves out separator lines and the headings of submenus. The
// pointers lead into the given items, so the menu vector must outlive the result.
void Flatten(const std::vector<TMenuItem>& items,
             std::vector<const TMenuItem*>& out) {
  for (const TMenuItem& item : items) {
    if (item.IsSubMenu)
      Flatten(item.SubMenu, out);
    else if (!item.IsLine())
      out.push_back(&item);
  }
}

TEST(ConsoleMenus, TheBarAndItsKeys) {
  const std::vector<TMenuItem> menus = ConsoleMenus("002");
  std::vector<std::string> top;
  for (const TMenuItem& menu : menus)
    top.push_back(menu.Name);
  EXPECT_EQ(top, (std::vector<std::string>{
                     "~≡~"_cp, "~S~etup", "~A~nruf", "~D~atenbank",
                     "~R~eorganisation", "~M~ailer", "~L~isten", "~Z~usatz"}));
  std::vector<const TMenuItem*> items;
  Flatten(menus, items);
  // Counts the selectable items of all menus; adding or removing one means changing this number.
  EXPECT_EQ(items.size(), 105u);
  std::map<uint16_t, const TMenuItem*> byCommand;
  // emplace keeps the first item when a command occurs twice in the menus, so the checks below see
  // that one.
  for (const TMenuItem* item : items)
    byCommand.emplace(item->Command, item);
  // The keys that act through the menu items, with their shown texts.
  const struct {
    uint16_t Command;
    uint16_t Key;
    const char* Shown;
    uint16_t HelpCtx;
  } kKeys[] = {
      {111, kbF2, "F2", 56},          {130, kbF3, "F3", 57},
      {113, kbF4, "F4", 58},          {174, kbF7, "F7", 73},
      {155, kbF9, "F9", 78},          {200, kbCtrlF1, "CTRL-F1", 120},
      {123, kbCtrlF6, "CTRL-F6", 60}, {115, kbCtrlF7, "CTRL-F7", 59},
      {110, kbCtrlF8, "CTRL-F8", 63}, {160, kbCtrlF9, "CTRL-F9", 94},
      {108, kbF8, "F8", 33},          {cmQuit, kbAltX, "ALT-X", 34},
      {cmNext, kbF6, "F6", 25},       {cmPrev, kbShiftF6, "Shift-F6", 25},
  };
  for (const auto& k : kKeys) {
    // This must stop the test: for a missing command, operator[] would insert a null pointer that
    // the next line dereferences.
    ASSERT_TRUE(byCommand.count(k.Command)) << k.Command;
    const TMenuItem& item = *byCommand[k.Command];
    EXPECT_EQ(item.KeyCode, k.Key) << k.Command;
    EXPECT_EQ(item.Param, k.Shown) << k.Command;
    EXPECT_EQ(item.HelpCtx, k.HelpCtx) << k.Command;
  }
  EXPECT_EQ(byCommand[244]->Name, "NETZSPERRE für Port:002"_cp);
  EXPECT_EQ(byCommand[138]->Name, "Standard:\"Neue NET-Bretter\"");
  EXPECT_EQ(byCommand[214]->Name, "Bretter: Schalter  setzen");
  EXPECT_EQ(byCommand[229]->HelpCtx, 125);
}

TEST(ConsoleMenus, TheStatusLineKeys) {
  const std::vector<TStatusDef> defs = ConsoleStatusDefs();
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].Min, 0);
  EXPECT_EQ(defs[0].Max, 0xFFFF);
  // The pairs are compared as a list, so the order of the items counts as well as their keys.
  std::vector<std::pair<uint16_t, uint16_t>> keys;
  for (const TStatusItem& item : defs[0].Items)
    keys.emplace_back(item.KeyCode, item.Command);
  EXPECT_EQ(keys,
            (std::vector<std::pair<uint16_t, uint16_t>>{{kbAltX, cmQuit},
                                                        {kbF1, cmHelp},
                                                        {kbF5, 233},
                                                        {kbF8, 108},
                                                        {kbCtrlF5, cmZoom},
                                                        {kbF10, cmMenu},
                                                        {kbEsc, cmClose}}));
  EXPECT_EQ(defs[0].Items[1].Text, "~F1~ Hilfe");
  EXPECT_EQ(defs[0].Items[5].Text, "~F10~ Menü"_cp);
}

// Runs a real TConsoleApp in place of the fixture's own application. The base's app_ is released
// before the console is built, and the console is destroyed before the base tears down, so the two
// applications never exist together and the console goes while the fixture's surroundings still
// stand.
class ConsoleAppTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    app_.reset();
    console_ = std::make_unique<TConsoleApp>();
    console_->Init();
  }
  void TearDown() override {
    console_.reset();
    ConsoleTest::TearDown();
  }
  // True when the application ended by itself (the quit command).
  bool RunUntilKeysEnd() {
    try {
      console_->Run();
    } catch (const KeyInputEnded&) {
      return false;
    }
    return true;
  }
  std::unique_ptr<TConsoleApp> console_;
};

TEST_F(ConsoleAppTest, TheStartupTaskComesFirstAndAListOpensAViewer) {
  tree_.WriteFile(Program("TVLT.001"), "5\r\n");
  int ansi = 0;
  // This runs from the start-up task. Viewed being empty at that moment proves that the task came
  // before the list command given by the keys.
  Services().EditAnsiScreens = [&] {
    ++ansi;
    EXPECT_TRUE(Viewed.empty());
  };
  EXPECT_FALSE(TView::CommandEnabled(cmNothing));
  Keys("ALT-L ENTER");
  RunUntilKeysEnd();
  EXPECT_EQ(ansi, 1);
  EXPECT_EQ(Viewed, std::vector<std::string>{"LISTE.TVL"});
  // The viewer can be tiled: tile and cascade are enabled while it is open.
  console_->Idle();
  EXPECT_TRUE(TView::CommandEnabled(cmTile));
  EXPECT_TRUE(TView::CommandEnabled(cmCascade));
  EXPECT_EQ(TrimRight(RowText(screen_, 1)).substr(0, 3), "  \xF0");
  EXPECT_NE(RowText(screen_, 3).find("PLAUDEREI"), std::string::npos);
}

TEST_F(ConsoleAppTest, WithoutWindowsTileAndCascadeAreDisabled) {
  console_->Idle();
  EXPECT_FALSE(TView::CommandEnabled(cmTile));
  EXPECT_FALSE(TView::CommandEnabled(cmCascade));
}

TEST_F(ConsoleAppTest, AltXQuits) {
  Keys("ALT-X");
  EXPECT_TRUE(RunUntilKeysEnd());
}

TEST_F(ConsoleAppTest, AMissingHelpFileIsReported) {
  testing::ShownTexts shown(screen_);
  screen_.SetObserver(&shown);
  Keys("F1");
  // The box waits for a key; the keys end inside it.
  RunUntilKeysEnd();
  // The observer is a local object while screen_ lives on into TearDown, so it is taken off before
  // it goes out of scope.
  screen_.SetObserver(nullptr);
  EXPECT_TRUE(shown.Saw("TORVEL.HLP nicht gefunden !!"));
  EXPECT_FALSE(HelpInUse());
}

// A help file of one topic for context 0, the desktop's.
std::string OneTopicHelpFile(const std::string& text) {
  // Writes the low byte first; u32 builds on it by writing the low half first.
  auto u16 = [](std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
  };
  auto u32 = [&](std::string& out, unsigned v) {
    u16(out, v & 0xFFFF);
    u16(out, v >> 16);
  };
  std::string file;
  // Three 32-bit fields fill 12 bytes, so the index starts at 12. Its 16-bit count and single
  // 32-bit offset take 6 more, which puts the topic at 18.
  u32(file, 0x46484246);
  u32(file, 0);
  u32(file, 12);  // the index follows
  u16(file, 1);
  u32(file, 18);  // the topic of context 0 follows the index
  u16(file, 1);
  // The length field has 16 bits, so the text must stay below 65536 bytes.
  u16(file, static_cast<unsigned>(text.size()));
  file += '\x01';
  file += text;
  u16(file, 0);
  return file;
}

TEST_F(ConsoleAppTest, F1ShowsTheHelpOfTheContext) {
  tree_.WriteFile(Program("TORVEL.HLP"), OneTopicHelpFile("Die Konsole"));
  testing::ShownTexts shown(screen_);
  screen_.SetObserver(&shown);
  // ESC has to close the help window before ALT-X can end the application, so the true result also
  // shows that the window was left.
  Keys("F1 ESC ALT-X");
  EXPECT_TRUE(RunUntilKeysEnd());
  screen_.SetObserver(nullptr);
  EXPECT_TRUE(shown.Saw("Die Konsole"));
  EXPECT_FALSE(HelpInUse());
}

TEST_F(ConsoleAppTest, ARightClickIsDropped) {
  TEvent event;
  event.What = evMouseDown;
  // Buttons is not 1, so GetEvent turns the event into evNothing and the loop goes on to ALT-X.
  event.Buttons = 2;
  console_->PutEvent(event);
  Keys("ALT-X");
  EXPECT_TRUE(RunUntilKeysEnd());
}

TEST_F(ConsoleAppTest, TheKeyThatWakesTheSaverIsNotPassedOn) {
  // Exactly the application's saver time: the saver starts at 300 seconds, not after them.
  clock_.Advance(std::chrono::seconds(300));
  console_->Idle();
  ASSERT_TRUE(Saver() && Saver()->Showing());
  Keys("ALT-X");
  EXPECT_FALSE(RunUntilKeysEnd());  // swallowed: the console still runs
  EXPECT_FALSE(Saver()->Showing());
  Keys("ALT-X");
  EXPECT_TRUE(RunUntilKeysEnd());
}

TEST_F(ConsoleAppTest, TheMemoryViewShowsOnlyOnTheBoxNamedTorvel) {
  console_->Idle();
  // Shown() is still -1 because Idle does not update the view until OwnNode is TORVEL.
  EXPECT_EQ(console_->Heap->Shown(), -1);
  Console().Poll.OwnNode = "TORVEL";
  console_->Idle();
  EXPECT_GE(console_->Heap->Shown(), 0);
}

TEST(ScreenSaver, StartsAfterTheIdleTimeAndSwallowsTheWakingKey) {
  Screen screen;
  ScopedScreen screenScope(screen);
  VirtualClock clock{DateTime{2024, 3, 15, 10, 0, 0, 0, 5}};
  ScopedClock clockScope(clock);
  screen.Write("Desktop");
  TScreenSaver saver(300);
  // Tests both sides of the limit: at 299 seconds nothing happens, one second later the saver
  // shows.
  clock.Advance(std::chrono::seconds(299));
  saver.CountIdle();
  EXPECT_FALSE(saver.Showing());
  clock.Advance(std::chrono::seconds(1));
  saver.CountIdle();
  EXPECT_TRUE(saver.Showing());
  EXPECT_EQ(RowText(screen, 1).find("Desktop"), std::string::npos);
  saver.Reset();
  EXPECT_FALSE(saver.Showing());
  // Reset brings back the screen contents that the saver had covered.
  EXPECT_EQ(RowText(screen, 1).substr(0, 7), "Desktop");
  // A key resets the idle time.
  clock.Advance(std::chrono::seconds(200));
  saver.Reset();
  // 400 seconds have passed in all, but only 200 since the Reset, so the saver stays off.
  clock.Advance(std::chrono::seconds(200));
  saver.CountIdle();
  EXPECT_FALSE(saver.Showing());
}

}  // namespace
}  // namespace torvel
