/*
 * Turns order records and typed answers into the fixed-width lines and checked values that the
 * order screens and files share. Amounts go through FormatMoney and order lines through
 * OrderLineText, so column widths are decided in one place. BuildOrderText puts these pieces
 * together for the supplier, and BuildCatalogueText does the same for the goods groups. A typed
 * price or quantity that cannot be used comes back as an empty optional, which the caller must
 * check before an order line is made.
 */
#include "modules/orders/order_texts.h"

#include "base/text_routines.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// As wide as an order line: 15 + 1 + 40 + 2 + 5 + 2 + 13 = 78. A changed column in OrderLineText
// needs a changed rule.
const std::string kSingleRule(78, '\xC4');
// Sixteen characters and the blank that follows match the 17 of "Lieferanschrift: ", so continued
// values start in the same column.
const std::string kDoubleRule16(16, '\xCD');

}  // namespace

// The port is the file extension, which keeps the orders of different nodes apart: "001" gives
// BESTELL.001.
std::string OrderLineFileName(std::string_view port) {
  return "BESTELL." + std::string(port);
}

std::string FormatMoney(double value) {
  return RealToText(value, 6, 2);
}

// An order without lines gives 0.0. Nothing is rounded here; that happens only when the sum is
// formatted.
double OrderSum(const std::vector<TOrderLine>& lines) {
  double sum = 0.0;
  for (const TOrderLine& line : lines)
    sum += static_cast<double>(line.Quantity.Get()) * line.UnitPrice.Get();
  return sum;
}

// The sum already includes the tax and so stands for 115 percent: 35.00 contains 35 / 115 * 15 =
// 4.57, not 15 percent of 35.
double ContainedTax(double sum) {
  return sum / 115.0 * 15.0;
}

// The article number is cut to 15 characters although the record holds 20, which keeps the later
// columns in place. The price is right-aligned, so the decimal points stand below each other.
std::string OrderLineText(const TOrderLine& line) {
  return PadRight(line.ArticleNumber.Get(), 15) + " " +
         PadRight(line.Description.Get(), 40) + "  " +
         PadRight(LongintToText(line.Quantity.Get()), 5) + "  " +
         PadLeft(FormatMoney(line.UnitPrice.Get()) + " DM", 13);
}

// An empty dealer price does not fall back to the normal one; it becomes "0.00".
std::string ArticlePriceText(const TArticleRecord& article, bool dealer) {
  std::string price = dealer ? article.DealerPrice.Get() : article.Price.Get();
  return price.empty() ? "0.00" : price;
}

std::optional<double> ArticlePrice(const TArticleRecord& article, bool dealer) {
  const double value = TextToReal(ArticlePriceText(article, dealer));
  // The status belongs to the latest conversion, so it must be asked before another one runs. Zero
  // passes, a negative price does not.
  if (ConversionStatus() != 0 || value < 0.0)
    return std::nullopt;
  return value;
}

std::optional<uint16_t> ParseOrderQuantity(std::string_view typed) {
  const std::string text = Trim(typed);
  // At most four digits after trimming keep the value within 9999, so it fits the 16-bit quantity.
  // A sign fails the digit check, and "00001" is refused for its length.
  if (text.empty() || text.size() > 4 || !IsAllDigits(text))
    return std::nullopt;
  const int value = TextToInteger(text);
  // After the digit check only zero, typed as "0" up to "0000", can still fail here.
  if (value < 1)
    return std::nullopt;
  return static_cast<uint16_t>(value);
}

std::optional<std::string> ShippingForAnswer(std::string_view answer,
                                             bool hasCustomerNumber) {
  if (answer == "1")
    return std::string("Post Nachname");
  if (answer == "3")
    return std::string("UPS Nachname");
  // The answers above are open to everyone, those below need a customer number. An answer moved
  // across this line changes who may choose it.
  if (!hasCustomerNumber)
    return std::nullopt;
  if (answer == "2")
    return std::string("Post Standart");
  if (answer == "4")
    return std::string("UPS Standard");
  if (answer == "5")
    return std::string("Post & Bankeinzug");
  if (answer == "6")
    return std::string("UPS  & Bankeinzug");
  return std::nullopt;
}

// The shipping text itself is the mark of direct debit. Both bank texts of ShippingForAnswer must
// keep this word, or BuildOrderText leaves out the bank lines.
bool ShippingIsDirectDebit(std::string_view shipping) {
  return shipping.find("Bankeinzug") != std::string_view::npos;
}

std::string OrderRecipient(std::string_view mailAddress,
                           std::string_view ownNode) {
  std::string recipient(mailAddress);
  // Any '@' makes the address complete, wherever it stands. "VERSAND" with node "TESTBOX" becomes
  // "VERSAND@TESTBOX".
  if (recipient.find('@') == std::string::npos)
    recipient += "@" + std::string(ownNode);
  return recipient;
}

std::string OrderTableHeading() {
  return "Art.-Nr.        Bezeichnung:                            Menge:   "
         "Einzelpreis:";
}

// Gives 27 fixed lines plus one for each order line, and four more for direct debit. Seller and
// DeliveryAddress are read by index and must hold three entries each.
std::vector<std::string> BuildOrderText(const OrderTextInput& input) {
  const TUserRecord& user = input.User;
  std::vector<std::string> text;
  text.push_back("TORVEL-Bestellsystem: Bestellung"_cp);
  text.push_back("");
  text.push_back("An:");
  // The seller lines are written even when empty, so the layout below does not shift between
  // online and offline orders.
  text.push_back(input.Seller[0]);
  text.push_back(input.Seller[1]);
  text.push_back("");
  text.push_back(input.Seller[2]);
  text.push_back("");
  text.push_back("");
  text.push_back("Bestellung vom : " + input.Date + "/" + input.Time);
  text.push_back(kDoubleRule16);
  text.push_back("");
  text.push_back("Auftraggeber   : " + user.UserName.Get() + " (Psydo)");
  text.push_back(kDoubleRule16 + " " + user.RealName.Get());
  text.push_back("");
  text.push_back("Lieferanschrift: " + input.DeliveryAddress[0]);
  text.push_back(kDoubleRule16 + " " + input.DeliveryAddress[1]);
  text.push_back(std::string(17, ' ') + input.DeliveryAddress[2]);
  text.push_back("");
  text.push_back("Versandart     : " + input.Shipping);
  text.push_back(kDoubleRule16 + " ");
  if (ShippingIsDirectDebit(input.Shipping)) {
    text.push_back("");
    text.push_back("Bankeinzug     : Bankanschrift: " + user.BankName.Get());
    text.push_back(kDoubleRule16 +
                   " Konto-Nummer : " + user.AccountNumber.Get());
    text.push_back("                 BLZ          : " + user.BankCode.Get());
  }
  text.push_back("");
  text.push_back(OrderTableHeading());
  text.push_back(kSingleRule);
  for (const TOrderLine& line : input.Lines)
    text.push_back(OrderLineText(line));
  text.push_back(kSingleRule);
  const double sum = OrderSum(input.Lines);
  // Both labels are 13 characters long, so the amounts stand below each other and end at the right
  // edge of the table.
  text.push_back(PadLeft("Bestellwert: " + FormatMoney(sum) + " DM", 78));
  text.push_back(
      PadLeft("enth. Mwst : " + FormatMoney(ContainedTax(sum)) + " DM", 78));
  return text;
}

// The columns take 20 + 3 + 40 + 3 + 13 = 79 characters. An empty price shows as 0.00 here, unlike
// in the catalogue.
std::string ArticleListLine(const TArticleRecord& article, bool dealer) {
  return PadRight(article.Number.Get(), 20) + " \xB3 " +
         PadRight(article.Description[0].Get(), 40) + " \xB3 " +
         PadRight(ArticlePriceText(article, dealer) + " DM", 13);
}

// A group without articles still gets its title box.
std::vector<std::string> BuildCatalogueText(
    const TSupplierRecord& supplier, const std::vector<CatalogueGroup>& groups,
    bool dealer, std::string_view date, std::string_view time) {
  std::vector<std::string> text;
  text.push_back("");
  text.push_back("Katalog des Anbieters: " + supplier.Name.Get() +
                 " vom: " + std::string(date) + "/" + std::string(time));
  text.push_back("");
  // The box is 76 wide: 74 between the corners, or 72 for the title with a border and a blank on
  // each side.
  const std::string rule74(74, '\xC4');
  for (const CatalogueGroup& group : groups) {
    text.push_back("\xDA" + rule74 + "\xBF");
    text.push_back(
        "\xB3 " +
        PadRight("\xB0\xB1\xB2 " + group.Group.Name.Get() + " \xB2\xB1\xB0",
                 72) +
        " \xB3");
    text.push_back("\xC0" + rule74 + "\xD9");
    text.push_back("");
    for (const TArticleRecord& article : group.Articles) {
      text.push_back("Artikelnummer: " + article.Number.Get());
      text.push_back("Beschreibung : " + article.Description[0].Get());
      // Starts at 1 because the first description line is already written behind its label; the 15
      // blanks are that label's width.
      for (std::size_t i = 1; i < article.Description.size(); ++i)
        if (!article.Description[i].Empty())
          text.push_back(std::string(15, ' ') + article.Description[i].Get());
      text.push_back("");
      // The price as the sysop typed it: an empty one stays empty here.
      const std::string price =
          dealer ? article.DealerPrice.Get() : article.Price.Get();
      text.push_back((dealer ? "Händlerpreis.: "_cp : "Preis........: "_cp) +
                     price + " DM");
      text.push_back(rule74);
    }
  }
  return text;
}

}  // namespace torvel
