// The order of the sorted record files (users, boards, and the console's
// systems and mailboxes): ascending by the upper-cased key, compared byte
// by byte as unsigned CP437 with a prefix first.  Equal keys may exist; a
// new record goes behind its equals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// <0, 0, >0 as `a` sorts before, with, or after `b` (both upper-cased
// already).
int CompareSortKeys(std::string_view a, std::string_view b);

// The place (0-based) of a new record with the upper-cased key `key` among
// records whose upper-cased keys are `keys`: before the first greater key,
// after all when none is greater.
std::size_t SortedInsertPosition(const std::vector<std::string>& keys,
                                 std::string_view key);

// Inserts `record` into `records` at its place by the upper-cased key that
// `keyOf` gives of a record.
template <typename Record, typename KeyOf>
void InsertSorted(std::vector<Record>& records, const Record& record,
                  KeyOf keyOf) {
  std::vector<std::string> keys;
  keys.reserve(records.size());
  for (const Record& stored : records)
    keys.push_back(keyOf(stored));
  std::size_t place = SortedInsertPosition(keys, keyOf(record));
  records.insert(records.begin() + static_cast<std::ptrdiff_t>(place), record);
}

}  // namespace torvel
