// Dialog controls: the data record a dialog exchanges, input-line editing,
// labels, static texts and check-box and radio-button groups.
#include "ui/dialogs.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/text/cp_literal.h"
#include "platform/text/record_fields.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {
namespace {

// A record as a settings file holds it: the dialog's controls are
// inserted in this field order.
#pragma pack(push, 1)
struct TProbeRecord {
  PascalString<8> From;   //  0
  PascalString<8> To;     //  9
  PascalString<20> Name;  // 18
  U16 Switches;           // 39  three check boxes
  U16 Kind;               // 41  three radio buttons
};
#pragma pack(pop)
static_assert(IsRecordImage<TProbeRecord, 43>);
static_assert(offsetof(TProbeRecord, Name) == 18);
static_assert(offsetof(TProbeRecord, Switches) == 39);

struct ProbeDialog {
  std::unique_ptr<TDialog> Dialog;
  TInputLine* From;
  TInputLine* To;
  TInputLine* Name;
  TCheckBoxes* Boxes;
  TRadioButtons* Kind;
};

ProbeDialog MakeProbeDialog() {
  ProbeDialog d;
  d.Dialog = std::make_unique<TDialog>(TRect(10, 2, 70, 20), "Probe");
  TDialog& g = *d.Dialog;
  d.From = g.Insert(std::make_unique<TInputLine>(TRect(9, 2, 19, 3), 8));
  g.Insert(std::make_unique<TLabel>(TRect(1, 2, 9, 3), "~1~: von:", d.From));
  d.To = g.Insert(std::make_unique<TInputLine>(TRect(27, 2, 37, 3), 8));
  g.Insert(std::make_unique<TLabel>(TRect(22, 2, 27, 3), "bis:", d.To));
  d.Name = g.Insert(std::make_unique<TInputLine>(TRect(9, 4, 31, 5), 20));
  g.Insert(std::make_unique<TLabel>(TRect(1, 4, 9, 5), "~N~ame:", d.Name));
  d.Boxes = g.Insert(std::make_unique<TCheckBoxes>(
      TRect(2, 6, 30, 9),
      std::vector<std::string>{"~E~ins", "~Z~wei", "~D~rei"}));
  d.Kind = g.Insert(std::make_unique<TRadioButtons>(
      TRect(32, 6, 58, 9),
      std::vector<std::string>{"~A~SC", "~B~IN", "~N~ET"}));
  g.Insert(std::make_unique<TButton>(TRect(2, 14, 16, 16), "~S~peichern", cmOK,
                                     bfDefault));
  g.Insert(std::make_unique<TButton>(TRect(20, 14, 34, 16), "~A~bbrechen",
                                     cmCancel, bfNormal));
  g.SelectNext(false);
  return d;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values)
    out += static_cast<char>(v);
  return out;
}

TProbeRecord RecordOf(const std::string& bytes) {
  return RecordFromBytes<TProbeRecord>(bytes);
}

// From "08:00" with leftovers behind its length, To "12:00", Name "Alt",
// every switch bit set, kind 1.
const std::string kStartBytes =
    Bytes({5, '0', '8', ':', '0', '0', 0xAA, 0xBB, 0xCC}) +
    Bytes({5, '1', '2', ':', '0', '0', 0, 0, 0}) + Bytes({3, 'A', 'l', 't'}) +
    std::string(17, '\0') + Bytes({0xFF, 0xFF}) + Bytes({1, 0});

TEST_F(UiTest, DialogDataIsTheFileRecordByteForByte) {
  ProbeDialog d = MakeProbeDialog();
  ASSERT_EQ(d.Dialog->DataSize(), sizeof(TProbeRecord));
  ASSERT_TRUE(d.Dialog->SetRecord(RecordOf(kStartBytes)));
  EXPECT_EQ(d.From->Data, "08:00");
  EXPECT_EQ(d.Kind->Value, 1);
  // The group has three boxes: only its three bits stay.
  EXPECT_EQ(d.Boxes->Value, 0x0007);

  Keys("TAB \"13:30\" TAB END \"er Name\" TAB SPACE TAB DOWN ENTER");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK);
  TProbeRecord record = ZeroRecord<TProbeRecord>();
  ASSERT_TRUE(d.Dialog->GetRecord(record));
  // The untouched field keeps every byte it came with; the changed ones
  // are the new text, zero-filled behind it.
  const std::string expected =
      Bytes({5, '0', '8', ':', '0', '0', 0xAA, 0xBB, 0xCC}) +
      Bytes({5, '1', '3', ':', '3', '0', 0, 0, 0}) +
      Bytes({10, 'A', 'l', 't', 'e', 'r', ' ', 'N', 'a', 'm', 'e'}) +
      std::string(10, '\0') + Bytes({0x06, 0x00}) + Bytes({2, 0});
  EXPECT_EQ(RecordToBytes(record), expected);
}

TEST_F(UiTest, DataIsTakenBackHoweverTheDialogEnds) {
  ProbeDialog d = MakeProbeDialog();
  d.Dialog->SetRecord(RecordOf(kStartBytes));
  Keys("\"07:15\" ESC");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmCancel);
  TProbeRecord record = ZeroRecord<TProbeRecord>();
  ASSERT_TRUE(d.Dialog->GetRecord(record));
  EXPECT_EQ(record.From.Get(), "07:15");
  // A record of another size is refused.
  struct Other {
    uint8_t Bytes[10];
  } other{};
  EXPECT_FALSE(d.Dialog->GetRecord(other));
}

TEST_F(UiTest, ExecuteDialogTakesTheDataBackOnlyWhenNotCancelled) {
  for (const char* keys : {"\"07:15\" ESC", "\"07:15\" ENTER"}) {
    ProbeDialog d = MakeProbeDialog();
    std::string data = kStartBytes;
    Keys(keys);
    const uint16_t command = app_->ExecuteDialog(
        std::move(d.Dialog),
        std::span<uint8_t>(reinterpret_cast<uint8_t*>(data.data()),
                           data.size()));
    EXPECT_EQ(RecordOf(data).From.Get(),
              command == cmCancel ? "08:00" : "07:15")
        << keys;
  }
}

struct EditCase {
  const char* Name;
  int MaxLen;
  std::string Start;
  const char* Keys;
  std::string Expected;
};

class InputLineEditing : public UiTest,
                         public ::testing::WithParamInterface<EditCase> {};

TEST_P(InputLineEditing, GivesTheText) {
  const EditCase& c = GetParam();
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 70, 12), "Eingabe");
  auto* line = dialog->Insert(
      std::make_unique<TInputLine>(TRect(2, 2, 14, 3), c.MaxLen));
  dialog->Insert(
      std::make_unique<TButton>(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
  dialog->SelectNext(false);
  std::string data(static_cast<std::size_t>(c.MaxLen) + 1, '\0');
  data[0] = static_cast<char>(c.Start.size());
  data.replace(1, c.Start.size(), c.Start);
  line->SetData(std::span<const uint8_t>(
      reinterpret_cast<const uint8_t*>(data.data()), data.size()));
  Keys(std::string(c.Keys) + " ENTER");
  EXPECT_EQ(app_->ExecView(*dialog), cmOK);
  EXPECT_EQ(line->Data, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputLineEditing,
    ::testing::Values(
        EditCase{"NoMoreThanMaxLen", 8, "", "\"abcdefghij\"", "abcdefgh"},
        EditCase{"TypingReplacesTheSelectedText", 20, "Hallo", "\"X\"", "X"},
        EditCase{"EndAppends", 20, "Hallo", "END \"!\"", "Hallo!"},
        EditCase{"HomeDel", 20, "Hallo", "HOME DEL \"J\"", "Jallo"},
        EditCase{"Backspace", 20, "Hallo", "END BS BS", "Hal"},
        EditCase{"LeftInserts", 20, "Hallo", "END LEFT LEFT \"-\"", "Hal-lo"},
        EditCase{"InsOverwrites", 20, "Hallo", "HOME INS \"XY\"", "XYllo"},
        EditCase{"CtrlYEmpties", 20, "Hallo", "CTRL-Y \"neu\"", "neu"},
        EditCase{"ShiftSelects", 20, "Hallo",
                 "HOME SHIFT-RIGHT SHIFT-RIGHT DEL", "llo"},
        EditCase{"Umlauts", 20, "", "\"Grüße\"", "Grüße"_cp},
        EditCase{"FullLineRefuses", 8, "12345678", "END \"9\"", "12345678"},
        EditCase{"LongTextScrolls", 30, "",
                 "\"abcdefghijklmnopqrstuvwxyz\" HOME "
                 "DEL",
                 "bcdefghijklmnopqrstuvwxyz"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UiTest, InputLineScrollsAndShowsArrows) {
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 70, 12), "Eingabe");
  dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 12, 3), 30));
  dialog->SelectNext(false);
  Keys("\"abcdefghijkl\" CTRL-PRTSC HOME CTRL-PRTSC ESC");
  app_->ExecView(*dialog);
  // Screen row 8, the line from column 13: the left arrow, the last seven
  // characters and the cursor's cell; then from the start with the right
  // arrow.
  EXPECT_EQ(ShotText(0, 12, 8, 10),
            "\x11"
            "fghijkl  ");
  EXPECT_EQ(ShotText(1, 12, 8, 10), " abcdefgh\x10");
  EXPECT_EQ(ShotCell(1, 12, 8).Attribute, 0x1F);
  EXPECT_EQ(ShotCell(1, 21, 8).Attribute, 0x1A);
}

TEST_F(UiTest, LabelHotKeyFocusesItsLineAndLightsUp) {
  ProbeDialog d = MakeProbeDialog();
  // Screen row of the name line: dialog row 4 + 2 + 1.
  Keys(
      "CTRL-PRTSC ALT-N CTRL-PRTSC \"x\" TAB TAB \"n\" TAB \"n\" \"y\" "
      "ENTER");
  EXPECT_EQ(app_->ExecView(*d.Dialog), cmOK);
  EXPECT_EQ(ShotCell(0, 12, 7), (Cell{'N', 0x7E}));  // the hot key
  EXPECT_EQ(ShotCell(0, 13, 7), (Cell{'a', 0x70}));  // "Name:" normal
  EXPECT_EQ(ShotCell(1, 13, 7), (Cell{'a', 0x7F}));  // lit: its line focused
  // In the focused radio buttons a plain "n" is their own hot key, NET;
  // from the button it goes to the first view that has it: the label,
  // whose line then takes "y" in place of its selected text.
  EXPECT_EQ(d.Kind->Value, 2);
  EXPECT_EQ(d.Name->Data, "y");
}

struct WrapCase {
  const char* Name;
  std::string Text;
  int Width;
  std::vector<std::pair<std::string, bool>> Lines;
};

class StaticTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(StaticTextWrap, BreaksAndCentres) {
  const WrapCase& c = GetParam();
  std::vector<std::pair<std::string, bool>> lines;
  for (const TWrappedLine& line : WrapStaticText(c.Text, c.Width))
    lines.emplace_back(line.Text, line.Centred);
  EXPECT_EQ(lines, c.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StaticTextWrap,
    ::testing::Values(
        WrapCase{"CentredLines",
                 "\x03Speicher voll !!\r\x03Sie müßen ein paar Fenster "
                 "schließen."_cp,
                 40,
                 {{"Speicher voll !!", true},
                  {"Sie müßen ein paar Fenster schließen."_cp, true}}},
        WrapCase{
            "WrapsAtBlanks",
            "Ein langer Text der umbricht",
            10,
            {{"Ein langer", false}, {"Text der", false}, {"umbricht", false}}},
        WrapCase{"CrLfAndCrBreak",
                 "A\r\nB\rC",
                 10,
                 {{"A", false}, {"B", false}, {"C", false}}},
        WrapCase{
            "CentringLastsToTheBreak",
            "\x03zentriert und lang genug\rlinks",
            14,
            {{"zentriert und", true}, {"lang genug", true}, {"links", false}}},
        WrapCase{"WordLongerThanTheLine",
                 "abcdefghijkl x",
                 5,
                 {{"abcde", false}, {"fghij", false}, {"kl x", false}}},
        WrapCase{"EmptyLinesStay",
                 "a\r\rb",
                 5,
                 {{"a", false}, {"", false}, {"b", false}}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(UiTest, StaticTextDrawsCentredLines) {
  auto dialog = std::make_unique<TDialog>(TRect(20, 5, 60, 12), "Info");
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(2, 2, 38, 4), "\x03TORVEL 1.00\rAktueller Port: 001"));
  Keys("CTRL-PRTSC ESC");
  app_->ExecView(*dialog);
  EXPECT_EQ(ShotText(0, 22, 8, 36),
            std::string(12, ' ') + "TORVEL 1.00" + std::string(13, ' '));
  EXPECT_EQ(ShotText(0, 22, 9, 36),
            "Aktueller Port: 001" + std::string(17, ' '));
}

TEST_F(UiTest, CheckBoxesShowTheirBitsAndSpaceToggles) {
  auto dialog =
      std::make_unique<TDialog>(TRect(1, 1, 78, 23), "Schalter & Optionen:");
  dialog->Palette = wpCyanWindow;
  std::vector<std::string> names;
  for (int i = 0; i < 15; ++i)
    names.push_back("Schalter " + std::to_string(i));
  auto* boxes =
      dialog->Insert(std::make_unique<TCheckBoxes>(TRect(2, 2, 39, 17), names));
  dialog->SelectNext(false);
  const uint8_t word[2] = {0x00, 0x02};  // 512: only bit 9
  boxes->SetData(word);
  Keys("CTRL-PRTSC SPACE DOWN DOWN SPACE ESC");
  app_->ExecView(*dialog);
  // Rows of the boxes: dialog row 2 + 1 on the desktop + 1 on the screen.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(ShotText(0, 3, 4 + i, 5), i == 9 ? " [X] " : " [ ] ") << i;
  EXPECT_EQ(ShotCell(0, 3, 4).Attribute, 0x7F);  // focused, cyan dialog
  EXPECT_EQ(ShotCell(0, 3, 5).Attribute, 0x70);
  EXPECT_EQ(boxes->Value, (1u << 9) | 1u | (1u << 2));
}

TEST_F(UiTest, RadioButtonsMoveTheirValueAndTakeHotKeys) {
  auto dialog = std::make_unique<TDialog>(TRect(5, 2, 75, 20), "Typ");
  std::vector<std::string> names{
      "~N~ET410", "~T~ORVEL", "~Z~CONNECT", "~J~anus+", "~F~IDO", "~A~", "~B~"};
  // Seven buttons in three rows: three columns.
  auto* radio = dialog->Insert(
      std::make_unique<TRadioButtons>(TRect(2, 2, 60, 5), names));
  dialog->SelectNext(false);
  const uint8_t word[2] = {0x02, 0x00};
  radio->SetData(word);
  Keys("CTRL-PRTSC DOWN CTRL-PRTSC ALT-F ESC");
  app_->ExecView(*dialog);
  // Columns: 0, then behind "ZCONNECT" (8) + 6 = 14, then behind
  // "Janus+" 14 + 6 + 6 = 26.
  // The group starts at screen column 7, row 5.
  EXPECT_EQ(ShotText(0, 7, 5, 12), " ( ) NET410 ");
  EXPECT_EQ(ShotText(0, 7, 7, 14), " (\x07) ZCONNECT ");
  EXPECT_EQ(ShotText(0, 21, 5, 11), " ( ) Janus+");
  EXPECT_EQ(ShotText(0, 21, 7, 6), " ( ) A");
  EXPECT_EQ(ShotText(0, 33, 5, 6), " ( ) B");
  EXPECT_EQ(ShotText(1, 21, 5, 11), " (\x07) Janus+");
  EXPECT_EQ(radio->Value, 4);
  uint8_t out[2] = {0, 0};
  radio->GetData(out);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[1], 0);
}

// Accepts only the text "ok" and counts its error messages.
class OkValidator : public TValidator {
 public:
  explicit OkValidator(int& errors) : errors_(errors) {}
  bool IsValid(const std::string& text) override { return text == "ok"; }
  void Error() override { ++errors_; }

 private:
  int& errors_;
};

TEST_F(UiTest, AnInvalidLineKeepsTheDialogOpenButNotOnCancel) {
  int errors = 0;
  {
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 60, 12), "Zahl");
    auto* other =
        dialog->Insert(std::make_unique<TInputLine>(TRect(2, 1, 12, 2), 10));
    auto* line =
        dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 12, 3), 10));
    line->SetValidator(std::make_unique<OkValidator>(errors));
    dialog->Insert(
        std::make_unique<TButton>(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
    dialog->SelectNext(false);
    (void)other;
    // OK with "no": refused, the line gets the focus; then "ok" is valid.
    Keys("TAB \"no\" TAB ENTER CTRL-Y \"ok\" ENTER");
    EXPECT_EQ(app_->ExecView(*dialog), cmOK);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(line->Data, "ok");
  }
  {
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 60, 12), "Zahl");
    auto* line =
        dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 12, 3), 10));
    line->SetValidator(std::make_unique<OkValidator>(errors));
    dialog->SelectNext(false);
    Keys("\"no\" ESC");
    EXPECT_EQ(app_->ExecView(*dialog), cmCancel);
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(UiTest, MaskedLineShowsStars) {
  auto dialog = std::make_unique<TDialog>(TRect(10, 5, 60, 12), "Passwort");
  auto* line =
      dialog->Insert(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 30));
  line->Masked = true;
  dialog->SelectNext(false);
  Keys("\"geheim\" CTRL-PRTSC ESC");
  app_->ExecView(*dialog);
  EXPECT_EQ(ShotText(0, 12, 8, 10), " ******   ");
  EXPECT_EQ(line->Data, "geheim");
}

}  // namespace
}  // namespace torvel::testing
