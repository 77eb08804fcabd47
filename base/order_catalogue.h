// The catalogue files of the order system that the sysop keeps: the
// suppliers of ANBIETER.TVL and each supplier's goods groups <code>.WAR.
// The order program reads them, the console's editors write them; both
// find them in the program directory.
#pragma once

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

#pragma pack(pop)

static_assert(IsRecordImage<TSupplierRecord, 76>);
static_assert(offsetof(TSupplierRecord, MailAddress) == 51);
static_assert(offsetof(TSupplierRecord, FileCode) == 72);
static_assert(IsRecordImage<TGoodsGroupRecord, 25>);
static_assert(offsetof(TGoodsGroupRecord, ArticleFileExt) == 21);

inline constexpr std::string_view kSupplierFileName = "ANBIETER.TVL";

// <code>.WAR, <code>.<ext>.
std::string GoodsGroupFileName(const TSupplierRecord& supplier);
std::string ArticleFileName(const TSupplierRecord& supplier,
                            const TGoodsGroupRecord& group);

}  // namespace torvel
