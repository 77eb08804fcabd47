/*
 * Compares record keys as unsigned bytes and scans a sorted list for the first greater key.
 */
#include "base/sorted_records.h"

#include <algorithm>

namespace torvel {

int CompareSortKeys(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed; without the cast 0x84 would sort before 'A'.
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (x != y)
      return x < y ? -1 : 1;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t SortedInsertPosition(const std::vector<std::string>& keys,
                                 std::string_view key) {
  // For A, B, B, C a new B gives 3.
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (CompareSortKeys(keys[i], key) > 0)
      return i;
  return keys.size();
}

}  // namespace torvel
