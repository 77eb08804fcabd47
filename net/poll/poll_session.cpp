/*
 * Takes one call to a mail server from the closed port to the unpacked mail. PollServer runs the
 * steps in a fixed order, and each relies on the port and line state left by the one before. A
 * failed dial returns false to the caller, while most failures after the connection end the
 * program with exit code 0 through EndSession or Halt. The steps pass results to each other mainly
 * through files: the upload marker says whether the send worked, and the presence of PUFFER.LZH in
 * GET says whether something came. g_sessionLog is set only while the login and the wait for the
 * data request run, so that an end in that stretch leaves a note in the log.
 */
#include "net/poll/poll_session.h"

#include <cstdio>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/modem.h"
#include "base/progress.h"
#include "base/protocols.h"
#include "base/serial_driver.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/poll/buffer_unpack.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr char kEscape = 27;
constexpr int kPollStepMs = 10;
// Compared with whole seconds by "greater than", so the wait gives up when 56 full seconds have
// passed.
constexpr int kLoginLimitSeconds = 55;
// Text without a prompt is thrown away once it grows past this, which bounds the search repeated
// after each byte.
constexpr std::size_t kLoginTextLimit = 150;
constexpr std::size_t kPromptTextLimit = 253;
// A node with this baud index goes through the modem dialogue on the screen, but InitModem sends
// it no command.
constexpr int kNoModemBaudIndex = 9;

void Log(const std::string& text) {
  LogPollNote(text);
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Rounds down to full seconds: 1,999,999 microseconds give 1. The monotonic clock keeps the limits
// independent of changes to the time of day.
int64_t SecondsSince(int64_t startMicros) {
  return (GetClock().MonotonicMicros() - startMicros) / 1000000;
}

std::string CurrentTime() {
  return GetTimeText(true);
}

// NETPROTO.<port>, the log of the current attempt.
class PollLog {
 public:
  explicit PollLog(const PollNode& poll)
      : path_(poll.ProgramFile("NETPROTO." + poll.Port())) {}

  // Has to run before the first Line or Text, which add to the log through Append.
  void Rewrite(const std::string& server) {
    auto writer = TextWriter::Create(path_);
    if (!writer)
      return;
    writer->WriteLine("TVL-MAILER V1.00 - der Netz-Mailer der TORVEL-Mailbox");
    writer->WriteLine();
    writer->WriteLine();
    writer->WriteLine("Anwahl des Servers: " + server +
                      " um: " + CurrentTime());
    writer->Close();
  }
  void Line(const std::string& text) { Append(text, true); }
  void Text(const std::string& text) { Append(text, false); }

 private:
  // Opens and closes the file for each entry. The program can end in the middle of a session
  // through Halt, and NoteBufferKept opens the same file on its own, so no writer may stay open
  // between entries.
  void Append(const std::string& text, bool lineEnd) {
    auto writer = TextWriter::Append(path_);
    if (!writer)
      return;
    if (lineEnd)
      writer->WriteLine(text);
    else
      writer->Write(text);
    writer->Close();
  }
  std::string path_;
};

// A failed write is logged and the poll goes on; callers get no result.
void WriteOneLineFile(const std::string& dosPath, const std::string& line) {
  if (int error = WriteTextFileAtomic(dosPath, {line}); error != kDosOk)
    Log("cannot write " + dosPath);
}

// The log of the session under way: a session that ends before its
// buffer went out says so there, the buffer staying for the next poll.
std::string g_sessionLog;

// Does nothing while no session log is set. Clearing the path afterwards makes the note appear
// once, however often the ending code comes through here.
void NoteBufferKept() {
  if (g_sessionLog.empty())
    return;
  auto writer = TextWriter::Append(g_sessionLog);
  if (writer) {
    writer->WriteLine("-> Puffer wurde nicht übertragen !! <-"_cp);
    writer->Close();
  }
  g_sessionLog.clear();
}

// What `Logoff` does for the poll, which has no caller whose record could
// be saved: the line hung up by DTR while the port is open, exit code 0.
[[noreturn]] void EndSession() {
  // The note comes first, because Halt does not return and nothing after it could write the log.
  NoteBufferKept();
  DropDtr();
  // DTR is held low for a second so that the modem has time to notice the drop before it is raised
  // again.
  SleepMilliseconds(1000);
  RaiseDtr();
  SleepMilliseconds(1000);
  ClosePort();
  GetScreen().TextMode(kTextModeCo80);
  Halt(0);
}

void DeletePollRequest(const PollNode& poll) {
  DeleteFileIfExists(poll.ProgramFile("POLL." + poll.Port()));
}

// The transfer commands are built as for a caller who is not local; the
// messages of the builder go to the local screen.
class PollProtocolIo : public ProtocolCallerIo {
 public:
  void WriteLine(std::string_view text) override { WriteLocalLine(text); }
  bool IsLocalCall() override { return false; }
  void ClearScreenWithStatusLine() override {}
  // Nobody is there to answer, so a question from the command builder gets an empty reply.
  std::string AskLine(std::string_view, std::size_t) override { return {}; }
  void CopyFileWithProgress(const std::string&, const std::string&,
                            const std::string&) override {}
};

// False when the batch could not be written; the callers then do not run it.
bool WriteBatch(const std::vector<std::string>& lines) {
  return WriteTextFileAtomic("UPLOAD.BAT", lines) == kDosOk;
}

// The result of the run is not looked at here. Transfer judges the outcome by the files that exist
// afterwards.
void RunBatch() {
  RunProgram("UPLOAD.BAT", "");
  DeleteFileIfExists("UPLOAD.BAT");
}

// A buffer left in GET by an earlier poll that never unpacked it is not
// this poll's answer: its mail is unpacked first, so that it neither
// counts as received nor is lost (a damaged one goes to SICHER).
void UnpackOlderBuffer(const PollNode& poll, const std::string& received,
                       std::string_view unpackDir) {
  if (!GetDosFileInfo(received).Exists)
    return;
  LogPollNote("an older received buffer is unpacked first");
  // UPLOAD.BAT and CHECK.<port> are named without a path, so the transfer that follows needs the
  // same current directory as before the unpacking.
  std::string here = GetCurrentDirectory();
  UnpackBuffer(poll, unpackDir, true);
  ChangeDirectory(here);
}

void ShowText(const std::string& text) {
  GetScreen().Write(text);
}

}  // namespace

std::string UploadMarkerName(std::string_view port) {
  return "CHECK." + std::string(port);
}

void DrawSpinner(int& phase, int column, int row) {
  static const char kPhases[] = {'-', '\\', '|', '/', '-', '|', '/'};
  // Checked before the table is read, so a phase outside 0..6 starts again at the first character
  // instead of indexing past the table.
  if (phase < 0 || phase > 6)
    phase = 0;
  WriteAt(column, row, std::string(1, kPhases[phase]));
  phase = phase >= 6 ? 0 : phase + 1;
}

void ModemSendText(std::string_view text) {
  for (char c : text) {
    // The extra pause adds to the one after the previous character: "A\r" takes 200 + 500 + 200 =
    // 900 ms.
    if (c == '\r')
      SleepMilliseconds(500);
    SendSerialByte(static_cast<uint8_t>(c));
    SleepMilliseconds(200);
  }
}

// Leaves the port closed, so the caller has to open it again; InitModem does so at the top of its
// loop. The buffers are purged first, while the port is still open.
void ResetSerialPort(const PollNode& poll) {
  PurgeInput();
  PurgeOutput();
  FlushOutput();
  ClosePort();
  // The UART reset of DOS has nothing to do on a host line, which the
  // next open sets up afresh; an installed UART.COM still runs.
  auto uart = FindDosProgram("UART.COM");
  if (uart)
    RunDosProgram(*uart, {std::to_string(poll.Node.ComNumber)},
                  OutputRedirection{"/dev/null", false});
}

// Stage 0 draws the whole box with the first lamp lit, and must come first. Other stages repaint
// just the last lamp: lamps stand 4 columns apart from column 28, so lamp 5 is at 28 + 4 * 5 = 48.
// Stage 1 lights it, any other value shades it.
void ShowModemInitBox(int stage) {
  const std::string full(3, '\xDB');
  const std::string shade(3, '\xB0');
  if (stage == 0) {
    DrawShadowBox(20, 7, 60, 14, 15, 3, true);
    WriteAt(22, 8, 15, 3, "Initialisiere Modem... (ESC=Abbrechen)");
    WriteAt(28, 10, 15, 3, "COM DSR CTS RIN DCD TXD");
    WriteAt(28, 11, 15, 3, full);
    for (int lamp = 1; lamp < 6; ++lamp)
      WriteAt(28 + 4 * lamp, 11, 15, 3, shade);
    return;
  }
  WriteAt(48, 11, 15, 3, stage == 1 ? full : shade);
}

void InitModem(PollNode& poll, std::string_view initString,
               std::string_view baudText) {
  // This mode leaves before the port or the screen is touched. A node without a modem by its baud
  // index still passes through the port set-up and the boxes below.
  if (UpperCaseText(poll.Mode) == "NOMODEM")
    return;
  const bool noModem = poll.Node.Modem.BaudIndex == kNoModemBaudIndex;
  SaveScreen();
  // Each pass closes and reopens the port, so the same code serves the first try and a retry after
  // ResetSerialPort. The loop is left by break when the modem answered or there is none, by return
  // on "CANCEL", and otherwise by Halt.
  while (true) {
    ClosePort();
    OpenPort(TextToLongint(baudText), poll.Node.ComNumber);
    PurgeInput();
    SleepMilliseconds(100);
    PurgeOutput();
    SleepMilliseconds(100);
    FlushOutput();
    SleepMilliseconds(500);
    PurgeInput();

    WriteAt(17, 3, 15, 1, "Modem-Reset       ");
    ShowModemInitBox(0);
    std::string reset = poll.Node.Modem.ResetCommand.Get();
    WriteAt(22, 13, 0, 3, reset);
    if (!noModem) {
      std::string answer = SendModemCommand(reset, 9);
      WriteAt(22, 13, 0, 3, PadRight(answer, 30));
      // A cancelled dialogue gives back the screen saved above and skips the flow control and tone
      // steps at the end.
      if (answer == "CANCEL") {
        RestoreScreen();
        return;
      }
      SleepMilliseconds(500);
      // "NO CARRIER" is also what a silent modem leads to here. It is not final at the reset: the
      // line gets a break, the buffers are emptied twice, and the init string is still tried
      // below.
      if (answer == "NO CARRIER") {
        FlushOutput();
        SendBreak();
        PurgeInput();
        PurgeOutput();
        if (poll.SignalTones)
          Beep();
        SleepMilliseconds(1000);
        PurgeInput();
        PurgeOutput();
        SleepMilliseconds(1000);
      }
    }

    WriteAt(17, 3, 15, 1, "Modem-Init        ");
    ShowModemInitBox(1);
    if (noModem)
      break;
    std::string answer = SendModemCommand(initString, 9);
    if (answer == "CANCEL") {
      RestoreScreen();
      return;
    }
    SleepMilliseconds(500);
    WriteAt(22, 13, 0, 3, PadRight(answer, 30));
    // Any answer other than "NO CARRIER" counts as success; the text is not compared with "OK".
    if (answer != "NO CARRIER")
      break;
    // What matters is whether MODE is set, not its value. Without it the set-up repeats until the
    // modem answers or ESC is pressed; with it the first failure ends the program.
    if (GetEnvValue("MODE").empty()) {
      // A dead modem was tried again without end; the sysop's ESC now
      // ends the program instead.
      if (KeyPressed() && ReadKey() == kEscape) {
        ClosePort();
        Halt(0);
      }
      ResetSerialPort(poll);
      // ResetSerialPort left the port closed, and the next pass opens it again.
      continue;
    }
    if (FileExists("ATCAPI.COM")) {
      GetScreen().TextMode(kTextModeCo80);
      WriteLocalLine("Unterstützung der ELSA PCFPro-Karte..."_cp);
      WriteLocalLine(
          "Wegen INIT-Schwierigkeiten wird der Fossil-Treiber der ELSA-Karte");
      WriteLocalLine("aus dem Speicher entfernt und neu installiert.");
      WriteLocalLine("");
      // The batch is named after the port, 001.BAT for port 001. It is only written here; the
      // program then closes the port and ends without running it.
      WriteTextFileAtomic(poll.Port() + ".BAT",
                          {"@echo off", "LH ATCAPI.COM /D", "LH ATCAPI.COM",
                           "ECHO Vorgang Abgeschlossen. Starte TORVEL neu..."});
      ClosePort();
      Halt(0);
    }
    if (poll.SignalTones)
      for (int i = 0; i < 3; ++i)
        Beep();
    ShowWaitBoxFor("Modem konnte nicht initialisiert werden !!", 0, false);
    // DTR is dropped before ClosePort, while the port can still control the line.
    DropDtr();
    PurgeInput();
    PurgeOutput();
    FlushOutput();
    ClosePort();
    SleepMilliseconds(1000);
    Halt(0);
  }
  SleepMilliseconds(500);
  ShowModemInitBox(1);
  // Bit 0 of the switches turns hardware flow control on: 3 & 1 gives 1 and switches it on, 2 & 1
  // gives 0 and switches it off.
  SetFlowControl((poll.Node.Modem.Switches.Get() & 1u) != 0);
  if (poll.SignalTones)
    PlayToneSweep();
  RestoreScreen();
}

void ShowPollBegin(const PollNode& poll) {
  const std::string server = poll.Poll.PollServer.Get();
  FillScreen(0xB1, 9);
  DrawShadowBox(5, 2, 70, 21, 3, 3, true);
  DrawShadowBox(8, 12, 68, 20, 7, 0, false);
  // The value starts where its label ends, so the dotted labels have to keep one length for the
  // values to line up.
  auto row = [](int y, const std::string& label, const std::string& value) {
    WriteAt(8, y, 0, 3, label);
    WriteAt(8 + static_cast<int>(label.size()), y, 14, 3, value);
  };
  row(3, "Poll-Begin...............: ", CurrentTime());
  row(4, "Verwendeter Node-Name....: ", poll.Poll.OwnNode.Get());
  // Counts the attempt about to be made: after two failed dials the screen shows 3.
  row(5, "Anwahlversuche / Port....: ",
      std::to_string(poll.FailedDials + 1) + " / " + poll.Port());
  row(6, "SERVER-Name..............: ", server);
  // Besides drawing the screen, this leaves the server name in SERVER.<port>.
  WriteOneLineFile(poll.ProgramFile("SERVER." + poll.Port()), server);
  row(7, "SERVER-Nummer............: ", poll.Poll.PhoneNumber.Get());
  row(8, "SERVER-POLL-Verfahren....: ", poll.Method);
  // With the Janus method, row 9 stays empty and the later rows keep their places.
  if (poll.Method != "ZCONNECT (Janus)")
    row(9, "Name des Hauptservers....: ", poll.Poll.MainServer.Get());
  row(10, "Baudrate.................: ", poll.Poll.BaudText.Get());
  row(11, "Version des Mailer.......: ", "1.00");
  SetWindow(5, 17, 76, 22);
  GetScreen().TextColor(14);
  GetScreen().TextBackground(0);
}

// The received text is turned to capitals before the search, so prompt1 and prompt2 must be given
// in capitals to match. Bytes after the prompt stay unread for the next wait.
bool WaitForLoginPrompt(PollNode& poll, std::string_view prompt1,
                        std::string_view prompt2, bool abortByKey,
                        std::string& received) {
  received.clear();
  int64_t start = GetClock().MonotonicMicros();
  bool answered = false;
  // Takes the bytes as they came, before they are turned to capitals. If it cannot be created, the
  // wait runs without it.
  auto log = TextWriter::Create(poll.ProgramFile("POLLLOG."));
  while (true) {
    if (SecondsSince(start) > kLoginLimitSeconds) {
      if (log)
        log->Close();
      EndSession();
    }
    // Allowing the key abort also shortens the limit: after 10 seconds, or on a key, the wait
    // returns false with the port closed.
    if (abortByKey && (SecondsSince(start) >= 10 || KeyPressed())) {
      PurgeInput();
      PurgeOutput();
      ClosePort();
      return false;
    }
    bool any = false;
    while (IsInputAvailable()) {
      any = true;
      char byte = static_cast<char>(ReadSerialByte());
      if (log)
        log->Write(std::string_view(&byte, 1));
      received += UpperCaseChar(byte);
      if (Contains(received, "NO CARRIER")) {
        if (log)
          log->Close();
        ShowText("NO CARRIER");
        ClosePort();
        Beep();
        GetScreen().TextMode(kTextModeCo80);
        WriteLocalLine("Starte Mailbox neu...");
        // Has to come before EndSession, which does not return.
        DeletePollRequest(poll);
        EndSession();
      }
      if (received.size() > kLoginTextLimit)
        received.clear();
      // One flag covers both replies, so the server gets a single "#" or a single CR, whichever
      // request is seen first. The text is cleared after "[#]", and the login prompt must then
      // arrive afterwards.
      if (!answered && Contains(received, "[#]")) {
        answered = true;
        SendToModem("#");
        received.clear();
      }
      // The word stays in the text after the reply, so without the flag every further byte would
      // send another CR.
      if (!answered && Contains(received, "RETURN")) {
        answered = true;
        SendToModem("\r");
      }
      // Either ending will do: "Name:" matches as "NAME:", and "Benutzername EIN:" matches through
      // "EIN:".
      if (Contains(received, prompt1) || Contains(received, prompt2)) {
        if (log)
          log->Close();
        return true;
      }
    }
    // Sleeps only when a pass found no input, so waiting bytes are read without delay.
    if (!any)
      SleepMilliseconds(kPollStepMs);
  }
}

bool WaitForPrompt(PollNode& poll, std::string_view prompt, bool abortByKey,
                   std::string& received) {
  // Input that arrives during this pause is not purged and is still searched for the prompt.
  SleepMilliseconds(1500);
  received.clear();
  int64_t start = GetClock().MonotonicMicros();
  while (true) {
    if (abortByKey && KeyPressed()) {
      ReadKey();
      // "+++" is the Hayes escape to command mode. The modem expects silence after it before it
      // takes a command, hence the pause before ATH. The port stays open for the caller.
      SendToModem("+++");
      SleepMilliseconds(1500);
      SendToModem("ATH\r");
      return false;
    }
    int64_t seconds = SecondsSince(start);
    // The carrier is looked at only in the last ten seconds of each minute of waiting: at 55 s and
    // at 112 s (112 % 60 = 52), but not at 65 s.
    if (seconds % 60 >= 50 && !HasCarrier())
      EndSession();
    // The limit counts from the start of the wait; text that is not the prompt does not extend it.
    if (seconds > poll.PromptLimitSeconds) {
      Log("no \"" + std::string(prompt) + "\" from the server in time");
      return false;
    }
    bool any = false;
    while (IsInputAvailable()) {
      any = true;
      received += static_cast<char>(ReadSerialByte());
      // The line is already gone, so this ending closes the port without the DTR steps of
      // EndSession.
      if (Contains(received, "NO CARRIER")) {
        ShowText("NO CARRIER");
        NoteBufferKept();
        ClosePort();
        SleepMilliseconds(2000);
        GetScreen().TextMode(kTextModeCo80);
        Halt(0);
      }
      if (received.size() > kPromptTextLimit)
        received.clear();
      if (Contains(received, prompt))
        return true;
    }
    if (!any)
      SleepMilliseconds(kPollStepMs);
  }
}

namespace {

// Steps 6 to 8: login name, own node name, password.
void LogIn(PollNode& poll, PollLog& log, std::string_view ownNode,
           std::string_view password) {
  std::string received;
  const std::string login = poll.Poll.LoginName.Get();
  WriteLocalLine("NETZLOGIN...: ");
  if (!WaitForLoginPrompt(poll, "NAME:", "EIN:", false, received)) {
    DeletePollRequest(poll);
    EndSession();
  }
  WriteLocalLine(login);
  log.Line("- NETZLOGIN : " + login);
  WriteLocalLine("SYSTEMNAME..: ");
  ModemSendText(login + "\r");

  if (!WaitForPrompt(poll, "Systemname:", false, received)) {
    Beep();
    SleepMilliseconds(2000);
    DeletePollRequest(poll);
    EndSession();
  }
  WriteLocalLine(std::string(ownNode));
  log.Line("- Systemname: " + std::string(ownNode));
  WriteLocalLine("PASSWORT....: ");
  SleepMilliseconds(1500);
  ModemSendText(std::string(ownNode) + "\r");

  // Ending here leaves POLL.<port> in place, unlike a missing "Systemname:" prompt.
  if (!WaitForPrompt(poll, "Passwort:", false, received))
    EndSession();
  // The screen and the log get a fixed text in place of the password.
  WriteLocalLine("[tja wer weiss??]");
  SleepMilliseconds(2000);
  ModemSendText(password);
  SleepMilliseconds(1000);
  // Sent apart from the password: the CR leaves 200 + 1000 + 500 = 1700 ms after the last
  // character.
  ModemSendText("\r");
  log.Line("- Passwort  : OK");
  if (Contains(UpperCaseText(received), "FALSCH")) {
    Beep();
    WriteLocalLine(">> FALSCHES PASSWORT <<");
    SleepMilliseconds(5000);
  }
}

void WaitForDataRequest(PollNode& poll, bool noProductWait) {
  std::string received;
  WriteLocalLine("Warte auf Datenanforderung...");
  // A server marked as running this program announces itself with "TORVEL", others ask with "**".
  // noProductWait makes a marked server wait for "**" as well.
  if (PollSwitchSet(poll.Poll, kPollServerRunsTorvel) && !noProductWait) {
    ShowText("Server ist eine TORVEL: ");
    if (!WaitForPrompt(poll, "TORVEL", false, received))
      EndSession();
    ShowText("OK");
    SleepMilliseconds(1000);
    return;
  }
  SleepMilliseconds(2000);
  // Without the key abort a wait ends unanswered only when the server
  // kept silent too long; the tries with the spinner between them have
  // nothing left to repeat.
  if (!WaitForPrompt(poll, "**", false, received))
    EndSession();
}

// Steps 11 to 14: the buffer out, and the server's buffer in when it went.
void Transfer(PollNode& poll, PollLog& log, const std::string& buffer,
              std::string_view unpackDir) {
  const std::string drive = poll.Drive();
  const std::string port = poll.Port();
  const std::string protocol = poll.Node.Setup.NetProtocol.Get();
  PollProtocolIo io;
  GetScreen().TextMode(kTextModeCo80);
  // A marker left by an earlier poll must not say that this buffer went.
  DeleteFileIfExists(UploadMarkerName(port));
  std::string send =
      BuildSendCommand(poll.Node, IsFossilActive(), io, protocol, buffer);
  WriteLocalLine("Sende Puffer...");
  log.Line("Sende Puffer mit " + std::to_string(GetFileSize(buffer)) +
           " Bytes");
  // IF ERRORLEVEL n is true for n and anything higher, so 1 must be tested before 0: an exit code
  // of 2 jumps to "not" and 0 falls through to "ok". DOS labels ignore case, so "not" and "NOT"
  // are the same target.
  if (!send.empty() &&
      WriteBatch({"ECHO BATCH-UPLOAD mit ERROR-LEVEL-CHECK !!", send,
                  "IF ERRORLEVEL 1 GOTO not", "IF ERRORLEVEL 0 GOTO ok",
                  "GOTO NOT", ":ok",
                  drive + "\\TORVEL\\PROGRAMM\\KOLBURT OK " + port, "GOTO Ende",
                  ":not", drive + "\\TORVEL\\PROGRAMM\\KOLBURT FALSE " + port,
                  ":ENDE"}))
    RunBatch();
  // An empty send command or an unwritten batch ends here too, because then no marker appears.
  if (!FileExists(UploadMarkerName(port))) {
    log.Line("-> Puffer wurde nicht übertragen !! <-"_cp);
    return;
  }
  log.Line("- Puffer wurde einwandfrei übertragen..."_cp);
  const std::string received = poll.TreeDir("GET") + "\\PUFFER.LZH";
  // Must run before the receive, since afterwards the mere existence of this file counts as a
  // received buffer.
  UnpackOlderBuffer(poll, received, unpackDir);
  std::string receive = BuildReceiveCommand(poll.Node, IsFossilActive(), io,
                                            protocol, poll.TreeDir("GET"));
  WriteLocalLine("Empfange Puffer...");
  WriteLocalLine(receive);
  // What the server's receiver said after the send ended (its closing
  // frames) is no part of the server's buffer; a receiver that read it
  // would take the old session's end for the end of this one.
  PurgeInput();
  if (!receive.empty() && WriteBatch({receive}))
    RunBatch();
  if (!GetDosFileInfo(received).Exists)
    return;
  WriteAt(73, 1, 14, 0, "PUFFER!");
  log.Line("- Empfange neuen Puffer mit: " +
           std::to_string(GetFileSize(received)) + " Bytes");
  // Reached only when the send succeeded and a buffer came back; otherwise the outgoing file stays
  // on the disk.
  DeleteFileIfExists(buffer);
}

}  // namespace

bool PollServer(PollNode& poll, std::string_view phone,
                std::string_view ownNode, std::string_view password,
                int32_t baud, int com, std::string_view bufferDir,
                std::string_view unpackDir, bool noProductWait) {
  const std::string server = poll.Poll.PollServer.Get();
  FlushKeyboard();
  OpenPort(baud, com);
  PurgeInput();
  PurgeOutput();
  FlushOutput();
  SendBreak();
  SleepMilliseconds(1500);
  SaveScreen();
  FullWindow();
  // Closes the port opened above and opens it again with the baud rate of the poll settings.
  InitModem(poll, poll.Poll.InitString.Get(), poll.Poll.BaudText.Get());
  SetWindow(10, 13, 66, 19);
  GetScreen().TextColor(15);
  GetScreen().TextBackground(0);

  WriteOneLineFile(poll.ProgramFile("SERVER"), server);
  PollLog log(poll);
  log.Rewrite(server);

  const std::string dial = poll.Poll.DialCommand.Get();
  WriteLocalLine("Polle an der " + server + "... (wähle Nummer)"_cp);
  WriteLocalLine("Anwahl......: " + dial + " " + std::string(phone));
  ShowText("CONNECT.....: ");
  std::string answer = SendModemCommand(dial + " " + std::string(phone), 55);
  // Any answer containing "CON" is a connection, such as "CONNECT 2400"; "BUSY" and "NO CARRIER"
  // do not contain it.
  if (!Contains(answer, "CON")) {
    WriteLocalLine(answer);
    DeletePollRequest(poll);
    PurgeInput();
    PurgeOutput();
    ClosePort();
    // Gives the number of failures before this one, while RCALL below gets the count including it:
    // 0 here and 1 there after the first failure.
    log.Line("Anwahlversuch: " + std::to_string(poll.FailedDials));
    log.Line("- KEINE VERBINDUNG zum Server. Modemantwortet mit: " + answer);
    SleepMilliseconds(2000);
    ++poll.FailedDials;
    WriteOneLineFile(poll.ProgramFile("RCALL"),
                     std::to_string(poll.FailedDials));
    ClosePort();
    return false;
  }
  WriteLocalLine("OK (Verbindung hergestellt)");
  if (poll.SignalTones)
    PlayThreeTones();
  DeleteFileIfExists(poll.ProgramFile("RCALL"));

  // From here until the path is cleared below, an ending through NoteBufferKept records that the
  // buffer was not sent.
  g_sessionLog = poll.ProgramFile("NETPROTO." + poll.Port());
  LogIn(poll, log, ownNode, password);
  WaitForDataRequest(poll, noProductWait);

  int64_t start = GetClock().MonotonicMicros();
  const std::string buffer = poll.TreeDir(bufferDir) + "\\PUFFER.LZH";
  // With nothing to send, an empty file takes its place, because Transfer goes on to the receive
  // only after a successful send.
  if (!GetDosFileInfo(buffer).Exists)
    WriteFileAtomic(buffer, "");
  // Transfer writes its own line about an unsent buffer, so the note must not follow it a second
  // time.
  g_sessionLog.clear();
  Transfer(poll, log, buffer, unpackDir);

  // DTR goes down while the port is still open: closed first, the line
  // would stay up.
  DropDtr();
  SleepMilliseconds(1000);
  RaiseDtr();
  SleepMilliseconds(1000);
  ClosePort();
  // Counted from after the login, so dialling and prompts are left out. 125 seconds are logged as
  // 2 minutes and 5 seconds.
  int64_t seconds = SecondsSince(start);
  log.Line("Poll fertig um: " + CurrentTime());
  log.Line("Polldauer ca. : " + std::to_string(seconds / 60) + " Minuten / " +
           std::to_string(seconds % 60) + " Sekunden");
  log.Text(std::string(78, '\xC4'));
  WriteOneLineFile(poll.ProgramFile("NETMAILS"),
                   "Diese Nachrichten stammen aus einem NET-Poll !!");
  SleepMilliseconds(1000);
  ShowWaitBoxFor("Beende Verbindung...", 3000, false);

  const std::string received = poll.TreeDir("GET") + "\\PUFFER.LZH";
  // The copy is made before UnpackBuffer works on the original, so the received bytes are kept
  // whatever becomes of the unpacking.
  if (GetDosFileInfo(received).Exists)
    CopyFileWithProgress(received, poll.TreeDir("SICHER") + "\\PUFFER.LZH",
                         "Sichere Puffer", false, false);
  UnpackBuffer(poll, unpackDir, true);
  return true;
}

}  // namespace torvel
