// The memo as the configuration text editor uses it: bytes in and out
// unchanged, edits that touch only what was typed over, the 30000-byte
// cap, and Tab left to the dialog.
#include "ui/memo.h"

#include <gtest/gtest.h>

#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

constexpr std::size_t kBufSize = 30000;

// The memo's data record: a 16-bit length and the buffer.
std::vector<uint8_t> MemoData(std::string_view text) {
  std::vector<uint8_t> data(2 + kBufSize, 0);
  data[0] = static_cast<uint8_t>(text.size() & 0xFF);
  data[1] = static_cast<uint8_t>(text.size() >> 8);
  std::copy(text.begin(), text.end(), data.begin() + 2);
  return data;
}

std::string TextOfData(const std::vector<uint8_t>& data) {
  const auto n = static_cast<std::size_t>(data[0] | (data[1] << 8));
  return std::string(data.begin() + 2,
                     data.begin() + 2 + static_cast<std::ptrdiff_t>(n));
}

// The editor window of the configuration texts: bar (78,1,79,16), memo
// (1,1,78,16), buttons on rows 17 to 19, none the default.
struct EditorDialog {
  std::unique_ptr<TDialog> Dialog;
  TMemo* Memo;
};

EditorDialog MakeEditor(std::string_view text) {
  EditorDialog d;
  d.Dialog = std::make_unique<TDialog>(TRect(0, 2, 80, 22), "Text-Editor");
  d.Dialog->EndsOnAnyButton = true;
  auto* bar =
      d.Dialog->Insert(std::make_unique<TScrollBar>(TRect(78, 1, 79, 16)));
  d.Memo = d.Dialog->Insert(
      std::make_unique<TMemo>(TRect(1, 1, 78, 16), nullptr, bar, kBufSize));
  d.Dialog->Insert(std::make_unique<TButton>(TRect(1, 17, 16, 19),
                                             "~S~peichern", cmOK, bfNormal));
  d.Dialog->Insert(std::make_unique<TButton>(TRect(17, 17, 34, 19),
                                             "Text ~e~inladen", 15, bfNormal));
  d.Dialog->Insert(std::make_unique<TButton>(
      TRect(64, 17, 79, 19), "~A~bbrechen", cmCancel, bfNormal));
  d.Dialog->SelectNext(false);
  const std::vector<uint8_t> data = MemoData(text);
  d.Memo->SetData(data);
  return d;
}

std::vector<uint8_t> DataOf(TMemo& memo) {
  std::vector<uint8_t> data(memo.DataSize(), 0xEE);
  memo.GetData(data);
  return data;
}

const std::string kFile =
    "Zeile 1\r\n"
    "\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\n"
    "nur LF\n"
    "nur CR\r"
    "Ende\x1A";

TEST_F(UiTest, MemoGivesBackExactlyTheBytesItWasGiven) {
  EditorDialog d = MakeEditor(kFile);
  ASSERT_EQ(d.Memo->DataSize(), 30002u);
  Keys("DOWN DOWN END CTRL-PRTSC ALT-S");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK);
  const std::vector<uint8_t> data = DataOf(*d.Memo);
  EXPECT_EQ(data, MemoData(kFile));  // the rest of the buffer zero
  // Lines as the file holds them; the tab as blanks to column 8, the EOF
  // byte as its glyph.  The memo starts at screen row 4, column 1.
  EXPECT_EQ(ShotText(0, 1, 4, 12), "Zeile 1     ");
  EXPECT_EQ(ShotText(0, 1, 5, 20), "        Tab \x84\x94\x81\xE1 \xB3\xCD\xDB");
  EXPECT_EQ(ShotText(0, 1, 6, 8), "nur LF  ");
  EXPECT_EQ(ShotText(0, 1, 7, 8), "nur CR  ");
  EXPECT_EQ(ShotText(0, 1, 8, 8), "Ende\x1A   ");
}

TEST_F(UiTest, MemoEditsChangeOnlyWhatWasTyped) {
  struct Case {
    const char* Keys;
    std::string Expected;
  };
  const Case cases[] = {
      // Behind "Tab ...": the cursor column is kept from line to line.
      {"DOWN END \"!\"",
       "Zeile 1\r\n\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB!\r\nnur LF\nnur CR\r"
       "Ende\x1A"},
      // Backspace at a line start takes the whole CR LF.
      {"DOWN HOME BS",
       "Zeile 1\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\nnur "
       "CR\rEnde\x1A"},
      // Enter writes CR LF, also between lone LF lines.
      {"DOWN DOWN END ENTER \"x\"",
       "Zeile 1\r\n\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\r\nx\nnur "
       "CR\rEnde\x1A"},
      // Ctrl-Y deletes the line with its line end.
      {"DOWN CTRL-Y", "Zeile 1\r\nnur LF\nnur CR\rEnde\x1A"},
      // Shift selects, Del removes the selection; Ctrl-I types a tab.
      {"SHIFT-RIGHT SHIFT-RIGHT SHIFT-RIGHT DEL CTRL-I",
       "\tle 1\r\n\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\nnur CR\r"
       "Ende\x1A"},
      // Overwriting stops at the line end: it does not eat the CR LF.
      {"INS END LEFT \"XYZ\"",
       "Zeile XYZ\r\n\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\nnur "
       "CR\rEnde\x1A"},
      // Ctrl-PgDn to the end: typing goes behind the EOF byte.
      {"CTRL-PGDN \"+\"",
       "Zeile 1\r\n\tTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\nnur CR\r"
       "Ende\x1A+"},
      // Right over a CR LF is one step.
      {"END RIGHT DEL",
       "Zeile 1\r\nTab \x84\x94\x81\xE1 \xB3\xCD\xDB\r\nnur LF\nnur CR\r"
       "Ende\x1A"},
  };
  for (const Case& c : cases) {
    EditorDialog d = MakeEditor(kFile);
    Keys(std::string(c.Keys) + " ALT-S");
    EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK) << c.Keys;
    EXPECT_EQ(TextOfData(DataOf(*d.Memo)), c.Expected) << c.Keys;
  }
}

TEST_F(UiTest, MemoRefusesWhatWouldPassThirtyThousandBytes) {
  std::string text(29999, 'a');
  text[100] = '\r';
  text[101] = '\n';
  EditorDialog d = MakeEditor(text);
  // One byte is left: "x" goes in, "y" and Enter (two bytes) do not.
  Keys("CTRL-PGDN \"xy\" ENTER HOME \"z\" ALT-S");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK);
  std::string expected = text + "x";
  EXPECT_EQ(TextOfData(DataOf(*d.Memo)), expected);
  // Deleting makes room again.
  EditorDialog e = MakeEditor(expected);
  Keys("CTRL-PGDN BS BS \"12\" ENTER ALT-S");
  app_->ExecView(*e.Dialog);
  EXPECT_EQ(TextOfData(DataOf(*e.Memo)), text.substr(0, 29998) + "12");
}

TEST_F(UiTest, MemoTakesNoMoreThanItsBufferFromData) {
  TMemo memo(TRect(0, 0, 20, 5), nullptr, nullptr, 10);
  std::vector<uint8_t> data{0xFF, 0xFF, 'a', 'b', 'c', 'd', 'e',
                            'f',  'g',  'h', 'i', 'j', 'k', 'l'};
  memo.SetData(data);
  EXPECT_EQ(memo.Text(), "abcdefghij");
  const std::vector<uint8_t> small{3, 0, 'x'};  // claims more than it has
  memo.SetData(small);
  EXPECT_EQ(memo.Text(), "x");
}

TEST_F(UiTest, TabInTheMemoMovesTheFocusToTheButtons) {
  EditorDialog d = MakeEditor("Text");
  Keys("TAB SPACE");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK);
  EXPECT_EQ(TextOfData(DataOf(*d.Memo)), "Text");
  EditorDialog e = MakeEditor("Text");
  Keys("TAB TAB SPACE");
  EXPECT_EQ(app_->ExecView(*e.Dialog), 15);
}

TEST_F(UiTest, MemoScrollsWithTheCursorAndMovesItsScrollBar) {
  std::string text;
  for (int i = 0; i < 40; ++i)
    text += "Zeile " + std::to_string(i) + "\r\n";
  EditorDialog d = MakeEditor(text);
  Keys("PGDN PGDN CTRL-PRTSC CTRL-PGDN CTRL-PRTSC CTRL-PGUP CTRL-PRTSC ALT-A");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmCancel);
  // Fifteen rows shown; two pages of fourteen lines down put the cursor on
  // line 28, and the view stops at the last full page (41 lines).
  EXPECT_EQ(ShotText(0, 1, 4, 9), "Zeile 26 ");
  EXPECT_EQ(d.Memo->CursorLocation(), (TPoint{0, 0}));
  EXPECT_EQ(ShotText(1, 1, 18, 9), "         ");  // the empty last line
  EXPECT_EQ(ShotText(1, 1, 17, 9), "Zeile 39 ");
  EXPECT_EQ(ShotText(2, 1, 4, 9), "Zeile 0  ");
  // The bar on column 78: its thumb at the bottom, then at the top.
  EXPECT_EQ(ShotCell(1, 78, 17).Char, 0xFE);
  EXPECT_EQ(ShotCell(2, 78, 5).Char, 0xFE);
}

}  // namespace
}  // namespace torvel::testing
