// CONFIG.TVL, the KEY = VALUE settings that have no place in a record, and
// EXT.TVL, the record naming outside programs; both in \TORVEL\PROGRAMM.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/record_fields.h"

namespace torvel {

struct NodeSettings;

#pragma pack(push, 1)

// The one record of EXT.TVL: nine string[50].
struct TExternalsRecord {
  PascalString<50> VirusScanner;       //   0  for uploads
  PascalString<50> SysopShellProgram;  //  51  the sysop's F9 key
  PascalString<50> UserEditor;         // 102
  PascalString<50> Free1;              // 153
  PascalString<50> Free2;              // 204
  PascalString<50> Free3;              // 255
  PascalString<50> Free4;              // 306
  PascalString<50> Free5;              // 357
  PascalString<50> Free6;              // 408  F9 takes its arguments here
};

#pragma pack(pop)

static_assert(IsRecordImage<TExternalsRecord, 459>);
static_assert(offsetof(TExternalsRecord, SysopShellProgram) == 51);
static_assert(offsetof(TExternalsRecord, UserEditor) == 102);
static_assert(offsetof(TExternalsRecord, Free1) == 153);
static_assert(offsetof(TExternalsRecord, Free6) == 408);

// `ConfigKeyOf`: the characters before the first '=' (none without '='),
// trailing blanks removed; leading blanks stay part of the key.
std::string ConfigKeyOf(std::string_view line);

// `ConfigValueOf`: from two places after the first '=' to the end (for a
// line without '=', from its second character), trailing blanks removed.
// A line written without the blank after '=' loses its value's first
// character, as the console has always read it.
std::string ConfigValueOf(std::string_view line);

// The value of `key` among the lines of a CONFIG.TVL: "0" when no line
// sets it, else the value of the last line whose upper-cased key equals
// the upper-cased `key`; lines beginning with ';' are comments.
std::string FindConfigValue(const std::vector<std::string>& lines,
                            std::string_view key);

// `ReadConfigValue`: the value of `key` in the node's CONFIG.TVL
// (<node drive>:\TORVEL\PROGRAMM): "" when the file is missing, else as
// FindConfigValue.
std::string ReadConfigValue(const NodeSettings& node, std::string_view key);

// EXT.TVL at `dosPath`, read and written whole.  Read: empty when the file
// is missing; a file shorter than the record ends with run-time error 100.
std::optional<TExternalsRecord> ReadExternalsRecord(std::string_view dosPath);
// kDosOk or the error; the old file stays whole on an error.
int WriteExternalsRecord(std::string_view dosPath,
                         const TExternalsRecord& record);

}  // namespace torvel
