/*
 * Loads the whole system file into memory and looks systems up by name; a missing file is allowed,
 * a damaged one ends in a run-time error.
 */
#include "base/system_file.h"

#include "platform/dos/record_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

std::vector<TSystemRecord> ReadSystemRecords(std::string_view dosPath) {
  auto records = ReadAllRecords<TSystemRecord>(dosPath);
  if (!records) {
    // Tested first, so that a missing file does not raise like the other read errors.
    if (records.Error() == kFileNotFound)
      return {};
    RaiseRunTimeError(records.Error(), Cp437ToUtf8(dosPath) + ": cannot read");
  }
  // Stray bytes reject the whole file, even when full records come before them.
  if (records->StrayBytes != 0)
    RaiseRunTimeError(kDiskReadError,
                      Cp437ToUtf8(dosPath) + ": ends inside a record");
  return std::move(records->Records);
}

std::optional<TSystemRecord> FindSystemRecord(
    const std::vector<TSystemRecord>& systems, std::string_view name) {
  for (const TSystemRecord& system : systems)
    if (system.Name == name)
      return system;
  return std::nullopt;
}

}  // namespace torvel
