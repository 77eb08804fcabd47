// The files of the order system: the suppliers of ANBIETER.TVL, each
// supplier's goods groups <code>.WAR and article files <code>.<ext>, all
// kept by the sysop's editors, and the order lines BESTELL.<port> that a
// caller's order collects.  All lie in the order program's current
// directory.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/order_catalogue.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One article.  A description line that starts with '#' names, behind
// the '#', a text file with further information.
struct TArticleRecord {
  PascalString<20> Number;                      //   0
  std::array<PascalString<40>, 5> Description;  //  21, 62, 103, 144, 185
  PascalString<10> Price;                       // 226  "," or "." decimals
  PascalString<10> DealerPrice;                 // 237
};

// One line of the order, in the order the caller added them.
struct TOrderLine {
  PascalString<20> ArticleNumber;  //  0
  PascalString<40> Description;    // 21  the article's first line
  U16 Quantity;                    // 62
  Real6 UnitPrice;                 // 64  DM of one piece
};

#pragma pack(pop)

static_assert(IsRecordImage<TArticleRecord, 248>);
static_assert(offsetof(TArticleRecord, Description) == 21);
static_assert(offsetof(TArticleRecord, Price) == 226);
static_assert(offsetof(TArticleRecord, DealerPrice) == 237);
static_assert(IsRecordImage<TOrderLine, 70>);
static_assert(offsetof(TOrderLine, Description) == 21);
static_assert(offsetof(TOrderLine, Quantity) == 62);
static_assert(offsetof(TOrderLine, UnitPrice) == 64);

// BESTELL.<port>.
std::string OrderLineFileName(std::string_view port);

}  // namespace torvel
