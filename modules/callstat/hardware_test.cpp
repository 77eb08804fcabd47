/*
 * Checks the hardware texts at three levels: the processor table by direct calls, the whole way
 * from files to texts, and single display functions with facts filled in by hand. For the middle
 * level FixtureRoot builds a small /sys and /proc tree in a temporary directory and points the
 * Linux probe at it, so results do not depend on the machine. The last test alone reads the real
 * files and limits itself to what holds on different hosts.
 */
#include "modules/callstat/hardware.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/text/cp_literal.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;

TEST(IdentifyCpuid, NamesTheProcessorsOfItsTable) {
  struct Case {
    const char* Vendor;
    int Family, Model, Stepping;
    const char* Name;
  };
  // Besides known models the rows fix the exact wording of the fallbacks, for an unknown model,
  // stepping or vendor, including where a blank or prefix is absent.
  static const Case kCases[] = {
      {"GenuineIntel", 4, 8, 0, "Intel 486DX4"},
      {"GenuineIntel", 4, 6, 2, "Intel 486unbekannt (Modell 6, Stepping 2)"},
      {"GenuineIntel", 5, 2, 12, "Pentium 150/166 (cC0-Maske)"},
      {"GenuineIntel", 5, 1, 5, "Pentium 60/66 (C1-Maske)"},
      {"GenuineIntel", 5, 5, 0, "Pentium Overdrive für DX4"},
      {"GenuineIntel", 6, 1, 6, "Pentium Pro 166-200"},
      {"AuthenticAMD", 4, 14, 0, "AMD 5x86 (WT)"},
      {"AuthenticAMD", 5, 0, 0, "AMD 5k86 P75"},
      {"CyrixInstead", 4, 9, 0, "Cyrix Cx5x86"},
      {"CyrixInstead", 5, 2, 0, "Cyrix Cx6x86"},
      {"UMC UMC UMC ", 4, 2, 0, "UMC U5S"},
      {"NexGenDriven", 5, 0, 6, "NexGen Nx586 120"},
      {"NexGenDriven", 5, 1, 6, "NexGen Nx586 unbekannt (Modell 1)"},
      {"SomeoneElse!", 5, 1, 1, "unbekannt"},
      {"SomeoneElse!", 4, 1, 1, "486 (Modell 1, Stepping 1)"},
  };
  // The expected names are written in UTF-8 while the table returns CP437, so they are converted
  // first; this matters for the row with "für". If a conversion failed, the empty text would make
  // the comparison fail.
  for (const Case& c : kCases)
    EXPECT_EQ(IdentifyCpuid(c.Vendor, c.Family, c.Model, c.Stepping),
              std::string(Utf8ToCp437(c.Name).value_or("")))
        << c.Name;
}

// A machine as Linux shows it: files below a root of our own.
class FixtureRoot {
 public:
  // Pass paths without a leading slash, or they would replace the temporary root. The stream is a
  // temporary object and closes at the end of the statement, so the text is on disk before Probe()
  // reads it.
  void Write(const std::string& path, const std::string& text) {
    const fs::path file = dir_.Path() / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // The added line feed imitates sysfs, so these tests depend on the trimming too.
  void Dmi(const std::map<std::string, std::string>& fields) {
    for (const auto& [name, value] : fields)
      Write("sys/class/dmi/id/" + name, value + "\n");
  }
  HardwareFacts Probe() { return LinuxHardwareProbe(dir_.Path()).Probe(); }

 private:
  testing::TempDirectory dir_;
};

// The second processor follows a blank line, where reading has to stop. The momentary clock of
// 800.012 MHz differs from the nominal rate on purpose of the test that uses it.
constexpr const char* kIntelCpuInfo =
    "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
    "model\t\t: 158\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n"
    "stepping\t: 10\ncpu MHz\t\t: 800.012\n"
    "flags\t\t: fpu vme de pse tsc constant_tsc\n\n"
    "processor\t: 1\nvendor_id\t: GenuineIntel\n";

// Product and system vendor hold filler texts, so the board name becomes the model. "ASRock" is
// not in the table, and only the system vendor may be shown unlisted, so no maker in brackets
// follows.
TEST(LinuxHardwareProbe, DesktopWithVendorOutsideTheTable) {
  FixtureRoot root;
  root.Dmi({{"product_name", "To Be Filled By O.E.M."},
            {"board_name", "Z370 Extreme4"},
            {"sys_vendor", "To Be Filled By O.E.M."},
            {"board_vendor", "ASRock"},
            {"bios_vendor", "American Megatrends Inc."},
            {"bios_date", "05/13/2019"}});
  root.Write("proc/cpuinfo", kIntelCpuInfo);
  // Has to win over the "cpu MHz" line: 3200000 kHz gives the expected 3200.0.
  root.Write("sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "3200000\n");
  root.Write("sys/class/net/lo/operstate", "unknown\n");
  root.Write("sys/class/net/eth0/operstate", "up\n");
  const HardwareFacts facts = root.Probe();
  EXPECT_EQ(DetectMachineModel(facts), "Z370 Extreme4");
  EXPECT_EQ(DetectBiosVendor(facts), "AMI");
  EXPECT_EQ(ReadBiosDate(facts), "05/13/19");
  EXPECT_EQ(FormatBiosDate(facts), "13.05.2019");
  EXPECT_EQ(DetectNetwork(facts), 1);
  // The shortened name has 18 characters and fits into the 20 allowed, so nothing is cut.
  EXPECT_EQ(GetCpuName(facts, 20), "Intel Core i7-8700");
  EXPECT_DOUBLE_EQ(MeasureCpuMhz(facts), 3200.0);
  EXPECT_EQ(DetectFpu(facts), "Intern");
}

// The date has a two-digit year whose first digit is below 8, hence 2014. There is no cpuinfo
// file, which must not disturb the other fields.
TEST(LinuxHardwareProbe, ToshibaLaptop) {
  FixtureRoot root;
  root.Dmi({{"product_name", "SATELLITE C50-B"},
            {"product_version", "PSCMLE-01200KGR"},
            {"sys_vendor", "TOSHIBA"},
            {"bios_vendor", "TOSHIBA"},
            {"bios_date", "11/04/14"}});
  const HardwareFacts facts = root.Probe();
  EXPECT_EQ(DetectMachineModel(facts),
            "SATELLITE C50-B (Toshiba SATELLITE C50-B PSCMLE-01200KGR)");
  EXPECT_EQ(DetectBiosVendor(facts), "Toshiba");
  EXPECT_EQ(FormatBiosDate(facts), "04.11.2014");
}

// Family 25 is outside the table, so the kernel's name is used, without "64-Core" and "Processor".
// The vendor is unlisted and shown as it stands. No cpufreq directory exists, so the rate comes
// from "cpu MHz", rounded to 2445.41.
TEST(LinuxHardwareProbe, VirtualMachineShowsWhatItsFirmwareSays) {
  FixtureRoot root;
  root.Dmi({{"product_name", "Standard PC (i440FX + PIIX, 1996)"},
            {"sys_vendor", "QEMU"},
            {"bios_vendor", "SeaBIOS"},
            {"bios_date", "04/01/2014"}});
  root.Write("proc/cpuinfo",
             "processor\t: 0\nvendor_id\t: AuthenticAMD\ncpu family\t: 25\n"
             "model\t\t: 1\nmodel name\t: AMD EPYC 7763 64-Core Processor\n"
             "stepping\t: 1\ncpu MHz\t\t: 2445.406\nflags\t\t: fpu\n");
  const HardwareFacts facts = root.Probe();
  EXPECT_EQ(DetectMachineModel(facts),
            "Standard PC (i440FX + PIIX, 1996) (QEMU)");
  EXPECT_EQ(DetectBiosVendor(facts), "SeaBIOS");
  EXPECT_EQ(GetCpuName(facts), "AMD EPYC 7763");
  EXPECT_DOUBLE_EQ(MeasureCpuMhz(facts), 2445.41);
  EXPECT_EQ(DetectNetwork(facts), 0);
}

// "Siemens" and "Nixdorf" both occur in the vendor text; the table has Nixdorf further down.
TEST(LinuxHardwareProbe, MakerFromTheTableLaterMatchWins) {
  FixtureRoot root;
  root.Dmi({{"product_name", "PRIMERGY"}, {"sys_vendor", "Siemens Nixdorf"}});
  EXPECT_EQ(DetectMachineModel(root.Probe()), "PRIMERGY (Nixdorf)");
  EXPECT_EQ(UpperCaseUmlauts("b\x81ro \x84\x94"), "B\x9ARO \x8E\x99");
}

TEST(LinuxHardwareProbe, BoardWithoutDmi) {
  FixtureRoot root;
  // The device tree ends its text with a NUL, which must not show up in the model.
  root.Write("sys/firmware/devicetree/base/model",
             std::string("Raspberry Pi 4 Model B Rev 1.4") + '\0');
  root.Write("proc/cpuinfo",
             "processor\t: 0\nBogoMIPS\t: 108.00\n"
             "Features\t: fp asimd evtstrm crc32 cpuid\n\n"
             "Hardware\t: BCM2835\n");
  // Without a base_frequency file the maximum is taken: 1500000 kHz is 1500 MHz.
  root.Write("sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq",
             "1500000\n");
  const HardwareFacts facts = root.Probe();
  EXPECT_EQ(DetectMachineModel(facts), "Raspberry Pi 4 Model B Rev 1.4");
  EXPECT_EQ(DetectFpu(facts), "Intern");
  EXPECT_DOUBLE_EQ(MeasureCpuMhz(facts), 1500.0);
  EXPECT_EQ(DetectBiosVendor(facts), "Unbekannt");
  EXPECT_EQ(FormatBiosDate(facts), "");
}

// The root is empty, so each reader meets a missing file or directory and none of them may throw.
TEST(LinuxHardwareProbe, NothingKnownIsShownAsUnknown) {
  FixtureRoot root;
  const HardwareFacts facts = root.Probe();
  EXPECT_EQ(DetectMachineModel(facts), "unbekannt");
  EXPECT_EQ(GetCpuName(facts), "unbekannt");
  EXPECT_EQ(DetectFpu(facts), "nicht vorhanden");
  EXPECT_EQ(DetectBiosVendor(facts), "Unbekannt");
  EXPECT_DOUBLE_EQ(MeasureCpuMhz(facts), 0.0);
  EXPECT_EQ(DetectNetwork(facts), 0);
}

TEST(HardwareTexts, BiosDateAndClockRounding) {
  struct DateCase {
    const char* Raw;
    const char* Shown;
  };
  // "1/2/2003" has 8 characters and passes the length test, but is refused because position 1
  // holds a slash. "05/13/9X" fails on its last digit.
  static constexpr DateCase kDates[] = {
      {"05/13/2019", "13.05.2019"},
      {"05/13/9X", ""},
      {"05/13/95", "13.05.1995"},
      {"01/02/03", "02.01.2003"},
      {"1/2/2003", ""},
      {"", ""},
  };
  for (const DateCase& c : kDates) {
    HardwareFacts facts;
    facts.BiosDate = c.Raw;
    EXPECT_EQ(FormatBiosDate(facts), c.Shown) << c.Raw;
  }
  struct ClockCase {
    int64_t KiloHertz;
    double Mhz;
  };
  // 32980 and 32990 are raised to the full 33 MHz, while 32970 stays at 32.97 and marks the lower
  // edge of the rounding.
  static constexpr ClockCase kClocks[] = {
      {32980, 33.0},     {32990, 33.0},   {32970, 32.97}, {33000, 33.0},
      {4000000, 4000.0}, {700000, 700.0},  // past the old 16-bit limit
  };
  for (const ClockCase& c : kClocks) {
    HardwareFacts facts;
    facts.CpuKiloHertz = c.KiloHertz;
    EXPECT_DOUBLE_EQ(MeasureCpuMhz(facts), c.Mhz) << c.KiloHertz;
  }
}

TEST(HardwareTexts, ModernProcessorTakesTheKernelsName) {
  HardwareFacts facts;
  // The same facts are changed step by step below, so each expectation rests on the fields set
  // before it.
  facts.CpuVendor = "GenuineIntel";
  facts.CpuFamily = 6;
  facts.CpuModel = 158;
  facts.CpuStepping = 10;
  facts.CpuModelName = "Intel(R) Xeon(R) Gold 6248R CPU @ 3.00GHz";
  EXPECT_EQ(GetCpuName(facts), "Intel Xeon Gold 6248R");
  // Models 158 and 1 share family 6 and the vendor; only the full model number sends the first to
  // the kernel's name and the second to the table.
  facts.CpuModel = 1;
  facts.CpuStepping = 2;
  EXPECT_EQ(GetCpuName(facts), "Pentium Pro 150 (C0-Maske)");
  facts.CpuFamily = 23;  // AMD Zen: no longer the table's family 15
  facts.CpuVendor = "AuthenticAMD";
  facts.CpuModelName = "AMD Ryzen 7 3700X 8-Core Processor";
  // The cut at 12 characters leaves a blank at the end, which must be gone, so 11 remain.
  EXPECT_EQ(GetCpuName(facts, 12), "AMD Ryzen 7");
}

// The machine these tests run on, as its own files describe it.
TEST(LinuxHardwareProbe, HostMachine) {
  const HardwareFacts facts = LinuxHardwareProbe().Probe();
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  std::string modelName;
  while (std::getline(cpuinfo, line))
    if (line.rfind("model name", 0) == 0) {
      modelName = line.substr(line.find(':') + 2);
      break;
    }
  const std::string name = GetCpuName(facts);
  EXPECT_FALSE(name.empty());
  // Above family 6 the name surely comes from the kernel and not from the table, so its first word
  // can be predicted: "Intel(R)" is cut at the bracket to "Intel".
  if (!modelName.empty() && facts.CpuFamily.value_or(0) > 6) {
    const std::string firstWord = modelName.substr(0, modelName.find(' '));
    EXPECT_EQ(name.rfind(firstWord.substr(0, firstWord.find('(')), 0), 0u)
        << name << " / " << modelName;
  }
  // Only without all three sources of a model is the answer known beforehand; otherwise it depends
  // on the host and is not checked.
  if (!fs::exists("/sys/class/dmi/id/product_name") &&
      !fs::exists("/sys/class/dmi/id/board_name") &&
      !fs::exists("/sys/firmware/devicetree/base/model")) {
    EXPECT_EQ(DetectMachineModel(facts), "unbekannt");
  }
  EXPECT_EQ(DetectFpu(facts), "Intern");  // every x86-64 and arm64 has one
}

}  // namespace
}  // namespace torvel
