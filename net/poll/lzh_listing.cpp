#include "net/poll/lzh_listing.h"

#include <cstdint>

namespace torvel {

namespace {

uint32_t ReadLe(std::string_view bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i)
    value = (value << 8) |
            static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Level 1 and 2 headers carry the name and the directory in a chain of
// extended headers: a size, then per header its type (01h the file name,
// 02h the directory with FFh between its parts), its data and the size of
// the next one; a size of 0 ends the chain.  `sizeAt` is where the first
// size lies; `end` is where the chain must stay inside.  The bytes the
// chain takes after the first size field.
std::optional<std::size_t> ReadExtendedHeaders(std::string_view bytes,
                                               std::size_t sizeAt,
                                               std::size_t end,
                                               std::string& name,
                                               std::string& directory) {
  if (sizeAt + 2 > end)
    return std::nullopt;
  std::size_t size = ReadLe(bytes, sizeAt, 2);
  std::size_t at = sizeAt + 2;
  while (size != 0) {
    if (size < 3 || at + size > end)
      return std::nullopt;
    auto type = static_cast<uint8_t>(bytes[at]);
    std::string_view data = bytes.substr(at + 1, size - 3);
    if (type == 0x01)
      name = std::string(data);
    if (type == 0x02)
      directory = std::string(data);
    size = ReadLe(bytes, at + size - 2, 2);
    at += data.size() + 3;
  }
  return at - (sizeAt + 2);
}

// Directories are stored with FFh (level 1 and 2) or '\' (level 0)
// between their parts; both read as '/'.
std::string WithSlashes(std::string text) {
  for (char& c : text)
    if (static_cast<uint8_t>(c) == 0xFF || c == '\\')
      c = '/';
  return text;
}

LzhEntry MakeEntry(std::string_view method, const std::string& storedName,
                   const std::string& storedDirectory) {
  LzhEntry entry;
  std::string name = WithSlashes(storedName);
  std::string directory = WithSlashes(storedDirectory);
  while (directory.ends_with('/'))
    directory.pop_back();
  entry.HasPath =
      !storedDirectory.empty() || name.find('/') != std::string::npos;
  entry.Name = directory.empty() ? name : directory + "/" + name;
  entry.IsFile = method != "-lhd-";
  return entry;
}

}  // namespace

std::optional<std::vector<LzhEntry>> ListLzhEntries(std::string_view bytes) {
  std::vector<LzhEntry> entries;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // A zero byte where the next header would start ends the archive.
    if (bytes[at] == 0)
      return entries;
    if (at + 22 > bytes.size())
      return std::nullopt;
    std::string_view method = bytes.substr(at + 2, 5);
    if (method.size() != 5 || method[0] != '-' || method[4] != '-')
      return std::nullopt;
    uint32_t packed = ReadLe(bytes, at + 7, 4);
    int level = static_cast<uint8_t>(bytes[at + 20]);
    std::string name;
    std::string directory;
    std::size_t next = 0;
    if (level == 0 || level == 1) {
      std::size_t headerSize = static_cast<uint8_t>(bytes[at]) + 2u;
      std::size_t nameLength = static_cast<uint8_t>(bytes[at + 21]);
      if (at + 22 + nameLength > bytes.size() ||
          at + headerSize > bytes.size() || 22 + nameLength > headerSize)
        return std::nullopt;
      name = std::string(bytes.substr(at + 22, nameLength));
      next = at + headerSize;
      if (level == 1) {
        // The packed size of level 1 counts the extended headers too.
        auto extended =
            ReadExtendedHeaders(bytes, next - 2, bytes.size(), name, directory);
        if (!extended || *extended > packed)
          return std::nullopt;
        next += *extended;
        packed -= static_cast<uint32_t>(*extended);
      }
    } else if (level == 2) {
      std::size_t headerSize = ReadLe(bytes, at, 2);
      if (headerSize < 26 || at + headerSize > bytes.size())
        return std::nullopt;
      if (!ReadExtendedHeaders(bytes, at + 24, at + headerSize, name,
                               directory))
        return std::nullopt;
      next = at + headerSize;
    } else {
      return std::nullopt;
    }
    if (next + packed > bytes.size())
      return std::nullopt;
    entries.push_back(MakeEntry(method, name, directory));
    at = next + packed;
  }
  return entries;
}

}  // namespace torvel
