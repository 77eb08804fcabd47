// The names of the entries of an LHA archive, read from its headers
// without unpacking anything, so that a received buffer can be judged
// before a single file of it reaches the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

struct LzhEntry {
  std::string Name;      // as stored, the directory part joined with '/'
  bool HasPath = false;  // a directory part was stored (or a separator)
  bool IsFile = true;    // false for directory and symbolic-link entries
};

// The entries of the archive bytes, in archive order; nullopt when the
// headers are damaged (a header running past the end, an unknown level).
std::optional<std::vector<LzhEntry>> ListLzhEntries(std::string_view bytes);

}  // namespace torvel
