/*
 * Turns a node's record files into the NodeSettings values the program runs on. The loader makes
 * the program directory current first, because the modem, setup and UART files are opened by bare
 * name; it then reads them in that order and the node list last. The drive settled there goes both
 * into the node and into the program-wide drive letter, on which path building falls back. A
 * lighter entry reads just the node list, and a check in front of the loader hands an unconfigured
 * node over to the setup.
 */
#include "base/port_settings.h"

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Just long enough for "C:\TORVEL\", which is what the loader keeps of "C:\TORVEL\PROGRAMM".
constexpr std::size_t kSavedDirectoryLength = 10;

std::string ModemFileName(std::string_view port) {
  return "TVLMODEM." + std::string(port);
}

[[noreturn]] void StopWithoutUartTable(int exitCode) {
  ShowWaitBoxFor("ADR&IRQ.TVL nicht gefunden !!", 4000, true);
  Halt(exitCode);
}

void ApplyModemSettings(NodeSettings& node) {
  // The flags count from 1: flags[1] is bit 0 of the word and flags[2] is bit 1, so a word of 2
  // allows FOSSIL without flow control.
  SwitchFlags flags = DecodeSwitchWord(node.Modem.Switches);
  node.FlowControl = flags[1];
  node.FossilAllowed = flags[2];
  node.NoModem = false;
  // ComIndex counts from 0: 7 is COM8 and still valid, while 8 gives COM9 and fails the test
  // against the table size.
  node.ComNumber = node.Modem.ComIndex + 1;
  node.ComPortValid = node.Modem.ComIndex < kPortAddressCount;
  if (!node.ComPortValid) {
    // The index would reach past the eight UARTs of ADR&IRQ.TVL; the line
    // is never opened on a port that is not there.
    ShowWaitBoxFor("TVLMODEM." + node.Port + ": COM" +
                       std::to_string(node.ComNumber) +
                       " gibt es nicht (nur COM1 bis COM8) !!",
                   4000, true);
    node.NoModem = true;
  }
  BaudChoice baud = BaudIndexTable(node.Modem.BaudIndex);
  node.BaudRate = baud.BaudRate;
  // Or-ed, because a usable baud index must not clear the NoModem just set for a COM port out of
  // range.
  node.NoModem = node.NoModem || baud.NoModem;
}

void ReadPortTable(NodeSettings& node) {
  auto file = RecordFile<TPortAddress>::Open("ADR&IRQ.TVL", OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), "ADR&IRQ.TVL: cannot open");
  // The count is fixed, so a table with fewer than eight records ends in a read error here.
  for (int i = 0; i < kPortAddressCount; ++i)
    node.PortTable[static_cast<std::size_t>(i)] = file->Read(i);
}

// A node without a record of its own: no drive map at all (every board
// drive stands for itself), rather than the map of the node whose record
// happened to be read last.
TPortRecord UnlistedNodeRecord(std::string_view port, std::string_view drive) {
  auto record = ZeroRecord<TPortRecord>();
  record.Port = port;
  record.Drive = drive;
  return record;
}

// The node's record among those of TVLPORTS.TVL; the first of the same
// port counts.
bool FindNodeRecord(NodeSettings& node, std::string_view portsFile,
                    std::string_view port) {
  auto file = RecordFile<TPortRecord>::Open(portsFile, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(portsFile) + ": cannot open");
  for (int64_t i = 0; i < file->Count(); ++i) {
    TPortRecord record = file->Read(i);
    if (record.Port == port) {
      node.NodeRecord = record;
      node.NodeRecordFound = true;
      return true;
    }
  }
  // Reached only when no record matched: a match ahead of an incomplete last record still counts,
  // and leftover bytes are reported once the search has run to the end.
  if (file->StrayBytes() != 0)
    RaiseStrayBytes(portsFile, static_cast<std::size_t>(file->StrayBytes()),
                    sizeof(TPortRecord));
  node.NodeRecordFound = false;
  return false;
}

void TakeNodeDrive(NodeSettings& node) {
  if (node.NodeRecord.Drive.Empty())
    return;
  // Only the letter is exchanged and the path stays: drive D turns "C:\TORVEL\" into "D:\TORVEL\".
  char drive = node.NodeRecord.Drive.Chars[0];
  if (node.SavedDirectory.empty())
    node.SavedDirectory = std::string(1, drive);
  else
    node.SavedDirectory[0] = drive;
}

// Keeps the first character only, so a whole path may be passed as well as a single letter; empty
// text makes the drive unknown.
void SetNodeDrive(NodeSettings& node, std::string_view drive) {
  node.NodeDrive = std::string(drive.substr(0, 1));
  SetNodeDriveLetter(node.NodeDrive);
}

}  // namespace

std::string TreeDirectoryOf(const NodeSettings& node, std::string_view name) {
  // The node's own drive wins over the program-wide letter; "D" and the name "PROGRAMM" give
  // "D:\TORVEL\PROGRAMM".
  std::string drive =
      node.NodeDrive.empty() ? NodeDriveLetter() : node.NodeDrive;
  std::string below = "\\TORVEL\\" + std::string(name);
  return drive.empty() ? below : drive.substr(0, 1) + ":" + below;
}

std::string ProgramDirectoryOf(const NodeSettings& node) {
  return TreeDirectoryOf(node, "PROGRAMM");
}

std::string ProgramFileOf(const NodeSettings& node, std::string_view name) {
  return ProgramDirectoryOf(node) + "\\" + std::string(name);
}

void LoadPortSettings(NodeSettings& node, std::string_view port) {
  LoadPortSettings(node, port, PortLoaderForm{});
}

void LoadPortSettings(NodeSettings& node, std::string_view port,
                      const PortLoaderForm& form) {
  node.Port = std::string(port);
  // Uses the drive known so far; the node list that may name another one is read further down.
  ChangeToProgramDir(ProgramDirectoryOf(node));

  // Set ahead of the modem test, since a node without a modem record skips ApplyModemSettings and
  // would otherwise keep whatever these four held before.
  node.ComNumber = kDefaultComNumber;
  node.BaudRate = kDefaultBaudRate;
  node.NoModem = false;
  node.ComPortValid = true;
  if (IsFileNonEmpty(ModemFileName(port))) {
    // Has to come before the later test of the same file: with a modem record the exit code must
    // be 1, not 0.
    if (!FileExists("ADR&IRQ.TVL"))
      StopWithoutUartTable(1);
    node.Modem = ReadFirstRecord<TModemSettings>(ModemFileName(port));
    node.ModemLoaded = true;
    ApplyModemSettings(node);
  }
  if (!form.SetupFile.empty() && IsFileNonEmpty(form.SetupFile))
    node.Setup = ReadFirstRecord<TSetupRecord>(form.SetupFile);

  node.SavedDirectory = GetCurrentDirectory().substr(0, kSavedDirectoryLength);
  // Without a modem record this used to end silently with exit code 0;
  // the start batch cannot tell that from a good end, so the sysop at
  // least sees why.
  if (form.TestUartTableFirst && !FileExists("ADR&IRQ.TVL"))
    StopWithoutUartTable(0);
  ReadPortTable(node);

  const std::string portsFile = "\\TORVEL\\PROGRAMM\\TVLPORTS.TVL";
  if (!FileExists(portsFile)) {
    node.NodeRecordFound = false;
    // With no node list at all, the drive of the current directory stands in for the node's own.
    node.NodeRecord =
        UnlistedNodeRecord(port, node.SavedDirectory.substr(0, 1));
  } else if (FindNodeRecord(node, portsFile, port)) {
    TakeNodeDrive(node);
  } else {
    node.NodeRecord = UnlistedNodeRecord(port, "C");
  }
  // By now SavedDirectory starts with the listed drive if the record named one, otherwise with the
  // current drive.
  SetNodeDrive(node, node.SavedDirectory);
  ApplyNodeSerialSettings(node);
}

void FindPortRecord(NodeSettings& node, std::string_view port) {
  std::string wanted = IsAllDigits(port) ? std::string(port) : "001";
  node.Port = wanted;
  if (!FileExists("TVLPORTS.TVL")) {
    ShowWaitBox("Einstellungen von Port: " + wanted + " nicht gefunden.");
    Halt(1);
  }
  if (FindNodeRecord(node, "TVLPORTS.TVL", wanted)) {
    TakeNodeDrive(node);
    SetNodeDrive(node, node.NodeRecord.Drive.Get());
  } else {
    // The node's drive and the program-wide letter stay as they were for an unlisted port.
    node.NodeRecord = UnlistedNodeRecord(wanted, node.NodeDrive);
  }
}

void CheckPortConfigured(NodeSettings& node, std::string_view port) {
  // Both names are looked up in the current directory, before the loader changes it, so the caller
  // must already be in the program directory.
  if (IsFileNonEmpty(ModemFileName(port)) && FileExists("TVL_SETUP.CFG")) {
    LoadPortSettings(node, port);
    return;
  }
  int error = WriteTextFileAtomic(
      "SYSOP.TVL", {"TORVEL-Mailboxsoftware: Einstellungen fehlen"_cp});
  if (error != kDosOk)
    RaiseRunTimeError(error, "SYSOP.TVL: cannot write");
  DeleteFileIfExists("TVLS.BAT");
  Halt(1);
}

BaudChoice BaudIndexTable(unsigned index) {
  static constexpr int32_t kRates[] = {300,   1200,  2400,  4800,  9600,
                                       19200, 38400, 57600, 115200};
  // Indexes 0 to 8 pick a rate straight from the table; 4 gives 9600.
  if (index < std::size(kRates))
    return {true, kRates[index], false};
  if (index == 9)
    return {true, 115200, true};
  return {};
}

char MapBoardDrive(const NodeSettings& node, char letter) {
  char upper = UpperCaseChar(letter);
  // Keeps the map index within 0 to 25. Other characters come back unchanged, while a lower-case
  // letter with an empty entry comes back in upper case.
  if (upper < 'A' || upper > 'Z')
    return letter;
  const PascalString<1>& entry =
      node.NodeRecord.DriveMap[static_cast<std::size_t>(upper - 'A')];
  return entry.Empty() ? upper : entry.Chars[0];
}

}  // namespace torvel
