/*
 * Gathers facts about the computer from /sys and /proc and turns them into the short texts and
 * numbers of an information screen. The work has two stages: Probe() does all the file reading and
 * fills a HardwareFacts, and the functions after it compute only from that struct, so they can be
 * fed with made-up facts. A file that cannot be read becomes an empty text, a missing number an
 * empty optional, and the display functions turn these into "unbekannt", an empty date or 0.
 * Processor names come from a fixed table for old models and otherwise from the kernel's own text.
 */
#include "modules/callstat/hardware.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "base/text_routines.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

namespace fs = std::filesystem;

// The makers the DOS probe looked for in the BIOS ROM; a later match
// replaces an earlier one.
constexpr std::string_view kMakers[] = {
    "Siemens",  "Gateway", "Intel",         "Amstrad", "Commodore",
    "Hyundai",  "Dell",    "CompuAdd",      "Tandon",  "DEC ",
    "NCR ",     "ALR ",    "Compaq",        "Zenith",  "Apricot",
    "Bull ",    "Unitron", "NEC ",          "Zeos",    "Schneider",
    "Nixdorf",  "Panatek", "Plantron",      "Philips", "Mitsubishi",
    "Olivetti", "Peacock", "Memorex Telex", "Toshiba",
};

// DetectBiosVendor takes the first entry that matches and shows entry 0 as "AMI", so American
// Megatrends has to stay in front.
constexpr std::string_view kBiosMakers[] = {
    "American Megatrends", "Phoenix", "Award", "IBM", "Commodore", "Toshiba",
};

// Texts firmware writers leave in fields they did not fill.
constexpr std::string_view kPlaceholders[] = {
    "TO BE FILLED BY O.E.M.",
    "SYSTEM PRODUCT NAME",
    "SYSTEM MANUFACTURER",
    "DEFAULT STRING",
    "NOT APPLICABLE",
    "NOT SPECIFIED",
    "NONE",
    "O.E.M.",
};

// Strips NUL as well as white space from both ends; sysfs values usually end in a line feed.
std::string TrimSpace(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
  };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isSpace(text[begin]))
    ++begin;
  while (end > begin && isSpace(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

// Host texts are ASCII in practice; anything else is dropped rather than
// shown as stray CP437 characters.
std::string PlainAscii(std::string_view text) {
  std::string out;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 &&
        static_cast<unsigned char>(c) < 0x7F)
      out.push_back(c);
  return out;
}

// An absent or unreadable file gives an empty text, the same as an empty one. At most 4096 bytes
// are looked at.
std::string ReadSmallFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::string();
  std::string text;
  text.resize(4096);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer puts the stream into a failed state, but gcount() still tells
  // how many bytes arrived; without this cut the text would carry the filler of the buffer.
  text.resize(static_cast<std::size_t>(in.gcount()));
  // A device-tree string ends at its NUL.
  if (auto nul = text.find('\0'); nul != std::string::npos)
    text.resize(nul);
  return PlainAscii(TrimSpace(text));
}

// Compares the whole text without regard to case: "To Be Filled By O.E.M." is a placeholder, while
// a longer name that merely contains "None" is not. An empty text counts as one too.
bool IsPlaceholder(std::string_view text) {
  const std::string upper = UpperCaseText(Trim(text));
  if (upper.empty())
    return true;
  return std::find(std::begin(kPlaceholders), std::end(kPlaceholders), upper) !=
         std::end(kPlaceholders);
}

// Gives the trimmed text or an empty one, so callers can test a single condition to move on to
// their next source.
std::string Filled(std::string_view text) {
  return IsPlaceholder(text) ? std::string() : Trim(text);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Accepts digits only. An absent value, a sign or a unit gives nullopt, which keeps "not known"
// apart from a real 0, a valid model or stepping.
std::optional<int> NumberOf(std::string_view text) {
  const std::string value = Trim(text);
  if (value.empty() || !std::all_of(value.begin(), value.end(), IsDigit))
    return std::nullopt;
  return std::stoi(value);
}

// "name : value" lines of the first block of /proc/cpuinfo.
struct CpuInfoBlock {
  // Kept in file order. Get returns the first entry of a name, and an empty text both for a
  // missing key and for an empty value.
  std::vector<std::pair<std::string, std::string>> Fields;
  std::string Get(std::string_view key) const {
    for (const auto& [name, value] : Fields)
      if (name == key)
        return value;
    return std::string();
  }
};

CpuInfoBlock ReadCpuInfo(const fs::path& path) {
  CpuInfoBlock block;
  std::ifstream in(path);
  std::string line;
  // Until a "processor" line was seen, a blank line does not end the reading, so fields of a block
  // in front of the first processor are kept as well.
  bool inProcessor = false;
  while (std::getline(in, line)) {
    const std::size_t colon = line.find(':');
    if (TrimSpace(line).empty()) {
      if (inProcessor)
        break;  // the first processor's block is enough
      continue;
    }
    if (colon == std::string::npos)
      continue;
    // Only the first colon separates; further ones stay in the value. The tabs that pad the key
    // are trimmed, or Get would not find it.
    std::string key = TrimSpace(line.substr(0, colon));
    if (key == "processor")
      inProcessor = true;
    block.Fields.emplace_back(std::move(key),
                              PlainAscii(TrimSpace(line.substr(colon + 1))));
  }
  return block;
}

// Compares whole words: "fp" is not found in a list that has only "fphp", where a plain text
// search would report it.
bool HasWord(std::string_view words, std::string_view word) {
  std::istringstream in{std::string(words)};
  std::string each;
  while (in >> each)
    if (each == word)
      return true;
  return false;
}

// With the error code, a directory that cannot be opened gives an empty loop instead of an
// exception, and the answer is false. The loopback interface is left out because it says nothing
// about a network.
bool AnyInterfaceUp(const fs::path& netDir) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(netDir, error)) {
    if (entry.path().filename() == "lo")
      continue;
    if (ReadSmallFile(entry.path() / "operstate") == "up")
      return true;
  }
  return false;
}

// Sources are tried from the nominal rate to the momentary one. A file that is missing, not a
// number or 0 passes on to the next.
int64_t KiloHertzOf(const fs::path& cpufreq, const CpuInfoBlock& cpu) {
  for (const char* name : {"base_frequency", "cpuinfo_max_freq"})
    if (auto value = NumberOf(ReadSmallFile(cpufreq / name)); value && *value)
      return *value;
  // The current clock: throttled maybe, but what the machine tells.
  const double mhz = TextToReal(cpu.Get("cpu MHz"));
  // Adding 0.5 before the cut rounds to the nearest kHz: 2445.406 MHz becomes 2445406. Without any
  // source the result is 0, which stands for unknown.
  return mhz > 0 ? static_cast<int64_t>(mhz * 1000 + 0.5) : 0;
}

std::string Number(int value) {
  return LongintToText(value);
}

std::string ModelStepping(int model, int stepping) {
  return "Modell " + Number(model) + ", Stepping " + Number(stepping);
}

// Returns only the part behind "486", which Family4 puts in front without a blank: model 8 gives
// "Intel 486DX4".
std::string Intel486(int model, int stepping) {
  switch (model) {
    case 0:
    case 1:
      return "DX";
    case 2:
      return "SX";
    case 3:
      return "DX2";
    case 5:
      return "SX2";
    case 7:
      return "DX2 (WB)";
    case 8:
      return "DX4";
    case 9:
      return "DX4 (WB)";
    default:
      return "unbekannt (" + ModelStepping(model, stepping) + ")";
  }
}

// Unlike Intel486 this returns the number too, because models 14 and 15 are named 5x86 and not
// 486.
std::string Amd486(int model, int stepping) {
  switch (model) {
    case 3:
      return "486DX2";
    case 7:
      return "486DX2 (WB)";
    case 8:
      return "486DX4";
    case 9:
      return "486DX4 (WB)";
    case 14:
      return "5x86 (WT)";
    case 15:
      return "5x86 (WB)";
    default:
      return "486 (" + ModelStepping(model, stepping) + ")";
  }
}

// The text is appended directly to "Pentium", so each one begins with its own blank. Model 2 with
// stepping 12 gives "Pentium 150/166 (cC0-Maske)"; model 3 with an unlisted stepping adds nothing.
std::string Pentium(int model, int stepping) {
  switch (model) {
    case 0:
      return " 60/66 (A-Step)";
    case 1:
      if (stepping == 3 || stepping == 7)
        return " 60/66 (B1-Maske)";
      return stepping == 5 ? " 60/66 (C1-Maske)" : " 60/66";
    case 2:
      switch (stepping) {
        case 1:
          return " 75-100 (B1-Maske)";
        case 2:
          return " 75-100 (B3-Maske)";
        case 4:
          return " 75-120 (B5-Maske)";
        case 5:
          return " 75-133 (C2-Maske)";
        case 11:
          return " 120-133";
        case 12:
          return " 150/166 (cC0-Maske)";
        default:
          return " 75-166";
      }
    case 3:
      if (stepping == 1)
        return " Overdrive 63";
      return stepping == 2 ? " Overdrive 83" : "";
    case 4:
      return " Overdrive (P54T)";
    case 5:
      return " Overdrive für DX4"_cp;
    case 6:
      return " Overdrive (P5T)";
    default:
      return " unbekannt (" + ModelStepping(model, stepping) + ")";
  }
}

// Appended to "Pentium Pro" in the same way. GetCpuName sends only models 0, 1 and 4 here; the
// last branch is reached by direct calls of IdentifyCpuid.
std::string PentiumPro(int model, int stepping) {
  switch (model) {
    case 0:
      return " (A-Step)";
    case 1:
      switch (stepping) {
        case 0:
          return " 133";
        case 1:
          return " 150 (B0-Maske)";
        case 2:
          return " 150 (C0-Maske)";
        case 6:
          return " 166-200";
        default:
          return " (unbekannt)";
      }
    case 4:
      return " Overdrive (P55CT)";
    default:
      return "unbekannt";
  }
}

// Each prefix brings its own trailing blank, and an unknown vendor gives an empty text, so callers
// can put it in front without a test.
std::string VendorPrefix(std::string_view vendor) {
  if (vendor == "UMC UMC UMC ")
    return "UMC ";
  if (vendor == "CyrixInstead")
    return "Cyrix ";
  if (vendor == "AuthenticAMD")
    return "AMD ";
  if (vendor == "GenuineIntel")
    return "Intel ";
  if (vendor == "NexGenDriven")
    return "NexGen ";
  return std::string();
}

// An unknown vendor falls through to the last line and gets no prefix: model 1, stepping 1 reads
// "486 (Modell 1, Stepping 1)".
std::string Family4(std::string_view vendor, int model, int stepping) {
  const std::string prefix = VendorPrefix(vendor);
  if (vendor == "GenuineIntel")
    return prefix + "486" + Intel486(model, stepping);
  if (vendor == "AuthenticAMD")
    return prefix + Amd486(model, stepping);
  if (vendor == "CyrixInstead")
    return prefix + (model == 9 ? "Cx5x86" : ModelStepping(model, stepping));
  if (vendor == "UMC UMC UMC ") {
    if (model == 1)
      return prefix + "U5D";
    return prefix + (model == 2 ? "U5S" : ModelStepping(model, stepping));
  }
  return prefix + "486 (" + ModelStepping(model, stepping) + ")";
}

std::string Family5(std::string_view vendor, int model, int stepping) {
  const std::string prefix = VendorPrefix(vendor);
  // Intel's prefix is left out here: the name is "Pentium ...", while the 486 models are shown as
  // "Intel 486...".
  if (vendor == "GenuineIntel")
    return "Pentium" + Pentium(model, stepping);
  if (vendor == "AuthenticAMD")
    return prefix + "5k86" +
           (model == 0 ? " P75"
                       : " unbekannt (" + ModelStepping(model, stepping) + ")");
  if (vendor == "NexGenDriven") {
    std::string name = prefix + "Nx586";
    // The model is judged before the stepping, as the two clock rates apply to model 0 only: model
    // 1 with stepping 6 is unknown and not a 120.
    if (model != 0)
      return name + " unbekannt (Modell " + Number(model) + ")";
    if (stepping == 4)
      return name + " 100";
    if (stepping == 6)
      return name + " 120";
    return name + " unbekannt (Stepping " + Number(stepping) + ")";
  }
  if (vendor == "CyrixInstead")
    return prefix + (model == 2 || model == 3 ? "Cx6x86" : "unbekannt");
  return prefix + "unbekannt";
}

// The kernel's name without its trade-mark signs, the word "CPU" and the
// clock rate, which the screen shows beside it.
std::string ShortenModelName(std::string_view name, std::size_t maxLength) {
  // Works word by word: "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz" becomes "Intel Core i7-8700".
  // Joining the words again also reduces runs of blanks to one.
  std::istringstream in{std::string(name)};
  std::string word;
  std::vector<std::string> kept;
  while (in >> word) {
    // The signs are glued to words, so they are cut out inside each word, as often as they occur.
    // A word made of nothing but a sign becomes empty and is dropped below.
    for (std::string_view sign : {"(R)", "(r)", "(TM)", "(tm)"})
      for (std::size_t at; (at = word.find(sign)) != std::string::npos;)
        word.erase(at, sign.size());
    // Matches words such as "64-Core". The size test has to come first, since it keeps size() - 5
    // from wrapping around on short words.
    const bool coreCount =
        word.size() > 5 && word.compare(word.size() - 5, 5, "-Core") == 0;
    if (word.empty() || word == "CPU" || word == "Processor" || coreCount)
      continue;
    if (word == "@")
      break;  // "@ 3.20GHz"
    kept.push_back(word);
  }
  std::string out;
  for (const std::string& each : kept)
    out += (out.empty() ? "" : " ") + each;
  // The cut can fall right behind a word: "AMD Ryzen 7 3700X" at 12 characters ends in a blank,
  // which the TrimRight below removes.
  if (out.size() > maxLength)
    out.resize(maxLength);
  return TrimRight(out);
}

}  // namespace

// All paths are given without a leading slash, because operator/ would drop root_ in front of an
// absolute path and read the real machine instead of a test tree.
HardwareFacts LinuxHardwareProbe::Probe() {
  HardwareFacts facts;
  const fs::path dmi = root_ / "sys/class/dmi/id";
  facts.ProductName = ReadSmallFile(dmi / "product_name");
  facts.ProductVersion = ReadSmallFile(dmi / "product_version");
  facts.BoardName = ReadSmallFile(dmi / "board_name");
  facts.SysVendor = ReadSmallFile(dmi / "sys_vendor");
  facts.BoardVendor = ReadSmallFile(dmi / "board_vendor");
  facts.ChassisVendor = ReadSmallFile(dmi / "chassis_vendor");
  facts.BiosVendor = ReadSmallFile(dmi / "bios_vendor");
  facts.BiosDate = ReadSmallFile(dmi / "bios_date");
  facts.DeviceTreeModel =
      ReadSmallFile(root_ / "sys/firmware/devicetree/base/model");
  facts.NetworkUp = AnyInterfaceUp(root_ / "sys/class/net");
  const CpuInfoBlock cpu = ReadCpuInfo(root_ / "proc/cpuinfo");
  facts.CpuVendor = cpu.Get("vendor_id");
  facts.CpuFamily = NumberOf(cpu.Get("cpu family"));
  facts.CpuModel = NumberOf(cpu.Get("model"));
  facts.CpuStepping = NumberOf(cpu.Get("stepping"));
  // The first key with a value wins. If none has one, the name stays empty and GetCpuName shows
  // "unbekannt".
  for (const char* key : {"model name", "Processor", "Hardware"}) {
    facts.CpuModelName = cpu.Get(key);
    if (!facts.CpuModelName.empty())
      break;
  }
  // x86 kernels list the abilities under "flags", ARM kernels under "Features"; a key that is
  // absent gives an empty list and so no match.
  const std::string features = cpu.Get("Features");
  facts.FpuPresent = HasWord(cpu.Get("flags"), "fpu") ||
                     HasWord(features, "fp") || HasWord(features, "vfp") ||
                     HasWord(features, "asimd");
  facts.CpuKiloHertz =
      KiloHertzOf(root_ / "sys/devices/system/cpu/cpu0/cpufreq", cpu);
  return facts;
}

// Expects CP437 with one byte per letter, so the length never changes; UTF-8 text would not have
// its umlauts recognised.
std::string UpperCaseUmlauts(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 0x84:
        c = '\x8E';
        break;  // ä
      case 0x94:
        c = '\x99';
        break;  // ö
      case 0x81:
        c = '\x9A';
        break;  // ü
      default:
        c = UpperCaseChar(c);
    }
  }
  return out;
}

// Builds "model (maker)". The model is the first filled one of product, board and device tree; the
// maker is searched separately and its brackets are left out if there is none.
std::string DetectMachineModel(const HardwareFacts& facts) {
  std::string model = Filled(facts.ProductName);
  if (model.empty())
    model = Filled(facts.BoardName);
  if (model.empty())
    model = Filled(facts.DeviceTreeModel);
  if (model.empty())
    model = "unbekannt";
  std::string maker;
  // This vendor gets product and version behind its name, so the product appears twice: "SATELLITE
  // C50-B (Toshiba SATELLITE C50-B ...)".
  if (UpperCaseText(Trim(facts.SysVendor)) == "TOSHIBA") {
    maker =
        "Toshiba " + Trim(facts.ProductName) + " " + Trim(facts.ProductVersion);
  } else {
    for (const std::string* source :
         {&facts.SysVendor, &facts.BoardVendor, &facts.ChassisVendor}) {
      // Both sides are capitalised before the search. The inner loop has no break so that the last
      // match wins, "Nixdorf" for "Siemens Nixdorf"; the outer one stops at the first source with
      // a match. The blank at the end of entries like "NEC " keeps them from matching inside a
      // longer word.
      const std::string upper = UpperCaseUmlauts(*source);
      for (std::string_view name : kMakers)
        if (Contains(upper, UpperCaseUmlauts(name)))
          maker = std::string(name);
      if (!maker.empty())
        break;
    }
    // Makers of today are not in the table; the firmware's own name is
    // still the truth.
    if (maker.empty())
      maker = Filled(facts.SysVendor);
  }
  // Table entries such as "NCR " and an empty product version leave a blank that would stand
  // before the closing bracket.
  maker = TrimRight(maker);
  return maker.empty() ? model : model + " (" + maker + ")";
}

std::string ReadBiosDate(const HardwareFacts& facts) {
  const std::string& date = facts.BiosDate;
  // The length is settled first, because the checks below index up to position 7, or 9 in the long
  // form.
  if (date.size() != 8 && date.size() != 10)
    return std::string();
  for (std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!IsDigit(date[at]))
      return std::string();
  if (date[2] != '/' || date[5] != '/')
    return std::string();
  if (date.size() == 10 && !(IsDigit(date[8]) && IsDigit(date[9])))
    return std::string();
  // Keeps "MM/DD/" and the last two digits, so both forms give the same result: "05/13/2019"
  // becomes "05/13/19".
  return date.substr(0, 6) + date.substr(date.size() - 2, 2);
}

// ReadBiosDate serves as the check of the form; the century it drops is fetched again from the raw
// text.
std::string FormatBiosDate(const HardwareFacts& facts) {
  const std::string date = ReadBiosDate(facts);
  if (date.empty())
    return std::string();
  std::string year;
  // Four digits are taken as they are. With two, a first digit of 8 or 9 means 19xx and any other
  // 20xx: "95" gives 1995, "03" gives 2003.
  if (facts.BiosDate.size() == 10)
    year = facts.BiosDate.substr(6, 4);
  else
    year = (date[6] >= '8' ? "19" : "20") + date.substr(6, 2);
  return date.substr(3, 2) + "." + date.substr(0, 2) + "." + year;
}

// A known maker is shown in its short form, so "American Megatrends Inc." becomes "AMI". Any other
// text is shown as the firmware gives it, unless it is a placeholder.
std::string DetectBiosVendor(const HardwareFacts& facts) {
  const std::string upper = UpperCaseText(facts.BiosVendor);
  for (std::size_t i = 0; i < std::size(kBiosMakers); ++i) {
    if (!Contains(upper, UpperCaseText(kBiosMakers[i])))
      continue;
    return i == 0 ? std::string("AMI") : std::string(kBiosMakers[i]);
  }
  const std::string raw = Filled(facts.BiosVendor);
  return raw.empty() ? std::string("Unbekannt") : raw;
}

int DetectNetwork(const HardwareFacts& facts) {
  return facts.NetworkUp ? 1 : 0;
}

// A plain table lookup without access to the facts. Family 6 is split up for Intel only; other
// vendors get their prefix and "unbekannt".
std::string IdentifyCpuid(std::string_view vendor, int family, int model,
                          int stepping) {
  switch (family) {
    case 4:
      return Family4(vendor, model, stepping);
    case 5:
      return Family5(vendor, model, stepping);
    case 6:
      if (vendor == "GenuineIntel")
        return "Pentium Pro" + PentiumPro(model, stepping);
      return VendorPrefix(vendor) + "unbekannt";
    default:
      return VendorPrefix(vendor) + " unbekannt (" +
             ModelStepping(model, stepping) + ")";
  }
}

// Decides between the table and the kernel's name. Either way the result fits into maxLength,
// apart from the fixed "unbekannt" for an empty name.
std::string GetCpuName(const HardwareFacts& facts, std::size_t maxLength) {
  if (facts.CpuFamily && facts.CpuModel && facts.CpuVendor != "CyrixInstead") {
    // The classic table knows only these; for every later processor it
    // would give a wrong name, and the kernel's own name is right.
    const int family = std::min(*facts.CpuFamily, 15);
    const int fullModel = *facts.CpuModel;
    // The full model number is tested before it is masked below. Intel's family 6 model 17 has the
    // low bits 1 and would otherwise pass for a Pentium Pro.
    const bool known = family == 4 || family == 5 ||
                       (family == 6 && facts.CpuVendor == "GenuineIntel" &&
                        (fullModel == 0 || fullModel == 1 || fullModel == 4));
    if (known) {
      // The tables know models 0 to 15, hence the mask. A missing stepping counts as 0.
      std::string name = IdentifyCpuid(facts.CpuVendor, family, fullModel & 0xF,
                                       facts.CpuStepping.value_or(0));
      return name.substr(0, maxLength);
    }
  }
  std::string name = ShortenModelName(facts.CpuModelName, maxLength);
  return name.empty() ? std::string("unbekannt") : name;
}

std::string DetectFpu(const HardwareFacts& facts) {
  return facts.FpuPresent ? "Intern" : "nicht vorhanden";
}

double MeasureCpuMhz(const HardwareFacts& facts) {
  if (facts.CpuKiloHertz <= 0)
    return 0;
  // Counts in steps of 10 kHz, which are the two decimals shown; adding 5 first rounds to the
  // nearest: 2445406 kHz gives 244541, shown as 2445.41.
  auto value = static_cast<uint32_t>((facts.CpuKiloHertz + 5) / 10);
  // The two tests build on each other and need this order: 32.98 MHz is 3298, becomes 3299 here
  // and 3300 in the next step, so 33.00 is shown.
  if (value % 100 == 98)
    ++value;
  if (value % 100 == 99)
    ++value;
  return value / 100.0;
}

}  // namespace torvel
