#include "base/order_catalogue.h"

namespace torvel {

std::string GoodsGroupFileName(const TSupplierRecord& supplier) {
  return supplier.FileCode.Get() + ".WAR";
}

std::string ArticleFileName(const TSupplierRecord& supplier,
                            const TGoodsGroupRecord& group) {
  return supplier.FileCode.Get() + "." + group.ArticleFileExt.Get();
}

}  // namespace torvel
