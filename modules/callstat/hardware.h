// What the system-information screen tells of the machine: computer type
// and maker, network, processor and clock rate, co-processor, BIOS maker
// and date.  On DOS these came from the BIOS ROM, interrupt services and
// processor tests; here they come from what Linux tells every user in
// /sys and /proc.  What it does not tell is shown as unknown, never
// guessed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

// The raw facts, read once; each text trimmed, empty when not known.
struct HardwareFacts {
  std::string ProductName;  // /sys/class/dmi/id
  std::string ProductVersion;
  std::string BoardName;
  std::string SysVendor;
  std::string BoardVendor;
  std::string ChassisVendor;
  std::string BiosVendor;
  std::string BiosDate;         // MM/DD/YYYY (old tables: MM/DD/YY)
  std::string DeviceTreeModel;  // boards without DMI
  bool NetworkUp = false;       // an interface other than lo is up
  // /proc/cpuinfo, its first processor.
  std::string CpuVendor;  // "GenuineIntel", ...
  std::optional<int> CpuFamily;
  std::optional<int> CpuModel;
  std::optional<int> CpuStepping;
  std::string CpuModelName;
  bool FpuPresent = false;
  // The nominal clock rate in kHz; 0 when not known.
  int64_t CpuKiloHertz = 0;
};

class HardwareProbe {
 public:
  virtual ~HardwareProbe() = default;
  virtual HardwareFacts Probe() = 0;
};

// Reads the files below `root` ("/" on a real machine).
class LinuxHardwareProbe : public HardwareProbe {
 public:
  explicit LinuxHardwareProbe(std::filesystem::path root = "/")
      : root_(std::move(root)) {}
  HardwareFacts Probe() override;

 private:
  std::filesystem::path root_;
};

// The display texts of the screen.
std::string DetectMachineModel(const HardwareFacts& facts);
// MM/DD/YY, empty when the date is not valid.
std::string ReadBiosDate(const HardwareFacts& facts);
// DD.MM.YYYY with the real century, empty when the date is not valid.
std::string FormatBiosDate(const HardwareFacts& facts);
std::string DetectBiosVendor(const HardwareFacts& facts);
// 0 no network, else 1.
int DetectNetwork(const HardwareFacts& facts);
// The processor's name, at most `maxLength` characters.
std::string GetCpuName(const HardwareFacts& facts, std::size_t maxLength = 35);
std::string DetectFpu(const HardwareFacts& facts);
// The clock rate in MHz, two decimals, with .98 and .99 rounded up.
double MeasureCpuMhz(const HardwareFacts& facts);

// The name of the processors the classic CPUID table knows (family 4 and
// 5, and the first Pentium Pro models); "unbekannt" for the rest.
std::string IdentifyCpuid(std::string_view vendor, int family, int model,
                          int stepping);

// ASCII letters and ä ö ü (CP437) to capitals.
std::string UpperCaseUmlauts(std::string_view text);

}  // namespace torvel
