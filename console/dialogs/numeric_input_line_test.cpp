// The numeric input line: its conversions, its key filter and its range
// test in a dialog.
#include "console/dialogs/numeric_input_line.h"

#include <gtest/gtest.h>

#include <climits>

#include "console/dialogs/dialog_test_fixture.h"

namespace torvel::testing {
namespace {

TEST(FormatHexValue, Table) {
  const struct {
    int32_t Value;
    const char* Text;
  } cases[] = {{0, "$0"},
               {255, "$FF"},
               {10, "$A"},
               {-31, "-$1F"},
               {INT32_MAX, "$7FFFFFFF"},
               {INT32_MIN, "-$80000000"}};
  for (const auto& c : cases)
    EXPECT_EQ(FormatHexValue(c.Value), c.Text) << c.Value;
}

TEST(HexDigits, Table) {
  EXPECT_EQ(ByteToHex(0x0A), "0A");
  EXPECT_EQ(WordToHex(0xBEEF), "BEEF");
  EXPECT_EQ(LongToHex(0x00C0FFEE), "00C0FFEE");
}

TEST(ParseNumericText, Table) {
  const struct {
    const char* Text;
    std::optional<int32_t> Value;
  } cases[] = {{"12", 12},
               {"0012", 12},
               {"-7", -7},
               {"+7", 7},
               {"$1F", 31},
               {"-$1F", -31},
               {"$FFFFFFFF", -1},
               {"2147483647", INT32_MAX},
               {"-2147483648", INT32_MIN},
               {"2147483648", std::nullopt},
               {"$", std::nullopt},
               {"", std::nullopt},
               {"-", std::nullopt},
               {"12a", std::nullopt},
               {" 12", std::nullopt},
               {"$123456789", std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(ParseNumericText(c.Text), c.Value) << c.Text;
}

class NumericLine : public DialogTest {
 protected:
  // A dialog with the line (labelled "~M~ax. Wert:") and an OK button.
  uint16_t Run(int32_t min, int32_t max, uint16_t flags, std::string_view keys,
               int32_t* value = nullptr) {
    auto dialog = std::make_unique<TDialog>(TRect(10, 5, 60, 15), "Zahl");
    line_ = dialog->Insert(std::make_unique<TNumericInputLine>(
        TRect(15, 2, 30, 3), 12, min, max, flags));
    dialog->Insert(
        std::make_unique<TLabel>(TRect(2, 2, 14, 3), "~M~ax. Wert:", line_));
    other_ =
        dialog->Insert(std::make_unique<TInputLine>(TRect(15, 4, 30, 5), 10));
    dialog->Insert(
        std::make_unique<TButton>(TRect(2, 6, 12, 8), "~O~K", cmOK, bfDefault));
    dialog->SelectNext(false);
    if (value) {
      int32_t start = *value;
      line_->SetData(std::span<const uint8_t>(
          reinterpret_cast<const uint8_t*>(&start), 4));
    }
    Keys(keys);
    dialog_ = std::move(dialog);
    const uint16_t command = app_->ExecView(*dialog_);
    if (value)
      line_->GetData(std::span<uint8_t>(reinterpret_cast<uint8_t*>(value), 4));
    return command;
  }

  std::unique_ptr<TDialog> dialog_;
  TNumericInputLine* line_ = nullptr;
  TInputLine* other_ = nullptr;
};

struct FilterCase {
  const char* Name;
  int32_t Min;
  uint16_t Flags;
  const char* Keys;
  const char* Text;
};

class NumericFilter : public NumericLine,
                      public ::testing::WithParamInterface<FilterCase> {};

TEST_P(NumericFilter, KeepsOnlyTheCharactersOfANumber) {
  const FilterCase& c = GetParam();
  Run(c.Min, 1000000, c.Flags, std::string(c.Keys) + " ESC");
  EXPECT_EQ(line_->Data, c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumericFilter,
    ::testing::Values(
        FilterCase{"Digits", 0, 0, "\"123\"", "123"},
        FilterCase{"LettersAndBlanksDropped", 0, 0, "\"1 x2\"", "12"},
        FilterCase{"MinusFirstWithNegativeMin", -5, 0, "\"-3\"", "-3"},
        FilterCase{"MinusAfterADigit", -5, 0, "\"3-\"", "3"},
        FilterCase{"MinusWithMinZero", 0, 0, "\"-3\"", "3"},
        FilterCase{"DollarWithoutHex", 0, 0, "\"$1\"", "1"},
        FilterCase{"HexLowerCaseUpperCased", 0, nfHexAllowed, "\"$af\"", "$AF"},
        FilterCase{"HexLetterBeforeDollar", 0, nfHexAllowed, "\"F$1\"", "$1"},
        FilterCase{"BackspacePasses", 0, 0, "\"12\" BACKSPACE", "1"}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(NumericLine, OkOutOfRangeKeepsTheDialogOpen) {
  EXPECT_EQ(Run(1, 10, 0, "\"11\" ENTER CTRL-PRTSC ENTER CTRL-PRTSC ESC"),
            cmCancel);
  ASSERT_EQ(app_->Snapshots.size(), 2u);
  EXPECT_TRUE(Shot(0, "\"Max. Wert:\""));
  EXPECT_TRUE(Shot(0, "Value not within range 1 to 10"));
  EXPECT_EQ(dialog_->Current, line_);
}

TEST_F(NumericLine, AfterTheRangeErrorTheTextIsSelected) {
  int32_t value = 0;
  // The digit typed after the box replaces the whole selected text.
  EXPECT_EQ(Run(1, 10, 0, "\"11\" ENTER ENTER \"5\" ENTER", &value), cmOK);
  EXPECT_EQ(value, 5);
}

TEST_F(NumericLine, OkInRangeEnds) {
  int32_t value = 0;
  EXPECT_EQ(Run(1, 10, 0, "\"7\" ENTER", &value), cmOK);
  EXPECT_EQ(value, 7);
}

TEST_F(NumericLine, TabOutOfANonNumberKeepsTheFocus) {
  Run(0, 100, nfHexAllowed, "\"$\" TAB CTRL-PRTSC ENTER ESC");
  EXPECT_TRUE(Shot(0, "Value not within range 0($0) to 100($64)"));
  EXPECT_EQ(dialog_->Current, line_);
}

TEST_F(NumericLine, TabInRangeMovesOn) {
  Run(0, 100, 0, "\"5\" TAB ESC");
  EXPECT_EQ(dialog_->Current, other_);
  EXPECT_TRUE(app_->Snapshots.empty());
}

TEST_F(NumericLine, EmptyTextCountsAsZeroWithItsFlag) {
  int32_t value = 3;
  EXPECT_EQ(Run(0, 10, nfEmptyIsZero, "DEL ENTER", &value), cmOK);
  EXPECT_EQ(line_->Data, "0");
  EXPECT_EQ(value, 0);
}

TEST_F(NumericLine, SetDataClampsAndShowsHex) {
  int32_t value = 500;
  Run(0, 255, 0, "ESC", &value);
  EXPECT_EQ(line_->Data, "255");
  value = 500;
  Run(0, 255, nfShowHex, "ESC", &value);
  EXPECT_EQ(line_->Data, "$FF");
  EXPECT_TRUE(line_->Flags & nfHexAllowed);
  value = -9;
  Run(0, 255, 0, "ESC", &value);
  EXPECT_EQ(line_->Data, "0");
}

TEST_F(NumericLine, ConstructorStartsWithZeroForEmptyIsZero) {
  TNumericInputLine line(TRect(0, 0, 10, 1), 10, 0, 9, nfEmptyIsZero);
  EXPECT_EQ(line.Data, "0");
  TNumericInputLine plain(TRect(0, 0, 10, 1), 10, 0, 9, 0);
  EXPECT_EQ(plain.Data, "");
  // Without an owner the range text has no name.
  EXPECT_EQ(plain.RangeErrorText(), "\r\nValue not within range 0 to 9");
}

}  // namespace
}  // namespace torvel::testing
