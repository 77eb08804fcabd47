/*
 * Checks the text functions with records built in memory, without files or a session. Expected
 * lines are compared in full, blanks and box characters included, because a shifted column would
 * show on the screen and in the order alike. The order texts come from one sample order whose
 * shipping is the only thing that varies, so a difference in the result is due to the shipping.
 * One further test fixes the byte layout of the order line record.
 */
#include "modules/orders/order_texts.h"

#include <gtest/gtest.h>

#include "platform/text/cp_literal.h"
#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

using testing::RecordFixture;

// Fills a zeroed record, so no leftover bytes can enter a comparison.
TOrderLine Line(std::string_view number, std::string_view text,
                uint16_t quantity, double price) {
  TOrderLine line = ZeroRecord<TOrderLine>();
  line.ArticleNumber = number;
  line.Description = text;
  line.Quantity = quantity;
  line.UnitPrice = price;
  return line;
}

// 1234.5 shows that the width of six is a minimum and longer amounts are not cut. 0.125 is exact
// in binary and must round up to 0.13, not to the even 0.12.
TEST(FormatMoney, PadsToSixWithTwoDecimals) {
  struct Case {
    double Value;
    const char* Text;
  } cases[] = {
      {9.5, "  9.50"},   {1234.5, "1234.50"},         {0.0, "  0.00"},
      {0.125, "  0.13"}, {35.0 / 115 * 15, "  4.57"}, {35.0, " 35.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(FormatMoney(c.Value), c.Text) << c.Value;
}

// 3 * 10.00 + 1 * 5.00 = 35.00, of which 35 / 115 * 15 = 4.565... is tax, shown as 4.57. An empty
// order is worth exactly zero.
TEST(OrderSum, QuantityTimesPriceAndContainedTax) {
  const std::vector<TOrderLine> lines = {Line("A", "x", 3, 10.0),
                                         Line("B", "y", 1, 5.0)};
  EXPECT_DOUBLE_EQ(OrderSum(lines), 35.0);
  EXPECT_EQ(FormatMoney(ContainedTax(OrderSum(lines))), "  4.57");
  EXPECT_EQ(OrderSum({}), 0.0);
}

// A string takes one byte more than its length: the number fills bytes 0 to 20, the description 21
// to 61, the quantity 62 and 63. The last six of the 70 bytes are the price.
TEST(OrderLineRecord, FieldsSitWhereTheFileHasThem) {
  const std::string bytes = RecordFixture(70)
                                .String(0, 20, "4711")
                                .String(21, 40, "Modem 2400")
                                .Integer(62, 2, 3)
                                .Bytes();
  TOrderLine line = RecordFromBytes<TOrderLine>(bytes);
  EXPECT_EQ(line.ArticleNumber.Get(), "4711");
  EXPECT_EQ(line.Description.Get(), "Modem 2400");
  EXPECT_EQ(line.Quantity.Get(), 3);
  line.UnitPrice = 9.95;
  const std::string written = RecordToBytes(line);
  // Setting the price may not touch the 64 bytes before it, including the unused rest of both
  // strings.
  EXPECT_EQ(written.substr(0, 64), bytes.substr(0, 64));
  // Compared with a tolerance because the six-byte price holds fewer digits than a double.
  EXPECT_NEAR(RecordFromBytes<TOrderLine>(written).UnitPrice.Get(), 9.95, 1e-9);
}

// The 19-digit number is cut to 15, the quantity is filled to five on the right, and "  9.50 DM"
// is moved right to fill 13 characters.
TEST(OrderLineText, ColumnsOfTheEditorAndTheOrder) {
  EXPECT_EQ(OrderLineText(Line("1234567890123456789", "Kabel", 12, 9.5)),
            "123456789012345 " + std::string("Kabel") + std::string(35, ' ') +
                "  12     " + "      9.50 DM");
}

// Both ends of the range are here, along with a reason for each refusal: "0" is too small, "-5"
// has a sign, "12345" is too long. A leading blank does no harm.
TEST(ParseOrderQuantity, OnlyOneToNineThousandNineHundredNinetyNine) {
  struct Case {
    const char* Typed;
    std::optional<uint16_t> Quantity;
  } cases[] = {{"1", 1},
               {"9999", 9999},
               {"0", std::nullopt},
               {"-5", std::nullopt},
               {"abc", std::nullopt},
               {"", std::nullopt},
               {" 7", 7},
               {"12345", std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(ParseOrderQuantity(c.Typed), c.Quantity) << c.Typed;
}

// Answers 2 and 5 appear with and without a customer number, so the same answer must give a text
// in one case and nothing in the other. 7 and an empty answer count for nobody.
TEST(ShippingForAnswer, TextsAndWhoMayChooseThem) {
  struct Case {
    const char* Answer;
    bool Customer;
    std::optional<std::string> Shipping;
  } cases[] = {
      {"1", false, "Post Nachname"},    {"3", false, "UPS Nachname"},
      {"2", false, std::nullopt},       {"5", false, std::nullopt},
      {"2", true, "Post Standart"},     {"4", true, "UPS Standard"},
      {"5", true, "Post & Bankeinzug"}, {"6", true, "UPS  & Bankeinzug"},
      {"7", true, std::nullopt},        {"", true, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShippingForAnswer(c.Answer, c.Customer), c.Shipping)
        << c.Answer << " " << c.Customer;
}

TEST(OrderRecipient, OwnNodeOnlyWithoutAnAtSign) {
  EXPECT_EQ(OrderRecipient("VERSAND", "TESTBOX"), "VERSAND@TESTBOX");
  // Twenty characters fill the address field of the record; with the node the recipient grows to
  // 25 and must stay whole.
  EXPECT_EQ(OrderRecipient("A@B.DE", "TESTBOX"), "A@B.DE");
  // The full address, never cut to the record's twenty characters.
  EXPECT_EQ(OrderRecipient("ABCDEFGHIJKLMNOPQRST", "NODE"),
            "ABCDEFGHIJKLMNOPQRST@NODE");
}

// A decimal comma is read like a point while the shown text keeps it. An empty price is a real
// 0.0, which differs from the missing value of an unreadable one.
TEST(ArticlePrice, DealerPriceEmptyPriceAndUnreadablePrice) {
  TArticleRecord article = ZeroRecord<TArticleRecord>();
  article.Price = "12,50";
  article.DealerPrice = "";
  EXPECT_EQ(ArticlePriceText(article, false), "12,50");
  EXPECT_EQ(ArticlePrice(article, false), 12.5);
  EXPECT_EQ(ArticlePriceText(article, true), "0.00");
  EXPECT_EQ(ArticlePrice(article, true), 0.0);
  article.Price = "1.234,50";
  EXPECT_EQ(ArticlePrice(article, false), std::nullopt);
}

// The lines are worth 35.00 in all. The seller stays empty as in an online order, and the bank
// data is filled in for every shipping, so only the shipping text decides whether it appears.
OrderTextInput SampleOrder(std::string shipping) {
  OrderTextInput input;
  input.User.UserName = "ANNA";
  input.User.RealName = "Anna Apfel";
  input.User.BankName = "Sparkasse";
  input.User.AccountNumber = "12345";
  input.User.BankCode = "50010000";
  input.DeliveryAddress = {"Anna Apfel", "Weg 1", "12345 Ort"};
  input.Shipping = std::move(shipping);
  input.Date = "17.05.2024";
  input.Time = "10:00";
  input.Lines = {Line("A1", "Kabel", 3, 10.0), Line("B2", "Stecker", 1, 5.0)};
  return input;
}

// The full text of 33 lines: 27 fixed ones, four for the bank data and two order lines. Order
// lines and heading come from the functions themselves, as the columns of a line have their own
// test above.
TEST(BuildOrderText, DirectDebitCarriesTheBankLines) {
  const std::vector<std::string> text =
      BuildOrderText(SampleOrder("UPS  & Bankeinzug"));
  const std::string rule16(16, '\xCD');
  const std::vector<std::string> expected = {
      text[0],
      "",
      "An:",
      "",
      "",
      "",
      "",
      "",
      "",
      "Bestellung vom : 17.05.2024/10:00",
      rule16,
      "",
      "Auftraggeber   : ANNA (Psydo)",
      rule16 + " Anna Apfel",
      "",
      "Lieferanschrift: Anna Apfel",
      rule16 + " Weg 1",
      "                 12345 Ort",
      "",
      "Versandart     : UPS  & Bankeinzug",
      rule16 + " ",
      "",
      "Bankeinzug     : Bankanschrift: Sparkasse",
      rule16 + " Konto-Nummer : 12345",
      "                 BLZ          : 50010000",
      "",
      OrderTableHeading(),
      std::string(78, '\xC4'),
      OrderLineText(SampleOrder("").Lines[0]),
      OrderLineText(SampleOrder("").Lines[1]),
      std::string(78, '\xC4'),
      std::string(78 - 22, ' ') + "Bestellwert:  35.00 DM",
      std::string(78 - 22, ' ') + "enth. Mwst :   4.57 DM",
  };
  EXPECT_EQ(text, expected);
}

TEST(BuildOrderText, CashOnDeliveryHasNoBankLines) {
  const std::vector<std::string> text =
      BuildOrderText(SampleOrder("UPS Nachname"));
  // The sample user does have bank data, so its absence here comes from the shipping alone.
  for (const std::string& line : text)
    EXPECT_EQ(line.find("Bank"), std::string::npos) << line;
  // 27 fixed lines and two order lines, without the bank block.
  EXPECT_EQ(text.size(), 29u);
}

TEST(BuildCatalogueText, EmptyDescriptionLinesAreLeftOut) {
  TSupplierRecord supplier = ZeroRecord<TSupplierRecord>();
  supplier.Name = "Elektro Meier";
  CatalogueGroup group;
  group.Group.Name = "Kabel";
  TArticleRecord article = ZeroRecord<TArticleRecord>();
  article.Number = "K1";
  article.Description[0] = "Netzkabel";
  article.Description[2] = "2 Meter";
  article.Description[4] = "schwarz";
  article.Price = "4.95";
  article.DealerPrice = "3.50";
  group.Articles = {article};
  const std::vector<std::string> shop =
      BuildCatalogueText(supplier, {group}, false, "17.05.2024", "10:00");
  const std::string rule74(74, '\xC4');
  const std::vector<std::string> expected = {
      "",
      "Katalog des Anbieters: Elektro Meier vom: 17.05.2024/10:00",
      "",
      "\xDA" + rule74 + "\xBF",
      "\xB3 " + std::string("\xB0\xB1\xB2 Kabel \xB2\xB1\xB0") +
          std::string(72 - 13, ' ') + " \xB3",
      "\xC0" + rule74 + "\xD9",
      "",
      "Artikelnummer: K1",
      "Beschreibung : Netzkabel",
      std::string(15, ' ') + "2 Meter",
      std::string(15, ' ') + "schwarz",
      "",
      "Preis........: 4.95 DM",
      rule74,
  };
  EXPECT_EQ(shop, expected);
  const std::vector<std::string> dealer =
      BuildCatalogueText(supplier, {group}, true, "17.05.2024", "10:00");
  // Entry 12 is the price line, the same place as in the shop list above, because the dealer flag
  // changes only label and amount.
  EXPECT_EQ(dealer[12], "Händlerpreis.: 3.50 DM"_cp);
}

// Number and text are filled to 20 and 40 characters. The article has no price, so "0.00 DM"
// stands there with six blanks to make 13.
TEST(ArticleListLine, NumberDescriptionAndPrice) {
  TArticleRecord article = ZeroRecord<TArticleRecord>();
  article.Number = "K1";
  article.Description[0] = "Netzkabel";
  EXPECT_EQ(ArticleListLine(article, false),
            "K1" + std::string(18, ' ') + " \xB3 Netzkabel" +
                std::string(31, ' ') + " \xB3 0.00 DM" + std::string(6, ' '));
}

}  // namespace
}  // namespace torvel
