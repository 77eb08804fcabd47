// KOLBURT: the TOP lists the statistics module shows to callers (the 100
// users with the most uploaded and downloaded bytes, the 100 most
// downloaded files of the boards open to a level, the 10 most used
// external programs), and the upload marker CHECK.<port> with which the
// poll's upload batch says whether the server buffer went out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/port_settings.h"
#include "platform/text/record_fields.h"

namespace torvel {

// One slot of the value table: a name and a signed 32-bit key.
struct TTopValueSlot {
  std::string Name;
  int32_t Value = 0;
};

// One slot of the file table: a file name, its downloads (compared
// unsigned, 16 bits) and a description line.
struct TTopFileSlot {
  std::string Name;
  uint16_t Count = 0;
  std::string Description;
};

// The tables are numbered 1..101 in the lists; index 0 is slot 1.
inline constexpr std::size_t kTopSlots = 101;

// The exchange sort of the lists (descending; ties as this exact
// procedure leaves them).
void SortValueSlots(std::vector<TTopValueSlot>& slots);
void SortFileSlots(std::vector<TTopFileSlot>& slots);

// One external program of EXTERN.TVL; only its name is read here.
#pragma pack(push, 1)
struct TExternalModuleRecord {
  uint8_t Before[104];
  PascalString<50> Name;  // 104
  uint8_t After[803 - 104 - 51];
};
#pragma pack(pop)
static_assert(IsRecordImage<TExternalModuleRecord, 803>);
static_assert(offsetof(TExternalModuleRecord, Name) == 104);

// Each writes its list anew; the current directory is the program
// directory.
void BuildTopUploaders();
void BuildTopDownloaders();
// TOPDOW.ASC of the boards open to `level`; ends the program (exit code
// 0) when a listed board's directory cannot be entered.
void BuildTopDownloadedFiles(const NodeSettings& node, int level);
void BuildTopExternals(const NodeSettings& node);

// The whole program: the words of the command line after the program.
int RunKolburt(const std::vector<std::string>& arguments);

}  // namespace torvel
