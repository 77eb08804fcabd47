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

#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One supplier, in the order the sysop entered them.
struct TSupplierRecord {
  PascalString<50> Name;         //  0  shown in lists and the catalogue
  PascalString<20> MailAddress;  // 51  without '@' the own node is added
  PascalString<3> FileCode;      // 72  stem of <code>.WAR and the articles
};

// One goods group of a supplier.
struct TGoodsGroupRecord {
  PascalString<20> Name;           //  0
  PascalString<3> ArticleFileExt;  // 21  the group's file <code>.<ext>
};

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

static_assert(IsRecordImage<TSupplierRecord, 76>);
static_assert(offsetof(TSupplierRecord, MailAddress) == 51);
static_assert(offsetof(TSupplierRecord, FileCode) == 72);
static_assert(IsRecordImage<TGoodsGroupRecord, 25>);
static_assert(offsetof(TGoodsGroupRecord, ArticleFileExt) == 21);
static_assert(IsRecordImage<TArticleRecord, 248>);
static_assert(offsetof(TArticleRecord, Description) == 21);
static_assert(offsetof(TArticleRecord, Price) == 226);
static_assert(offsetof(TArticleRecord, DealerPrice) == 237);
static_assert(IsRecordImage<TOrderLine, 70>);
static_assert(offsetof(TOrderLine, Description) == 21);
static_assert(offsetof(TOrderLine, Quantity) == 62);
static_assert(offsetof(TOrderLine, UnitPrice) == 64);

inline constexpr std::string_view kSupplierFileName = "ANBIETER.TVL";

// <code>.WAR, <code>.<ext>, BESTELL.<port>.
std::string GoodsGroupFileName(const TSupplierRecord& supplier);
std::string ArticleFileName(const TSupplierRecord& supplier,
                            const TGoodsGroupRecord& group);
std::string OrderLineFileName(std::string_view port);

}  // namespace torvel
