// Dialogs over the box's settings records.  Where every byte of a record
// is a field, the dialog's data record is the file record itself; the
// modem dialog shows the fields the programs use and keeps the rest.
#include "console/systems/setup_dialogs.h"

#include <memory>
#include <string>
#include <vector>

#include "base/config_file.h"
#include "base/net_board_defaults.h"
#include "base/poll_settings.h"
#include "base/protocols.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "console/systems/dialog_parts.h"
#include "console/systems/record_list.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/record_file.h"
#include "platform/text/cp_literal.h"
#include "ui/dialogs.h"
#include "ui/message_box.h"
#include "ui/program.h"

namespace torvel {
namespace {

// One input line of a dialog. MaxLen must equal the capacity of the record's string field, since
// the data of the lines is laid end to end over the record.
struct LineSpec {
  std::string Label;
  int MaxLen;
  bool Masked = false;
};

// A dialog of input lines one below the other (labels at column 2, lines
// at `lineX`), then the groups the caller adds, then OK and cancel.
std::unique_ptr<TDialog> MakeLinesDialog(const std::string& title, int height,
                                         int lineX,
                                         const std::vector<LineSpec>& lines) {
  auto dialog = std::make_unique<TDialog>(TRect(2, 1, 78, 1 + height), title);
  int y = 2;
  for (const LineSpec& list : lines) {
    // A long field gets a narrower window, not a shorter content: 78 characters at lineX 28 ask
    // for 80 columns and get 46, while MaxLen passes through unchanged.
    const int width = std::min(list.MaxLen + 2, 74 - lineX);
    AddInputLine(*dialog, lineX, y, list.MaxLen, width, 2, list.Label)->Masked =
        list.Masked;
    ++y;
  }
  return dialog;
}

// Must come after the other controls: the buttons are inserted last, and SelectNext then moves the
// focus on from them, round to the first input.
void AddOkCancel(TDialog& dialog, int row) {
  AddButtons(dialog, ButtonRow{.Row = row, .Column = 20, .WithDefault = true},
             {{"~S~peichern", cmOK}, {"~A~bbrechen", cmCancel}});
  dialog.SelectNext(false);
}

// Takes the first record of the file; when there is none, the dialog starts from a zero record,
// which shows as empty lines.
template <typename Record>
Record ReadSettingsRecord(const std::string& path) {
  auto records = ReadRecordsIfPresent<Record>(path);
  return records.empty() ? ZeroRecord<Record>() : records.front();
}

// Replaces the file with this single record. A failed write leaves by a run-time error, so code
// after the call can rely on the file being written.
template <typename Record>
void WriteSettingsRecord(const std::string& path, const Record& record,
                         FilePermissions permissions) {
  if (int error = WriteFileAtomic(path, RecordToBytes(record), permissions);
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

// Lays the controls' data directly over the bytes of `record`, so Record must have no padding and
// keep its fields in the order in which the controls were inserted. Without an application nothing
// can be shown, and the caller sees a cancel. Ownership of the dialog passes on with the call.
template <typename Record>
uint16_t RunRecordDialog(std::unique_ptr<TDialog> dialog, Record& record) {
  if (Application == nullptr)
    return cmCancel;
  return Application->ExecuteDialog(
      std::move(dialog),
      std::span<uint8_t>(reinterpret_cast<uint8_t*>(&record), sizeof(Record)));
}

// Reads the record, runs the dialog over it and writes it back on OK.
template <typename Record>
bool EditRecordFile(const std::string& path, std::unique_ptr<TDialog> dialog,
                    Record& record,
                    FilePermissions permissions = FilePermissions::kShared) {
  record = ReadSettingsRecord<Record>(path);
  // The size test must stand first, because the second operand moves the dialog away. Controls
  // that add up to a different number of bytes would shift fields or run past the record, so such
  // a dialog is not run and the result is false, the same as for a cancel.
  if (dialog->DataSize() != sizeof(Record) ||
      RunRecordDialog(std::move(dialog), record) == cmCancel)
    return false;
  WriteSettingsRecord(path, record, permissions);
  return true;
}

void WriteAllRecordsOrRaise(const std::string& path,
                            const std::vector<TProtocolRecord>& records) {
  if (int error = WriteAllRecordsAtomic(path, records); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
}

#pragma pack(push, 1)
// The data the modem dialog's controls exchange, packed so that no padding comes between the
// fields. Their order must follow the controls in EditModemSetup: two radio groups, three input
// lines, then the check boxes.
struct TModemDialogData {
  U16 ComIndex;
  U16 BaudIndex;
  PascalString<20> ResetCommand;
  PascalString<20> HangUpCommand;
  PascalString<20> BusyCommand;
  U16 Switches;
};
#pragma pack(pop)

std::unique_ptr<TDialog> MakeProtocolDialog() {
  auto dialog = MakeLinesDialog(
      "Binäre Übertragungsprotokolle"_cp, 9, 18,
      {{"~N~ame:", 10}, {"~S~enden:", 80}, {"~E~mpfangen:", 80}});
  // Static text carries no data, so the three input lines alone make up the dialog's data.
  dialog->Insert(std::make_unique<TStaticText>(
      TRect(2, 5, 74, 6), "$fossil $port $dateiname $uploadverz"));
  AddOkCancel(*dialog, 6);
  return dialog;
}

}  // namespace

bool EditBoxSetup(NodeSettings& node) {
  // The order and lengths of these lines mirror TSetupRecord; a line added, dropped or moved needs
  // the same change in the record. The size check in EditRecordFile notices a changed total, not
  // two lines swapped.
  auto dialog = MakeLinesDialog("Allgemeine Box-Einstellungen", 16, 28,
                                {{"~B~ox-Name:", 20},
                                 {"~S~ysop-Name:", 24},
                                 {"Brett-Kennung (Vorgabe):", 2},
                                 {"Protokoll für Netz-Polls:"_cp, 10},
                                 {"~W~illkommens-Mail (Datei):", 78},
                                 {"~L~ogoff-Text (Datei):", 80},
                                 {"~T~erminal-Programm:", 78},
                                 {"Start-Online-Zeit (Sek.):", 4},
                                 {"Start-Ratio (Bytes):", 9},
                                 {"MSG-ID-~D~omain:", 40},
                                 {"MSG-ID-~N~ode:", 8}});
  AddOkCancel(*dialog, 14);
  TSetupRecord setup;
  if (!EditRecordFile(ProgramFileOf(node, "TVL_SETUP.CFG"), std::move(dialog),
                      setup))
    return false;
  // Reached after the file is written, so the running node and the file agree.
  node.Setup = setup;
  return true;
}

bool EditModemSetup(NodeSettings& node) {
  if (Application == nullptr)
    return false;
  const std::string path = ProgramFileOf(node, "TVLMODEM." + node.Port);
  TModemSettings modem = ReadSettingsRecord<TModemSettings>(path);
  TModemDialogData data = ZeroRecord<TModemDialogData>();
  data.ComIndex = modem.ComIndex.Get();
  data.BaudIndex = modem.BaudIndex.Get();
  data.ResetCommand = modem.ResetCommand.Get();
  data.HangUpCommand = modem.HangUpCommand.Get();
  data.BusyCommand = modem.BusyCommand.Get();
  data.Switches = modem.Switches.Get();

  auto dialog = std::make_unique<TDialog>(
      TRect(2, 1, 78, 22), "Modem-Einstellungen Port " + node.Port);
  TDialog& d = *dialog;
  AddCluster<TRadioButtons>(
      d, TRect(2, 2, 20, 10), "~S~chnittstelle:",
      {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"});
  // A radio group's value is the position of the chosen label, so this order defines BaudIndex in
  // the file: 0 is 300, 6 is 38400, 9 is no modem. The ten labels need two columns of five rows.
  AddCluster<TRadioButtons>(d, TRect(22, 2, 60, 7), "~B~audrate:",
                            {"300", "1200", "2400", "4800", "9600", "19200",
                             "38400", "57600", "115200", "ohne Modem"});
  AddInputLine(d, 24, 11, 20, 22, 2, "~R~eset-Befehl:");
  AddInputLine(d, 24, 12, 20, 22, 2, "~A~uflegen-Befehl:");
  AddInputLine(d, 24, 13, 20, 22, 2, "B~e~setzt-Befehl:");
  AddCluster<TCheckBoxes>(d, TRect(2, 15, 40, 17), "~O~ptionen:",
                          {"RTS/CTS-Flusskontrolle", "FOSSIL-Treiber erlaubt"});
  AddOkCancel(d, 18);
  if (Application->ExecuteDialog(
          std::move(dialog),
          std::span<uint8_t>(reinterpret_cast<uint8_t*>(&data),
                             sizeof(data))) == cmCancel)
    return false;
  // These six fields go back into the record read from the file, so its other bytes are written
  // unchanged.
  modem.ComIndex = data.ComIndex.Get();
  modem.BaudIndex = data.BaudIndex.Get();
  modem.ResetCommand = data.ResetCommand.Get();
  modem.HangUpCommand = data.HangUpCommand.Get();
  modem.BusyCommand = data.BusyCommand.Get();
  modem.Switches = data.Switches.Get();
  WriteSettingsRecord(path, modem, FilePermissions::kShared);
  // Follows the write, which leaves by a run-time error on failure; the node then keeps its former
  // settings.
  node.Modem = modem;
  node.ModemLoaded = true;
  return true;
}

bool EditNetStandardSettings(const NodeSettings& node) {
  auto dialog = MakeLinesDialog("Netz-Standardeinstellungen", 21, 28,
                                {{"~H~auptserver:", 8},
                                 {"~P~oll-Server:", 8},
                                 {"~T~elefon-Nummer:", 30},
                                 {"~E~igener Node-Name:", 10},
                                 {"Anwahl-~V~ersuche:", 1},
                                 {"Pass~w~ort:", 20, true},
                                 {"~L~ogin-Name:", 10},
                                 {"~I~nit-String:", 50},
                                 {"~A~nwahl-Befehl:", 10},
                                 {"~B~audrate:", 12}});
  // Inserted after the lines because the switches come last in the dialog's data. Each label's
  // position is its bit, so "(keine Funktion)" holds bit 1 and keeps the three labels behind it on
  // bits 2 to 4.
  AddCluster<TCheckBoxes>(*dialog, TRect(2, 13, 50, 18), "~O~ptionen:",
                          {"Alle Bretter annehmen", "(keine Funktion)",
                           "Server ist eine TORVEL-Box",
                           "Pakete im SPOOL parken", "Dupe-Check nach MSG-ID"});
  AddOkCancel(*dialog, 18);
  // Filled by EditRecordFile and then dropped: the node is const and is not updated.
  TPollSettings poll;
  // The poll password stands in the file: the box's own.
  return EditRecordFile(ProgramFileOf(node, "POLL.TVL"), std::move(dialog),
                        poll, FilePermissions::kPrivate);
}

bool EditNetBoardDefaults(const NodeSettings& node) {
  auto dialog = MakeLinesDialog("Vorgaben für neue Netz-Bretter"_cp, 10, 28,
                                {{"~L~öschtage:"_cp, 2},
                                 {"~I~nhalts-Level:", 1},
                                 {"~S~chreib-Level:", 1},
                                 {"Le~s~e-Level:", 1},
                                 {"Lauf~w~erk:", 1}});
  AddOkCancel(*dialog, 8);
  TNetBoardDefaults defaults;
  return EditRecordFile(ProgramFileOf(node, kNetBoardDefaultsFileName),
                        std::move(dialog), defaults);
}

bool EditExternalPrograms(const NodeSettings& node) {
  if (Application == nullptr)
    return false;
  const std::string path = ProgramFileOf(node, "EXT.TVL");
  TExternalsRecord record =
      ReadExternalsRecord(path).value_or(ZeroRecord<TExternalsRecord>());
  auto dialog = MakeLinesDialog("Externe Programme", 15, 24,
                                {{"~V~iren-Scanner:", 50},
                                 {"~S~ysop-Shell (F9):", 50},
                                 {"~U~ser-Editor:", 50},
                                 {"Frei ~1~:", 50},
                                 {"Frei ~2~:", 50},
                                 {"Frei ~3~:", 50},
                                 {"Frei ~4~:", 50},
                                 {"Frei ~5~:", 50},
                                 {"Frei ~6~:", 50}});
  AddOkCancel(*dialog, 12);
  if (RunRecordDialog(std::move(dialog), record) == cmCancel)
    return false;
  if (int error = WriteExternalsRecord(path, record); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
  return true;
}

void EditTransferProtocols(const NodeSettings& node) {
  const std::string path = ProgramFileOf(node, "TVLPROT.TVL");
  // The test is for the file, not for records, so an existing empty list stays empty. The default
  // is on disk before the list opens, and leaving with ESC keeps it there.
  if (!GetDosFileInfo(path).Exists)
    WriteAllRecordsOrRaise(path, {DefaultProtocolRecord()});
  EditRecordList<TProtocolRecord>(RecordListEditor<TProtocolRecord>{
      .Path = path,
      .Title = "Binäre Übertragungsprotokolle"_cp,
      .Header = " Name:       Senden:",
      .Line =
          [](const TProtocolRecord& protocol) {
            // Names have at most 10 characters, so padding to 12 leaves at least two blanks and
            // the commands line up.
            return PadRight(protocol.ProtocolName.Get(), 12) +
                   protocol.SendCommand.Get();
          },
      .New =
          [](const std::vector<TProtocolRecord>&) {
            return ZeroRecord<TProtocolRecord>();
          },
      .Edit =
          [](TProtocolRecord& protocol, const std::vector<TProtocolRecord>&) {
            // Works on a copy so that a cancel or an empty name leaves the list's record as it
            // was. Returning false makes EditRecordList write nothing; on an insert the new record
            // is dropped.
            TProtocolRecord edited = protocol;
            if (RunRecordDialog(MakeProtocolDialog(), edited) == cmCancel ||
                edited.ProtocolName.Empty())
              return false;
            protocol = edited;
            return true;
          },
      .DeleteQuestion =
          [](const TProtocolRecord& protocol) {
            return "Protokoll " + protocol.ProtocolName.Get() +
                   " wirklich löschen ?"_cp;
          }});
}

}  // namespace torvel
