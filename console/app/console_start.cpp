/*
 * Runs a console session from program start to exit code. RunConsole sets up the units, works out
 * the port, loads the node's settings, creates missing data files, may take the modem line, runs
 * the application and says farewell. The steps share their results through ConsoleNode, Console,
 * CallState and SerialState, so their order matters: LoadConsoleSettings has to change to the
 * program directory before the data files are opened by their bare names.
 */
#include "console/app/console_start.h"
#include "console/systems/port_dialogs.h"

#include <cctype>
#include <cstdio>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/printer_table.h"
#include "base/serial_driver.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/call_state.h"
#include "console/app/console_app.h"
#include "console/app/console_state.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/screen/terminal.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "platform/text/record_fields.h"

namespace torvel {

namespace {

// Without ADR&IRQ.TVL the shared loader ends the program before the
// first-start setup could ever write it; the console starts with the
// standard addresses of a PC instead (COM1 3F8h/4, COM2 2F8h/3, COM3
// 3E8h/4, COM4 2E8h/3, repeated for COM5 to COM8).
void WriteStandardUartTableWhenMissing() {
  if (FileExists("ADR&IRQ.TVL"))
    return;
  std::string bytes;
  for (int com = 0; com < kPortAddressCount; ++com) {
    auto address = ZeroRecord<TPortAddress>();
    // com counts from 0: com 5 is COM6, odd with 5 % 4 = 1, so it gets 2F8h and IRQ 3 like COM2.
    const bool odd = (com % 2) == 1;
    address.Base = static_cast<uint16_t>((com % 4) < 2 ? (odd ? 0x2F8 : 0x3F8)
                                                       : (odd ? 0x2E8 : 0x3E8));
    address.Irq = odd ? 3 : 4;
    bytes += RecordToBytes(address);
  }
  WriteFileAtomic("ADR&IRQ.TVL", bytes);
}

// The busy command goes out only when the FOSSIL driver is not allowed
// and the sysop asked for it; a node without modem has no line.
bool TakesLine() {
  const NodeSettings& node = ConsoleNode();
  return !node.FossilAllowed && !node.NoModem && node.ComPortValid &&
         CallState().Switches.Get(SwitchName::ModemBusyInSo);
}

// The console counts as a local call, so the caller output never reaches
// the modem; its own modem commands do.
void SendConsoleModemCommand(std::string_view command) {
  TSerialState& serial = SerialState();
  // The flag is lowered only around the send and then put back to its earlier value, so the rest
  // of the session still counts as local.
  const bool local = serial.LocalCall;
  serial.LocalCall = false;
  // The carriage return ends the command; without it the modem would go on waiting for more.
  SendToModem(std::string(command) + "\r");
  serial.LocalCall = local;
}

void OpenConsoleLine() {
  TSerialState& serial = SerialState();
  const bool local = serial.LocalCall;
  serial.LocalCall = false;
  OpenPort(ConsoleNode().BaudRate, ConsoleNode().ComNumber);
  serial.LocalCall = local;
}

// The farewell goes to the screen and, when a terminal shows it, also to
// the terminal's normal screen, where it stays after the program ended.
class FarewellText {
 public:
  // Asked once, so that all output of this object takes the same way.
  FarewellText() : interactive_(TerminalIsInteractive()) {}
  // Pushes out what stdio still buffers, so the text is on the terminal before ShowFarewell goes
  // on to close the port.
  ~FarewellText() { std::fflush(stdout); }
  FarewellText(const FarewellText&) = delete;
  FarewellText& operator=(const FarewellText&) = delete;

  void Colour(int foreground, int background) {
    GetScreen().TextColor(foreground);
    GetScreen().TextBackground(background);
    if (interactive_) {
      // The screen counts blue as 1 and red as 4, ANSI the other way round, so the table
      // translates. Colour(15, 4) takes 15 & 7 = 7 with the bold prefix and maps background 4 to
      // 1, which sends ESC[0;1;37;41m.
      static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
      std::printf("\x1b[0;%s3%d;4%dm", foreground >= 8 ? "1;" : "",
                  kAnsi[foreground & 7], kAnsi[background & 7]);
    }
  }
  void Write(std::string_view cp437) {
    GetScreen().Write(cp437);
    if (interactive_)
      std::fputs(Cp437ToUtf8(cp437).c_str(), stdout);
  }
  void Reset() {
    if (interactive_)
      std::fputs("\x1b[0m", stdout);
  }

 private:
  bool interactive_;
};

}  // namespace

void PlainTextMode() {
  Screen& screen = GetScreen();
  screen.TextBackground(0);
  screen.TextColor(7);
  screen.TextMode(kTextModeCo80);
}

// Only the first three characters count and are checked: "12a4" gives "12A", "1-2" gives no port,
// and an empty argument gives "001".
std::optional<std::string> ConsolePortOf(std::string_view argument) {
  if (argument.empty())
    return std::string("001");
  std::string port(argument.substr(0, 3));
  for (char& c : port) {
    // The cast is needed because isalnum is undefined for negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c)))
      return std::nullopt;
    c = UpperCaseChar(c);
  }
  return port;
}

void LoadConsoleSettings(std::string_view port) {
  NodeSettings& node = ConsoleNode();
  node.Port = std::string(port);
  ChangeToProgramDir(ProgramDirectoryOf(node));
  // Must come before LoadPortSettings, which would otherwise meet the missing table.
  WriteStandardUartTableWhenMissing();
  LoadPortSettings(node, port);
  TCallState& call = CallState();
  call.PortText = std::string(port);
  call.PortNumber = static_cast<uint8_t>(TextToInteger(port));
  LoadSwitchSettings(call.Switches);
  LoadColourSetting(node);
}

// For the user, counter and board files an empty file counts as missing; the ports file is only
// tested for existence. Files with content are left alone.
void CreateMissingDataFiles() {
  const std::string port = Console().Port;
  if (!IsFileNonEmpty(kUserFileName))
    WriteFileAtomic(kUserFileName, "", FilePermissions::kPrivate);
  for (const std::string& counter :
       {"TVLMAIL." + port, std::string("TORVEL.NR")})
    if (!IsFileNonEmpty(counter))
      WriteFileAtomic(counter, CounterText(0));
  if (!IsFileNonEmpty(kBoardFileName))
    WriteFileAtomic(kBoardFileName, "");
  PlainTextMode();
  if (!FileExists("TVLPORTS.TVL")) {
    auto record = ZeroRecord<TPortRecord>();
    record.Port = "001";
    record.NodeName = ConsoleNode().Setup.BoxName.Get().substr(0, 20);
    record.Drive = std::string(1, Console().ConsoleDrive);
    // Each drive starts out mapped to itself, index 0 to "A" and index 25 to "Z".
    for (int i = 0; i < 26; ++i)
      record.DriveMap[static_cast<std::size_t>(i)] =
          std::string(1, static_cast<char>('A' + i));
    WriteFileAtomic("TVLPORTS.TVL", RecordToBytes(record));
  }
}

void ShowFarewell() {
  PlainTextMode();
  // Leaves the terminal's full-screen display first, so that the text printed below lands on the
  // normal screen.
  if (TerminalIsInteractive())
    SuspendTerminal();
  {
    FarewellText out;
    out.Colour(15, 4);
    out.Write(" TORVEL ");
    out.Colour(0, 7);
    out.Write(" Die Konsole wird beendet. Auf Wiedersehen! ");
    out.Colour(7, 0);
    out.Write("\r\n\r\n");
    out.Colour(10, 0);
    out.Write("Mailbox-Port: " + Console().Port + " wird runtergefahren...");
    if (Console().LineTaken) {
      out.Colour(14, 0);
      out.Write("\r\nBitte warten: Setze Modem-Parameter zurück..."_cp);
      SendConsoleModemCommand(ConsoleNode().Modem.HangUpCommand.Get());
      // Gives the modem time to take the hang-up command before the port is closed.
      SleepMilliseconds(2000);
      ClosePort();
      out.Write("OK");
    }
    out.Colour(7, 0);
    out.Write("\r\n");
    out.Reset();
  }
  // Also reached when no line was taken, and for the second time when one was, so ClosePort has to
  // accept a port that is not open.
  ClosePort();
}

// Returns kNodeToMailboxCode when the port argument is unusable or the port's SYSOP file is
// missing, and kConsoleEndCode after a session that ran.
int RunConsole(ProgramContext& context) {
  InitPrinterTable();
  InitScreenUnit();
  InitSerialUnit();
  StoreLoginTime();
  TCallState& call = CallState();
  call.LocalCall = true;
  SerialState().LocalCall = true;
  const std::optional<std::string> port = ConsolePortOf(context.Argument(1));
  if (!port) {
    PlainTextMode();
    return kNodeToMailboxCode;
  }
  ConsoleState& console = Console();
  console.Port = *port;
  // Comes before the change to the program directory, so the name refers to the directory current
  // at the start.
  DeleteFileIfExists(*port + ".BAT");

  LoadConsoleSettings(*port);
  // Read after the directory change, and before CreateMissingDataFiles, which writes this drive
  // into the ports record.
  console.ConsoleDrive = GetCurrentDrive();
  if (FileExists("TVLMODEM." + *port) && FileExists("TVL_SETUP.CFG"))
    CreateMissingDataFiles();
  if (!FileExists("SYSOP." + *port)) {
    PlainTextMode();
    return kNodeToMailboxCode;
  }

  call.ConsoleSession = true;
  // Mail written at the console carries the sysop as writer, with the
  // sysop's rights.
  call.User.UserName = ConsoleNode().Setup.SysopName.Get().substr(0, 30);
  call.User.Level = 9;

  if (TakesLine()) {
    OpenConsoleLine();
    SleepMilliseconds(1000);
    SendConsoleModemCommand(ConsoleNode().Modem.BusyCommand.Get());
    // ShowFarewell hangs up and restores the modem only when this is set.
    console.LineTaken = true;
  }

  PlainTextMode();
  {
    // The scope destroys the application before ShowFarewell resets the text mode and writes to
    // the screen itself.
    TConsoleApp app;
    app.Init();
    app.Run();
  }
  ShowFarewell();
  return kConsoleEndCode;
}

}  // namespace torvel
