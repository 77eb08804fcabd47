// The viewer window and the list of LISTE.TVL on a real tree.
#include "console/dialogs/text_viewer.h"

#include <gtest/gtest.h>

#include "console/dialogs/console_dialogs.h"
#include "console/dialogs/dialog_test_fixture.h"
#include "platform/text/cp_literal.h"

namespace torvel::testing {
namespace {

using TextViewer = DialogTest;

TEST_F(TextViewer, MissingFileShowsTheErrorBoxAndNoWindow) {
  // The snapshot is taken while the error box is open, and ENTER then closes it.
  Keys("CTRL-PRTSC ENTER");
  OpenTextViewer("FEHLT.TXT");
  EXPECT_TRUE(ShotShows("Datei FEHLT.TXT hat zur Zeit keine Einträge !!"));
  EXPECT_TRUE(WindowsOf<TTextViewerWindow>().empty());
}

// An empty file is not an error like a missing one: the window opens and no box appears.
TEST_F(TextViewer, EmptyFileOpensAnEmptyWindowWithoutABox) {
  WriteProgram("LEER.TXT", "");
  OpenTextViewer("LEER.TXT");
  ASSERT_EQ(WindowsOf<TTextViewerWindow>().size(), 1u);
  EXPECT_TRUE(app_->Snapshots.empty());
  EXPECT_TRUE(WindowsOf<TTextViewerWindow>()[0]->Viewer->FileLines.empty());
}

TEST_F(TextViewer, LimitsAreTheLongestLineAndTheLineCount) {
  WriteProgram("STATIST.TVL", "eins\r\nzweite Zeile\r\n\r\ndrei\r\n");
  OpenTextViewer("STATIST.TVL");
  auto windows = WindowsOf<TTextViewerWindow>();
  ASSERT_EQ(windows.size(), 1u);
  // "zweite Zeile" has 12 characters. The blank line counts as a row, while the line end after
  // "drei" does not start a fifth.
  EXPECT_EQ(windows[0]->Viewer->Limit, (TPoint{12, 4}));
  EXPECT_EQ(windows[0]->Title, "STATIST.TVL");
  // The window fills the desktop; the text starts inside its frame.
  EXPECT_EQ(Text(1, 2, 14), "eins          ");
  EXPECT_EQ(Text(1, 3, 14), "zweite Zeile  ");
}

TEST_F(TextViewer, DrawShowsTheSliceAtTheScrollPosition) {
  // 30 lines of 100 characters: more than the 78 x 21 the window shows.
  std::vector<std::string> lines;
  std::string text;
  for (int i = 0; i < 30; ++i) {
    std::string line = "L" + std::to_string(i) + ":";
    while (line.size() < 100)
      line += static_cast<char>('a' + line.size() % 26);
    lines.push_back(line);
    text += line + "\r\n";
  }
  WriteProgram("A.TXT", text);
  OpenTextViewer("A.TXT");
  TTextViewer* viewer = WindowsOf<TTextViewerWindow>()[0]->Viewer;
  EXPECT_EQ(viewer->Limit, (TPoint{100, 30}));
  viewer->ScrollTo(3, 2);
  EXPECT_EQ(viewer->Delta, (TPoint{3, 2}));
  EXPECT_EQ(Text(1, 2, 78), lines[2].substr(3, 78));
  EXPECT_EQ(Text(1, 3, 78), lines[3].substr(3, 78));
  // As far as the scroll bars go: the last line on the last row.
  viewer->ScrollTo(22, 9);
  EXPECT_EQ(viewer->Delta, (TPoint{22, 9}));
  EXPECT_EQ(Text(1, 22, 78), lines[29].substr(22, 78));
}

TEST_F(TextViewer, ShortLinesArePaddedWithBlanks) {
  WriteProgram("B.TXT", "kurz\r\n");
  OpenTextViewer("B.TXT");
  // The four letters and 74 blanks make up the full 78 columns; the row below the last line is
  // blank throughout.
  EXPECT_EQ(Text(1, 2, 78), "kurz" + std::string(74, ' '));
  EXPECT_EQ(Text(1, 3, 78), std::string(78, ' '));
}

TEST_F(TextViewer, WindowNumbersGoOnAfterWindowsWereClosed) {
  WriteProgram("A.TXT", "a\r\n");
  OpenTextViewer("A.TXT");
  // The counter is static and keeps counting across tests in one process, so the expected numbers
  // are relative to this one instead of fixed.
  const int first = WindowsOf<TTextViewerWindow>()[0]->Number;
  WindowsOf<TTextViewerWindow>()[0]->Close();
  OpenTextViewer("A.TXT");
  OpenTextViewer("A.TXT");
  auto windows = WindowsOf<TTextViewerWindow>();
  ASSERT_EQ(windows.size(), 2u);
  std::vector<int> numbers{windows[0]->Number, windows[1]->Number};
  // Sorted so that the check does not depend on the order in which the windows are listed.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(numbers, (std::vector<int>{first + 1, first + 2}));
}

TEST_F(TextViewer, LongNameIsCutTo79Characters) {
  const std::string dir = "C:\\TORVEL\\PROGRAMM\\" + std::string(50, 'D');
  // The directory has 19 + 50 = 69 characters, the backslash is the 70th and the 30 F's make it
  // 100. The cut at 79 therefore keeps nine F's.
  const std::string full = dir + "\\" + std::string(30, 'F');  // 100 chars
  const std::string cut = full.substr(0, 79);
  // The file exists only under the cut name, so the viewer can show its line only if it opens that
  // name and not the full one.
  tree_.WriteFile(cut, "gekuerzt\r\n");
  OpenTextViewer(full);
  auto windows = WindowsOf<TTextViewerWindow>();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Title, cut);
  EXPECT_EQ(windows[0]->Viewer->FileLines,
            (std::vector<std::string>{"gekuerzt"}));
}

TEST_F(TextViewer, ErrorBoxCentresItsText) {
  Keys("CTRL-PRTSC ENTER");
  ShowErrorBox("Kurz");
  ASSERT_EQ(app_->Snapshots.size(), 1u);
  EXPECT_TRUE(Shot(0, "Error"));
  const std::string row = ShotText(0, 0, 10, 80);
  // Four letters centred in 40 columns that begin at column 20 start at 20 + (40 - 4) / 2 = 38;
  // the check allows one column either way for rounding.
  const std::size_t at = row.find("Kurz");
  ASSERT_NE(at, std::string::npos);
  // Centred in the 40-column box at columns 20..59.
  EXPECT_NEAR(static_cast<double>(at), 38.0, 1.0);
}

TEST_F(TextViewer, ListFileCollectionReadsListeTvl) {
  // Checked before the file is written: a missing list gives no items.
  EXPECT_TRUE(TListFileCollection().Items.empty());
  WriteProgram("LISTE.TVL",
               "ASC  eins\r\n\r\nNET  " + std::string(300, 'x') + "\r\n");
  TListFileCollection list;
  // The last line has 5 + 300 = 305 characters. It is cut to 255, and the remaining 50 must not
  // turn up as a fourth item, while the blank line must stay as an item of its own.
  ASSERT_EQ(list.Items.size(), 3u);
  EXPECT_EQ(list.Items[0], "ASC  eins");
  EXPECT_EQ(list.Items[1], "");
  EXPECT_EQ(list.Items[2].size(), 255u);
}

TEST_F(TextViewer, CatalogueOpensTheChosenFile) {
  WriteProgram("KATALOG", "Katalogzeile\r\n");
  Keys("\"KATALOG\" ENTER");
  OpenCatalogueFile();
  auto windows = WindowsOf<TTextViewerWindow>();
  ASSERT_EQ(windows.size(), 1u);
  // Only the bare name is typed, but the title is the full path, because the window is opened with
  // the name the file dialog returns.
  EXPECT_EQ(windows[0]->Title, "C:\\TORVEL\\PROGRAMM\\KATALOG");
}

// ESC gives cmCancel, so no viewer is built and the desktop stays empty.
TEST_F(TextViewer, CatalogueCancelledOpensNothing) {
  Keys("ESC");
  OpenCatalogueFile();
  EXPECT_TRUE(WindowsOf<TTextViewerWindow>().empty());
}

}  // namespace
}  // namespace torvel::testing
