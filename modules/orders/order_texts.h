// The texts of an order: money in DM, the line of an order as the editor
// and the supplier see it, the order text BST.<port> that goes to the
// supplier, the article list and the catalogue.  Pure functions of their
// inputs, so that the order screens and the files say the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/user_file.h"
#include "modules/orders/order_records.h"

namespace torvel {

// `FormatMoney`: the value with two decimals, padded to at least six
// characters (9.5 -> "  9.50", 1234.5 -> "1234.50").
std::string FormatMoney(double value);

// The value of the order: the sum of quantity times unit price, and the
// 15 percent value added tax it contains.
double OrderSum(const std::vector<TOrderLine>& lines);
double ContainedTax(double sum);

// Article number, description, quantity and unit price on one line.
std::string OrderLineText(const TOrderLine& line);

// The price text an article is shown and ordered with: the dealer price
// when dealer prices apply, "0.00" for an empty one.
std::string ArticlePriceText(const TArticleRecord& article, bool dealer);
// That price as a number; empty when the text is no number (a sysop's
// "1.234,50"), so that no article is ordered at a price nobody meant.
std::optional<double> ArticlePrice(const TArticleRecord& article, bool dealer);

// The quantity a caller typed: 1 to 9999 in digits, else nothing.
std::optional<uint16_t> ParseOrderQuantity(std::string_view typed);

// The shipping text stored for a caller's answer; nothing for an answer
// that does not count (2, 4, 5 and 6 count only with a customer number).
std::optional<std::string> ShippingForAnswer(std::string_view answer,
                                             bool hasCustomerNumber);
bool ShippingIsDirectDebit(std::string_view shipping);

// Where an order goes: the supplier's address, with "@" and the own node
// behind it when it has no '@'.
std::string OrderRecipient(std::string_view mailAddress,
                           std::string_view ownNode);

// Everything the order text is made of.
struct OrderTextInput {
  TUserRecord User = ZeroRecord<TUserRecord>();
  std::vector<std::string> DeliveryAddress{"", "", ""};
  std::string Shipping;
  // The seller's name and two address lines (offline only; else empty).
  std::vector<std::string> Seller{"", "", ""};
  std::string Date;  // DD.MM.YYYY
  std::string Time;  // HH:MM
  std::vector<TOrderLine> Lines;
};

// The lines of BST.<port>.
std::vector<std::string> BuildOrderText(const OrderTextInput& input);

// The heading of the order table, as on the editor screen.
std::string OrderTableHeading();

// A line of ART.<port>: number, first description line and price.
std::string ArticleListLine(const TArticleRecord& article, bool dealer);

// One goods group of the catalogue and its articles.
struct CatalogueGroup {
  TGoodsGroupRecord Group = ZeroRecord<TGoodsGroupRecord>();
  std::vector<TArticleRecord> Articles;
};

// The catalogue after the advertisement text: the title and every group
// with its articles.
std::vector<std::string> BuildCatalogueText(
    const TSupplierRecord& supplier, const std::vector<CatalogueGroup>& groups,
    bool dealer, std::string_view date, std::string_view time);

}  // namespace torvel
