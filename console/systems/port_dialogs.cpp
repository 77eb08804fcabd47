// The node administration dialogs.  The port and UART records are the
// dialogs' data where every byte of them is a field; the others go through
// a data record of their own.
#include "console/systems/port_dialogs.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/call_log.h"
#include "base/record_access.h"
#include "base/system_events.h"
#include "base/text_routines.h"
#include "base/whole_records.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/list_window.h"
#include "console/systems/record_list.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/record_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"
#include "ui/application_palette.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

// The record's own bytes are the dialog's transfer buffer, so the inputs must be inserted in field
// order and take exactly sizeof(Record) bytes; the record types have to be free of padding.
template <typename Record>
uint16_t RunDataDialog(std::unique_ptr<TDialog> dialog, Record& data) {
  // A missing application or a size mismatch looks to the caller like a cancelled dialog: the
  // record stays untouched and nothing is saved. After adding or resizing a field or an input, a
  // dialog that no longer opens points here.
  if (Application == nullptr || dialog->DataSize() != sizeof(Record))
    return cmCancel;
  return Application->ExecuteDialog(
      std::move(dialog),
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(&data), sizeof(Record)));
}

// Call this after the other controls are inserted. The focus is then on the button inserted last,
// and SelectNext moves it round to the first input.
void AddSaveCancel(TDialog& dialog, int row) {
  AddButtons(dialog, ButtonRow{.Row = row, .Column = 20, .WithDefault = true},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  dialog.SelectNext(false);
}

void ShowError(const std::string& text) {
  MessageBox(text, mfError | mfOKButton);
}

// --- TVLPORTS.TVL ---------------------------------------------------------

std::unique_ptr<TDialog> MakePortDialog() {
  // The order of the inputs is the layout of TPortRecord: number, node name, drive, then the 26
  // mappings. A Pascal string takes one length byte more than its capacity, so the inputs need 4 +
  // 21 + 2 + 26 * 2 = 79 bytes; the static text adds none.
  auto dialog = std::make_unique<TDialog>(TRect(1, 2, 79, 18), "Netzwerk-Port");
  TDialog& d = *dialog;
  AddInputLine(d, 22, 2, 3, 5, 2, "~P~ort-Nummer:");
  AddInputLine(d, 22, 3, 20, 22, 2, "~N~ode-Name:");
  AddInputLine(d, 22, 4, 1, 3, 2, "~L~aufwerk:");
  d.Insert(std::make_unique<TStaticText>(
      TRect(2, 6, 76, 7),
      "Laufwerks-Zuordnung (Laufwerk: so sieht es dieser Node):"));
  // Nine drives to a row, eight columns apart. Z is i = 25: column 2 + 7 * 8 = 58, row 8 + 2 = 10,
  // which leaves row 11 free above the buttons.
  for (int i = 0; i < 26; ++i) {
    const int x = 2 + (i % 9) * 8;
    const int y = 8 + i / 9;
    AddInputLine(d, x + 4, y, 1, 3, x,
                 std::string(1, static_cast<char>('A' + i)) + ":");
  }
  AddSaveCancel(d, 12);
  return dialog;
}

// A port number as the programs compare it: three digits.
std::string PortText(std::string_view digits) {
  // "7" becomes "007". The min keeps the unsigned subtraction from wrapping when the text is
  // longer than three characters; such text comes back unchanged.
  return std::string(3 - std::min<std::size_t>(3, digits.size()), '0') +
         std::string(digits);
}

// Proposes the lowest free number, so gaps are filled: with 001, 002 and 004 listed the new node
// gets 003. The result is only a proposal; NormalisePortRecord decides whether it can be stored.
TPortRecord NewPortRecord(const std::vector<TPortRecord>& ports,
                          const NodeSettings& node) {
  auto taken = [&](int n) {
    return std::any_of(ports.begin(), ports.end(), [&](const TPortRecord& p) {
      return p.Port.Get() == PortText(std::to_string(n));
    });
  };
  int number = 1;
  // The bound keeps the number at three digits. With 001 to 998 in use the search ends at 999
  // without testing it, and the duplicate check on saving has the last word.
  while (number < 999 && taken(number))
    ++number;
  auto record = ZeroRecord<TPortRecord>();
  record.Port = PortText(std::to_string(number));
  record.Drive = node.NodeDrive.empty() ? "C" : node.NodeDrive;
  // Starts with the identity mapping, in which the node sees A: as A:, B: as B: and so on up to
  // Z:.
  for (int i = 0; i < 26; ++i)
    record.DriveMap[static_cast<std::size_t>(i)] =
        std::string(1, static_cast<char>('A' + i));
  return record;
}

// Accepts capitals only, so callers convert the text with UpperCaseText first.
bool IsDriveLetter(const std::string& text) {
  return text.size() == 1 && text[0] >= 'A' && text[0] <= 'Z';
}

// The record as it is stored, or the reason it cannot be.
std::string NormalisePortRecord(TPortRecord& record,
                                const std::vector<TPortRecord>& others) {
  // Works on the record in place and stops at the first fault, so a refused record may already be
  // partly in stored form. RunCheckedDialog passes its working copy, which is then shown again for
  // correction.
  std::string port = Trim(record.Port.Get());
  if (port.empty() || !IsAllDigits(port))
    return "Die Port-Nummer besteht aus Ziffern (001 bis 999).";
  port = PortText(port);
  // Tested after padding, so that "0", "00" and "000" are all refused by one comparison.
  if (port == "000")
    return "Die Port-Nummer besteht aus Ziffern (001 bis 999).";
  record.Port = port;
  // The comparison needs the padded form: an entered "2" is found as a duplicate of "002".
  // `others` must not contain the record being edited, or an unchanged port would clash with
  // itself.
  for (const TPortRecord& other : others)
    if (other.Port.Get() == port)
      return "Port " + port + " ist schon eingetragen.";
  const std::string drive = UpperCaseText(record.Drive.Get());
  if (!IsDriveLetter(drive))
    return "Das Laufwerk ist ein Buchstabe von A bis Z.";
  record.Drive = drive;
  for (auto& mapped : record.DriveMap) {
    const std::string letter = UpperCaseText(mapped.Get());
    // An empty mapping is allowed and stored empty, whereas the node's own drive above must be a
    // letter.
    if (!letter.empty() && !IsDriveLetter(letter))
      return "Die Laufwerks-Zuordnung nennt nur Buchstaben von A bis Z.";
    mapped = letter;
  }
  return {};
}

// --- ADR&IRQ.TVL ----------------------------------------------------------

#pragma pack(push, 1)
struct TAddressLine {
  // Up to four hex digits, enough for a 16-bit address. With the length bytes a line takes 5 + 2 =
  // 7 bytes, and the packing keeps the lines in step with the pairs of inputs in
  // MakeAddressDialog.
  PascalString<4> Base;  // hexadecimal
  PascalString<1> Irq;
};
#pragma pack(pop)
using TAddressDialogData = std::array<TAddressLine, kPortAddressCount>;

// The UARTs of a PC; a table shorter than eight takes them for the rest.
constexpr std::array<std::pair<uint16_t, uint8_t>, kPortAddressCount>
    kStandardUarts = {{{0x3F8, 4},
                       {0x2F8, 3},
                       {0x3E8, 4},
                       {0x2E8, 3},
                       {0x3F8, 4},
                       {0x2F8, 3},
                       {0x3E8, 4},
                       {0x2E8, 3}}};

// Builds the digits from the right: 1016 gives 8, then F, then 3, hence "3F8". The loop runs at
// least once so that zero becomes "0" rather than an empty text.
std::string HexText(unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value % 16]);
    value /= 16;
  } while (value != 0);
  return text;
}

// Reads one to four hex digits in either case, with blanks around them ignored. "3f8" goes 3, 63,
// 1016. The limit of four digits keeps the value at FFFF or below, so the cast to 16 bits loses
// nothing.
std::optional<uint16_t> ParseHex(const std::string& text) {
  const std::string digits = Trim(text);
  if (digits.empty() || digits.size() > 4)
    return std::nullopt;
  unsigned value = 0;
  for (char c : digits) {
    const char u = UpperCaseChar(c);
    if (u >= '0' && u <= '9')
      value = value * 16 + static_cast<unsigned>(u - '0');
    else if (u >= 'A' && u <= 'F')
      value = value * 16 + static_cast<unsigned>(u - 'A' + 10);
    else
      return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

// The result is always a full table. With two records in the file, COM1 and COM2 come from it and
// the later entries from kStandardUarts; records beyond the table's size are ignored.
std::array<TPortAddress, kPortAddressCount> ReadPortTable(
    const std::string& path) {
  const auto stored = WholeRecordsIfPresent<TPortAddress>(path);
  std::array<TPortAddress, kPortAddressCount> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (i < stored.size()) {
      table[i] = stored[i];
    } else {
      table[i].Base = kStandardUarts[i].first;
      table[i].Irq = kStandardUarts[i].second;
    }
  }
  return table;
}

std::unique_ptr<TDialog> MakeAddressDialog(const std::string& title) {
  auto dialog = std::make_unique<TDialog>(TRect(16, 2, 64, 18), title);
  TDialog& d = *dialog;
  d.Insert(std::make_unique<TStaticText>(TRect(10, 1, 44, 2),
                                         "Adresse (hex)  IRQ (0-7)"));
  // Two inputs per row, address before IRQ, as TAddressLine has them. The IRQ input has no label
  // because the heading above names its column, and only COM1 carries a hot key.
  for (int i = 0; i < kPortAddressCount; ++i) {
    const std::string com = "COM" + std::to_string(i + 1) + ":";
    AddInputLine(d, 11, 2 + i, 4, 6, 2, i == 0 ? "COM~1~:" : com);
    AddInputLine(d, 26, 2 + i, 1, 3, 20, "");
  }
  AddButtons(d, ButtonRow{.Row = 12, .Column = 8, .WithDefault = true},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  d.SelectNext(false);
  return dialog;
}

// The table as it is stored, or the reason it cannot be.
std::string ParseAddressData(
    const TAddressDialogData& data,
    std::array<TPortAddress, kPortAddressCount>& table) {
  // `table` is filled line by line, so a fault in COM3 leaves COM1 and COM2 already replaced.
  // Callers must use the table only after an empty result; a retry parses the whole data again.
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::string com = "COM" + std::to_string(i + 1);
    const auto base = ParseHex(data[i].Base.Get());
    if (!base)
      return "Die Basis-Adresse von " + com + " ist keine Hex-Zahl.";
    const std::string irq = Trim(data[i].Irq.Get());
    // Exactly one character is required before it is converted, so the subtraction below yields 0
    // to 7.
    if (irq.size() != 1 || irq[0] < '0' || irq[0] > '7')
      return "Der IRQ von " + com + " liegt zwischen 0 und 7.";
    table[i].Base = *base;
    table[i].Irq = static_cast<uint8_t>(irq[0] - '0');
  }
  return {};
}

// --- Port usage -----------------------------------------------------------

std::string BaudText(const TModemSettings& modem) {
  const BaudChoice choice = BaudIndexTable(modem.BaudIndex.Get());
  if (choice.NoModem)
    return "ohne Modem";
  return LongintToText(choice.BaudRate);
}

// What one node contributes to the usage list. Modem is zeroed while HasModem is false, and a
// zeroed ComIndex would read as COM1, so test HasModem first.
struct NodeUse {
  TPortRecord Record;
  bool HasModem = false;  // TVLMODEM.<port> holds a record
  TModemSettings Modem;
};

// Works in two passes: the settings of all nodes are collected first, because a line can be marked
// as shared only once the others are known.
std::vector<std::string> PortUsageLines(const NodeSettings& node) {
  std::vector<NodeUse> uses;
  for (const TPortRecord& record : WholeRecordsIfPresent<TPortRecord>(
           ProgramFileOf(node, "TVLPORTS.TVL"))) {
    NodeUse use{record, false, ZeroRecord<TModemSettings>()};
    // The stored port text is the file's extension, so port "002" reads TVLMODEM.002. This is one
    // place where the three-digit form matters.
    const auto modems = WholeRecordsIfPresent<TModemSettings>(
        ProgramFileOf(node, "TVLMODEM." + record.Port.Get()));
    if (!modems.empty()) {
      use.HasModem = true;
      use.Modem = modems.front();
    }
    uses.push_back(use);
  }
  const auto table = ReadPortTable(ProgramFileOf(node, "ADR&IRQ.TVL"));
  // True when more than one node with a modem has this COM index. The count includes the node
  // itself, hence "> 1": two modem nodes on index 1 count 2 and both get the mark, while a node
  // set to run without a modem neither counts nor is marked.
  auto sharesLine = [&](const NodeUse& use) {
    if (!use.HasModem || BaudIndexTable(use.Modem.BaudIndex.Get()).NoModem)
      return false;
    return std::count_if(uses.begin(), uses.end(), [&](const NodeUse& other) {
             return other.HasModem &&
                    !BaudIndexTable(other.Modem.BaudIndex.Get()).NoModem &&
                    other.Modem.ComIndex.Get() == use.Modem.ComIndex.Get();
           }) > 1;
  };
  std::vector<std::string> lines;
  for (const NodeUse& use : uses) {
    // The column widths here and below (5, 21, 4, 6, 12, 7, 4) have to agree with the heading in
    // ShowPortUsage.
    std::string line = PadRight(use.Record.Port.Get(), 5) +
                       PadRight(use.Record.NodeName.Get(), 21) +
                       PadRight(use.Record.Drive.Get() + ":", 4);
    if (!use.HasModem) {
      lines.push_back(line + "nicht eingerichtet");
      continue;
    }
    // The stored index counts from zero, so 0 is shown as COM1.
    const unsigned com = use.Modem.ComIndex.Get();
    // Must come before the table is indexed below: the index is read from a file and may lie
    // beyond the last UART.
    if (com >= kPortAddressCount) {
      lines.push_back(line + "COM" + std::to_string(com + 1) +
                      " (ungültig)"_cp);
      continue;
    }
    line += PadRight("COM" + std::to_string(com + 1), 6) +
            PadRight(BaudText(use.Modem), 12) +
            PadRight(HexText(table[com].Base.Get()) + "h", 7) +
            PadRight(std::to_string(table[com].Irq), 4);
    if (sharesLine(use))
      line += "doppelt!";
    lines.push_back(line);
  }
  return lines;
}

// --- DORINFO.DEF ----------------------------------------------------------

#pragma pack(push, 1)
struct TDorinfoData {
  // The capacities also set the length and width of the inputs in MakeDorinfoDialog. A new field
  // has to be entered in ForEachDorinfoField, the labels and the default lines at the same
  // position.
  PascalString<40> BoxName;
  PascalString<20> SysopFirstName;
  PascalString<20> SysopLastName;
  PascalString<5> ComPort;
  PascalString<20> BaudLine;
  PascalString<3> Network;
  PascalString<20> CallerFirstName;
  PascalString<20> CallerLastName;
  PascalString<30> City;
  PascalString<1> Graphics;
  PascalString<5> Level;
  PascalString<5> Minutes;
  PascalString<2> Fossil;
};
#pragma pack(pop)
// Must equal the number of fields visited by ForEachDorinfoField and of lines given by
// DefaultDorinfoLines, since all three are matched by position.
constexpr std::size_t kDorinfoLines = 13;

// The sysop's name is split at its first blank: "Anna Maria Muster" gives "Anna" and "Maria
// Muster". A single word becomes the first name and leaves the last name empty.
std::vector<std::string> DefaultDorinfoLines(const NodeSettings& node) {
  const std::string sysop = Trim(node.Setup.SysopName.Get());
  const std::size_t blank = sysop.find(' ');
  const std::string first =
      blank == std::string::npos ? sysop : sysop.substr(0, blank);
  const std::string last =
      blank == std::string::npos ? std::string() : Trim(sysop.substr(blank));
  return {node.Setup.BoxName.Get(),
          first,
          last,
          node.NoModem ? "COM0" : "COM" + std::to_string(node.ComNumber),
          LongintToText(node.BaudRate) + " BAUD,N,8,1",
          "0",
          "",
          "",
          "",
          "1",
          "10",
          "60",
          node.FossilAllowed ? "-1" : "0"};
}

// Lays the file's lines over the defaults. A file of five lines replaces the first five and keeps
// the other eight defaults; an empty line in the file does replace its default. Lines past the
// thirteenth are not read, so the result has a fixed length that EditDorinfoDefaults can index.
std::vector<std::string> ReadDorinfoLines(const std::string& path,
                                          const NodeSettings& node) {
  std::vector<std::string> lines = DefaultDorinfoLines(node);
  auto reader = TextReader::Open(path);
  if (!reader)
    return lines;
  std::string line;
  for (std::size_t i = 0; i < lines.size() && reader->ReadLine(line); ++i)
    lines[i] = line;
  return lines;
}

// Calls `f` on each field of the data record, in the order of the file's
// lines.
template <typename Visit>
void ForEachDorinfoField(TDorinfoData& data, Visit&& f) {
  // Loading, saving and building the dialog all go through this one order, which keeps file lines,
  // record fields and inputs matched.
  f(data.BoxName);
  f(data.SysopFirstName);
  f(data.SysopLastName);
  f(data.ComPort);
  f(data.BaudLine);
  f(data.Network);
  f(data.CallerFirstName);
  f(data.CallerLastName);
  f(data.City);
  f(data.Graphics);
  f(data.Level);
  f(data.Minutes);
  f(data.Fossil);
}

std::unique_ptr<TDialog> MakeDorinfoDialog() {
  auto dialog =
      std::make_unique<TDialog>(TRect(2, 1, 78, 20), "Standard DORINFO.DEF");
  const char* const labels[kDorinfoLines] = {
      "~B~ox-Name:",      "Sysop-~V~orname:",  "Sysop-~N~achname:",
      "~S~chnittstelle:", "Baud~r~ate-Zeile:", "Ne~t~zwerk:",
      "User-Vorname:",    "User-Nachname:",    "~W~ohnort:",
      "~G~rafik (0-2):",  "~L~evel:",          "~M~inuten:",
      "~F~OSSIL (-1/0):"};
  // Visited only for the capacities of its fields; its contents are not used.
  TDorinfoData shape{};
  std::size_t line = 0;
  ForEachDorinfoField(shape, [&](auto& field) {
    const int maxLen = static_cast<int>(field.kCapacity);
    AddInputLine(*dialog, 22, 2 + static_cast<int>(line), maxLen, maxLen + 2, 2,
                 labels[line]);
    ++line;
  });
  AddSaveCancel(*dialog, 16);
  return dialog;
}

// --- dows.txt -------------------------------------------------------------

struct FileCount {
  std::string Name;
  int32_t Count = 0;
};

// A board without a contents file gives an empty list, so WriteDownloadCounts still names it, with
// a sum of zero.
std::vector<FileCount> CountsOfBoard(const NodeSettings& node,
                                     const TBoardRecord& board) {
  std::vector<FileCount> counts;
  const std::string contents =
      BoardDirectoryOf(node, board) + "\\" + kContentsFileName;
  if (!GetDosFileInfo(contents).Exists)
    return counts;
  for (const TFileEntry& entry : ReadContentEntries(contents))
    counts.push_back(
        {entry.FileName.Get(), TextToLongint(entry.Downloads.Get())});
  // Highest count first. The stable sort leaves files with equal counts in the order in which the
  // entries were read.
  std::stable_sort(
      counts.begin(), counts.end(),
      [](const FileCount& a, const FileCount& b) { return a.Count > b.Count; });
  return counts;
}

// Runs a record's dialog until its input can be stored (`Check` gives no
// reason against it, having put it into stored form) or it is left.
template <typename Record, typename Check>
bool RunCheckedDialog(const std::function<std::unique_ptr<TDialog>()>& make,
                      Record& record, Check check) {
  // Editing happens on a copy, so `record` changes only when the check has passed; after a cancel
  // it is as before.
  Record edited = record;
  // RunDataDialog takes ownership of the dialog, so `make` has to build a new one for each round.
  // `edited` carries the input over, and the user corrects it instead of typing it again.
  while (RunDataDialog(make(), edited) != cmCancel) {
    const std::string fault = check(edited);
    if (fault.empty()) {
      record = edited;
      return true;
    }
    ShowError(fault);
  }
  return false;
}

// Ties the duplicate check to the list's other ports, in the signature that the record list's Edit
// entry takes.
bool RunPortDialog(TPortRecord& record,
                   const std::vector<TPortRecord>& others) {
  return RunCheckedDialog(MakePortDialog, record, [&](TPortRecord& edited) {
    return NormalisePortRecord(edited, others);
  });
}

// --- EVENTS.TVL -----------------------------------------------------------

std::unique_ptr<TDialog> MakeEventDialog() {
  auto dialog = std::make_unique<TDialog>(TRect(6, 4, 74, 17), "System-Event");
  TDialog& d = *dialog;
  AddInputLine(d, 20, 2, 24, 26, 2, "~B~ezeichnung:");
  AddInputLine(d, 20, 3, 8, 10, 2, "~S~tartzeit:");
  AddInputLine(d, 20, 4, 40, 42, 2, "~E~vent-Name:");
  // The boxes fill one word after the three texts, with the first box as its lowest bit. Their
  // order must therefore match kEventActiveBit and kEventLockTimeBit.
  AddCluster<TCheckBoxes>(d, TRect(2, 7, 40, 9),
                          "~O~ptionen:", {"Event aktiv", "Sperrzeit"});
  AddSaveCancel(d, 10);
  return dialog;
}

// The other events are not looked at, so two events may share a start time or a label; the
// parameter is there for the list editor's Edit signature.
bool RunEventDialog(TSystemEventRecord& event,
                    const std::vector<TSystemEventRecord>&) {
  return RunCheckedDialog(
      MakeEventDialog, event, [](TSystemEventRecord& edited) -> std::string {
        const auto start = NormaliseEventStart(Trim(edited.EventStart.Get()));
        if (!start)
          return "Die Startzeit lautet HH:MM oder HH:MM:SS.";
        edited.EventStart = *start;
        // The trimmed label serves only for the test; the label is stored as it was typed. The
        // start time, in contrast, is replaced by its normalised form.
        if (Trim(edited.EventLabel.Get()).empty())
          return "Der Event braucht eine Bezeichnung.";
        return {};
      });
}

}  // namespace

void EditNetworkPorts(const NodeSettings& node) {
  EditRecordList<TPortRecord>(RecordListEditor<TPortRecord>{
      .Path = ProgramFileOf(node, "TVLPORTS.TVL"),
      .Title = "Netzwerk-Ports",
      .Header = " Port:  Node-Name:             Laufwerk:",
      .Line =
          [](const TPortRecord& port) {
            // The widths line up with Header, which begins with a blank of its own.
            return PadRight(port.Port.Get(), 7) +
                   PadRight(port.NodeName.Get(), 22) + port.Drive.Get() + ":";
          },
      .New =
          [&](const std::vector<TPortRecord>& ports) {
            return NewPortRecord(ports, node);
          },
      .Edit = RunPortDialog,
      .DeleteQuestion =
          [](const TPortRecord& port) {
            return "Port " + port.Port.Get() + " wirklich löschen ?"_cp;
          }});
}

void EditSystemEvents(const NodeSettings& node) {
  EditRecordList<TSystemEventRecord>(RecordListEditor<TSystemEventRecord>{
      .Path = ProgramFileOf(node, kSystemEventsFile),
      .Title = "System-Events",
      .Header = " Start:    Bezeichnung:              Aktiv: Sperrzeit:",
      .Line =
          [](const TSystemEventRecord& event) {
            const uint16_t bits = event.EventSwitches.Get();
            return PadRight(event.EventStart.Get(), 10) +
                   PadRight(event.EventLabel.Get(), 26) +
                   PadRight((bits & kEventActiveBit) ? "Ja" : "Nein", 7) +
                   ((bits & kEventLockTimeBit) ? "Ja" : "Nein");
          },
      .New =
          [](const std::vector<TSystemEventRecord>&) {
            // A new event starts active at midnight with the lock time off. Its label is empty, so
            // RunEventDialog cannot save it until one is entered.
            auto event = ZeroRecord<TSystemEventRecord>();
            event.EventStart = "00:00:00";
            event.EventSwitches = kEventActiveBit;
            return event;
          },
      .Edit = RunEventDialog,
      .DeleteQuestion =
          [](const TSystemEventRecord& event) {
            return "Event " + event.EventLabel.Get() + " wirklich löschen ?"_cp;
          }});
}

// The table passes through text and back: HexText fills the dialog's data, ParseAddressData turns
// the accepted input into `table` again.
bool EditPortAddresses(NodeSettings& node) {
  const std::string path = ProgramFileOf(node, "ADR&IRQ.TVL");
  auto table = ReadPortTable(path);
  TAddressDialogData data{};
  for (std::size_t i = 0; i < data.size(); ++i) {
    data[i].Base = HexText(table[i].Base.Get());
    data[i].Irq = std::to_string(table[i].Irq);
  }
  const std::string title = "Basis-Adressen (Port " + node.Port + ": COM" +
                            std::to_string(node.ComNumber) + ")";
  if (!RunCheckedDialog([&] { return MakeAddressDialog(title); }, data,
                        [&](TAddressDialogData& edited) {
                          return ParseAddressData(edited, table);
                        }))
    return false;
  // The table is written whole, so saving also completes a file that was shorter by adding the
  // standard values shown in the dialog.
  WriteRecordBytesOrRaise(path, BytesOfRecords(std::vector<TPortAddress>(
                                    table.begin(), table.end())));
  // Set after the write, so the running node takes over the new addresses only once they have been
  // written.
  node.PortTable = table;
  return true;
}

void ShowPortUsage(const NodeSettings& node) {
  RunListWindow("Port-Belegung",
                " Port Node-Name            Lw. COM   Baudrate    Adresse "
                "IRQ",
                PortUsageLines(node), {{"Zurück"_cp, 3, 1}});
}

void LoadColourSetting(const NodeSettings& node) {
  const auto stored =
      WholeRecordsIfPresent<U16>(ProgramFileOf(node, kColourFileName));
  // Missing data counts as 0, and the range is tested before the cast: a stored 7 selects colour
  // instead of an undefined palette value.
  const unsigned choice = stored.empty() ? 0u : stored.front().Get();
  SetApplicationPalette(choice <= apMonochrome
                            ? static_cast<ApplicationPalette>(choice)
                            : apColor);
}

bool EditColourSetting(const NodeSettings& node) {
  U16 choice{};
  // The radio buttons exchange a single word holding the index of the chosen button, so the button
  // order must be that of the ApplicationPalette values.
  choice = static_cast<uint16_t>(GetApplicationPalette());
  auto dialog =
      std::make_unique<TDialog>(TRect(24, 6, 56, 16), "Farbeinstellung");
  AddCluster<TRadioButtons>(*dialog, TRect(3, 3, 29, 6), "~B~ildschirm:",
                            {"Farbe", "Schwarz/Weiß"_cp, "Monochrom"});
  AddButtons(*dialog, ButtonRow{.Row = 7, .Column = 2, .WithDefault = true},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  dialog->SelectNext(false);
  if (RunDataDialog(std::move(dialog), choice) == cmCancel)
    return false;
  WriteRecordBytesOrRaise(ProgramFileOf(node, kColourFileName),
                          RecordToBytes(choice));
  // Applies the choice by reading it back, through the same range check as at the start. The
  // redraw comes after it, since views already on the screen must be painted again in the new
  // palette.
  LoadColourSetting(node);
  if (Application != nullptr)
    Application->Redraw();
  return true;
}

bool DeleteCallLog(const NodeSettings& node) {
  const std::string path = ProgramFileOf(node, kCallLogFile);
  const CallLog log = ReadCallLog(path);
  // A missing log and one without records are treated alike: the sysop is told and no question is
  // asked.
  if (!log.Exists || log.Records.empty()) {
    MessageBox("Das Anrufer-Protokoll ist leer.", mfInformation | mfOKButton);
    return false;
  }
  if (MessageBox("Anrufer-Protokoll mit " + std::to_string(log.Records.size()) +
                     " Anrufen wirklich löschen ?"_cp,
                 mfConfirmation | mfYesButton | mfNoButton) != cmYes)
    return false;
  // Emptied rather than erased: the online mailbox appends to it while the
  // console runs.
  WriteRecordBytesOrRaise(path, std::string());
  return true;
}

// There is no check between dialog and file: whatever the inputs accept is stored, including empty
// fields.
bool EditDorinfoDefaults(const NodeSettings& node) {
  const std::string path = ProgramFileOf(node, kDorinfoFileName);
  std::vector<std::string> lines = ReadDorinfoLines(path, node);
  TDorinfoData data = ZeroRecord<TDorinfoData>();
  std::size_t i = 0;
  // Relies on ReadDorinfoLines giving one line per field; the index is not tested here.
  ForEachDorinfoField(data, [&](auto& field) { field = lines[i++]; });
  if (RunDataDialog(MakeDorinfoDialog(), data) == cmCancel)
    return false;
  std::string text;
  // Empty fields are written as empty lines too, because a value is known only by its line number.
  ForEachDorinfoField(data, [&](auto& field) { text += field.Get() + "\r\n"; });
  WriteRecordBytesOrRaise(path, text);
  return true;
}

void WriteDownloadCounts(const NodeSettings& node) {
  std::string text = "Downloads der Datei-Bretter\r\n\r\n";
  // The counts are 32-bit values, so the sums are kept in 64 bits to have room for many large
  // ones.
  int64_t total = 0;
  for (const TBoardRecord& board : WholeRecordsIfPresent<TBoardRecord>(
           ProgramFileOf(node, kBoardFileName))) {
    // Boards of other kinds are left out altogether, both from the list and from the total.
    if (board.Kind != kBoardFiles && board.Kind != kBoardNetFiles)
      continue;
    const std::vector<FileCount> counts = CountsOfBoard(node, board);
    int64_t sum = 0;
    text += BoardNameOf(board) + "\r\n";
    for (const FileCount& count : counts) {
      text += "  " + PadRight(count.Name, 14) +
              FormatThousands(count.Count, 10) + "\r\n";
      sum += count.Count;
    }
    text +=
        "  " + PadRight("Summe:", 14) + FormatThousands(sum, 10) + "\r\n\r\n";
    total += sum;
  }
  text += "Downloads gesamt: " + FormatThousands(total, 0) + "\r\n";
  WriteRecordBytesOrRaise(ProgramFileOf(node, kDownloadCountsFileName), text);
}

}  // namespace torvel
