// The box's 25 switches in SCHALTER.TVL: two switch words on two text
// lines, written by the console and read by the console and the modules
// from their current directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

// The 25 switches; word 1 bits 0..14, then word 2 bits 0..9.
enum class SwitchName : uint8_t {
  SignalTones,  // word 1
  PreLoginMenu,
  ShowProvidersAtLogin,
  ModemBusyOnLocalLogin,
  LargeUserStatus,
  ModemBusyInSo,
  GeonetHashIsEmo3,
  AskUserBeforeChat,
  BlockCustomerNumberLogin,
  SysopAtConsole,
  SystemPasswordBeforeLogin,
  KeepUserApplication,
  GuestLoginBlocked,
  BlueBackgroundForNewFiles,
  OfflinePreLoginMenuOnly,
  GeonetNewFilesOnly,  // word 2
  UploadCheckExisting,
  SysopLoginLocalOnly,
  ShowNetPacketsAtLogin,
  UseSoundBlaster,
  GeonetNoNets,
  CommandInterfaceLocked,
  OneKeyInterfaceLocked,
  NewsAtLogin,
  BirthdaysAtLogin,
};

inline constexpr int kSwitchCount = 25;
inline constexpr uint16_t kSwitchWord1Mask = 0x7FFF;  // 15 check boxes
inline constexpr uint16_t kSwitchWord2Mask = 0x03FF;  // 10 check boxes

// Where a switch lives and how the console's dialog labels it.
struct SwitchInfo {
  SwitchName Name;
  int Word;  // 1 or 2
  int Bit;
  std::string Label;  // CP437
};
const std::array<SwitchInfo, kSwitchCount>& SwitchTable();

// `TSwitches`: the two switch words, with the switches by name.
struct TSwitches {
  std::array<uint16_t, 2> SwitchWords{};

  bool Get(SwitchName name) const;
  void Set(SwitchName name, bool on);
};

// Why a SCHALTER.TVL could not be read whole.
struct SwitchFileProblem {
  int Line = 0;  // 1 or 2; 0: none
  std::string Text;
};

// The two words of the lines of a SCHALTER.TVL.  A missing or empty line
// reads as 0, as Pascal's ReadLn of a number at the end of a file did; a
// line that is no number from 0 to 65535 leaves its word as it was and is
// reported in `problem`.
void ParseSwitchLines(const std::vector<std::string>& lines, TSwitches& into,
                      SwitchFileProblem& problem);

// The text of a SCHALTER.TVL: word 1 and word 2, one decimal line each,
// the bits that have no check box written as 0.
std::string FormatSwitchFile(const TSwitches& switches);

inline constexpr const char* kSwitchFileName = "SCHALTER.TVL";

// `LoadSwitches`, the modules' loader: SCHALTER.TVL of the current
// directory into the switches (word 1's 15 and word 2's 10); a missing
// file leaves them as they are.  A line that is no number leaves its word
// as it was and is named on the local screen; the file is not changed.
void LoadSwitches(TSwitches& switches);

// `LoadSwitchSettings`, the console's loader: SCHALTER.TVL of the current
// directory, or, when it is missing, a new file of the one line "0" and
// both words 0.  A bad line as above.
void LoadSwitchSettings(TSwitches& switches);

// SCHALTER.TVL of the current directory written anew from the switches
// (the dialog and the console's F5), replaced whole so that the modules of
// other nodes never read half a file.
void WriteSwitchSettings(const TSwitches& switches);

}  // namespace torvel
