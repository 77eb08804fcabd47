#include "tools/filepick/file_browser.h"

#include <gtest/gtest.h>

#include "base/text_routines.h"
#include "platform/keyboard/keyboard.h"
#include "platform/text/cp_literal.h"
#include "tools/filepick/filepick_test_fixture.h"

namespace torvel {
namespace {

FilePickSession SessionOfLines(int count) {
  FilePickSession session;
  session.ProgramDir = "C:\\TORVEL\\PROGRAMM";
  for (int i = 1; i <= count; ++i)
    session.Lines.push_back(
        {ListKind::kFile, "F" + std::to_string(i) + ".ZIP", i, false});
  return session;
}

TEST(FileBrowserKeys, PagesMoveByTenWithinTheList) {
  FilePickSession session = SessionOfLines(40);
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) {
    PageDown(session);
    tops.push_back(session.Top);
  }
  EXPECT_EQ(tops, (std::vector<int>{11, 21, 31, 31}));
  tops.clear();
  for (int i = 0; i < 3; ++i) {
    PageUp(session);
    tops.push_back(session.Top);
  }
  EXPECT_EQ(tops, (std::vector<int>{21, 11, 11}));
  session.Top = 16;
  PageUp(session);
  EXPECT_EQ(session.Top, 16);
}

TEST(FileBrowserKeys, TheCursorNeverPassesTheLastLine) {
  FilePickSession session = SessionOfLines(40);
  session.Top = 21;
  session.Row = 16;  // line 36
  PageDown(session);
  EXPECT_EQ(session.Top, 31);
  EXPECT_EQ(session.CursorLine(), 40u);
  MoveDown(session);
  EXPECT_EQ(session.CursorLine(), 40u);
  // Down at row 16 moves the window; Up at row 1 moves it back.
  session = SessionOfLines(40);
  for (int i = 0; i < 17; ++i)
    MoveDown(session);
  EXPECT_EQ(session.Top, 3);
  EXPECT_EQ(session.Row, 16);
  session.Row = 1;
  MoveUp(session);
  EXPECT_EQ(session.Top, 2);
  EXPECT_EQ(session.Row, 1);
  session.Top = 1;
  MoveUp(session);
  EXPECT_EQ(session.CursorLine(), 1u);
}

TEST(FileBrowserKeys, ExtendedKeysActOnlyAsArrowsAndPages) {
  const std::pair<const char*, BrowseCommand> cases[] = {
      {"UP", BrowseCommand::kUp},
      {"DOWN", BrowseCommand::kDown},
      {"PGUP", BrowseCommand::kPageUp},
      {"PGDN", BrowseCommand::kPageDown},
      {"\"h\"", BrowseCommand::kUp},
      {"\"P\"", BrowseCommand::kDown},
      {"\"i\"", BrowseCommand::kPageUp},
      {"\"Q\"", BrowseCommand::kPageDown},
      {"SPACE", BrowseCommand::kToggleMark},
      {"\"D\"", BrowseCommand::kDelete},
      {"\"d\"", BrowseCommand::kDelete},
      {"ENTER", BrowseCommand::kEnter},
      {"ESC", BrowseCommand::kLeave},
      // Their scan codes are those of D, Space and Esc, and of the letters.
      {"F10", BrowseCommand::kRedraw},
      {"CTRL-F7", BrowseCommand::kRedraw},
      {"ALT-D", BrowseCommand::kRedraw},
      {"ALT-H", BrowseCommand::kRedraw},
      {"HOME", BrowseCommand::kRedraw},
      {"\"x\"", BrowseCommand::kRedraw},
  };
  for (const auto& [script, command] : cases) {
    auto keys = ParseKeyScript(script);
    ASSERT_TRUE(keys && keys->size() == 1) << script;
    EXPECT_EQ(CommandOfKey(keys->front()), command) << script;
  }
}

class FileBrowserScreen : public testing::FilePickTest {};

TEST_F(FileBrowserScreen, TheCursorRowAndTheDescriptionOfItsLine) {
  FilePickSession session = SessionOfLines(20);
  session.Lines[2].Marked = true;
  session.Top = 2;
  session.Row = 2;  // line 3
  tree_.WriteFile(Program("3"), "Erste Zeile\r\nZweite Zeile\r\n");
  DrawFileList(session);
  EXPECT_EQ(TextOf(screen_, 6, 4, 29), "   F2.ZIP              2  ");
  EXPECT_EQ(TextOf(screen_, 7, 4, 28), " \x10 F3.ZIP              3 ");
  EXPECT_EQ(screen_.CellAt(4, 7).Attribute, 0x4F);
  EXPECT_EQ(screen_.CellAt(5, 6).Attribute, 0x07);
  EXPECT_EQ(TextOf(screen_, 7, 30, 30), "\xB3");
  EXPECT_EQ(TextOf(screen_, 6, 32, 73), PadRight("Erste Zeile", 42));
  EXPECT_EQ(TextOf(screen_, 7, 32, 73), PadRight("Zweite Zeile", 42));
  // Past the end of the list the rows stay empty.
  session.Top = 11;
  session.Row = 1;
  DrawFileList(session);
  EXPECT_EQ(TextOf(screen_, 16, 4, 29), std::string(26, ' '));
  EXPECT_EQ(TextOf(screen_, 6, 32, 73),
            PadRight("*** Keine Beschreibung gefunden ***", 42));
  session.Lines[10] = {ListKind::kDrive, "D:", 0, false};
  DrawFileList(session);
  EXPECT_EQ(TextOf(screen_, 6, 32, 73),
            PadRight("Drücken Sie [RETURN] um zu wechseln."_cp, 42));
}

TEST_F(FileBrowserScreen, TheFrameOfTheBrowser) {
  tree_.WriteFile(Program("TVLT.001"), "2\r\n");
  FilePickSession session;
  session.ProgramDir = "C:\\TORVEL\\PROGRAMM";
  PushKeys("ESC");
  // The frame as it stood before Esc reset the text mode.
  class FrameCapture : public ScreenObserver {
   public:
    explicit FrameCapture(Screen& screen) : screen_(screen) {}
    void ScreenChanged() override {
      if (RowText(screen_, 5).find("DATEINAME:") != std::string::npos)
        Frame = screen_.CaptureImage();
    }
    void BellRung() override {}
    std::optional<ScreenImage> Frame;

   private:
    Screen& screen_;
  } capture(screen_);
  screen_.SetObserver(&capture);
  EXPECT_EQ(RunFileBrowser(session, "C:\\TORVEL"), BrowseEnd::kLeft);
  screen_.SetObserver(nullptr);
  ASSERT_TRUE(capture.Frame);
  Screen frame = ScreenOf(*capture.Frame);
  EXPECT_EQ(
      TextOf(frame, 1, 1, 79),
      " [SPACE] markieren/demarkieren \xFA [ESC] Auswahl beenden \xFA [D] "
      "L\x94schen der Datei ");
  EXPECT_EQ(frame.CellAt(1, 1).Attribute, 0x71);
  EXPECT_EQ(TextOf(frame, 3, 4, 27), "Akt. Verz.: C:\\TORVEL   ");
  EXPECT_EQ(TextOf(frame, 4, 4, 75), std::string(72, '\xC4'));
  EXPECT_EQ(TextOf(frame, 5, 4, 75),
            "  DATEINAME:      GR\x94\xE1"
            "E:  \xB3 BESCHREIBUNG: (FILE_ID.DIZ)                 ");
  EXPECT_EQ(frame.CellAt(4, 5).Attribute, 0x20);
  EXPECT_EQ(frame.CellAt(1, 25).Attribute, 0x4F);
  EXPECT_FALSE(frame.CursorVisible());
  EXPECT_EQ(session.ListDirectory, "C:\\TORVEL");
}

}  // namespace
}  // namespace torvel
