/*
 * Runs one pass of a node's net work and returns at the first condition that leaves nothing to do.
 * `RunNetProgram` loads the settings, turns waiting buffers into packets, waits until others are
 * done and then either polls the server or, on node 001, distributes the packets; a pass that
 * polls leaves the distribution to a later one. Files carry the state between passes: POLL.<port>
 * asks for a poll, RCALL holds the count of failed dials, NET_TMP and SPOOL hold packets. It
 * returns 1 after a completed poll and 0 at its other ends.
 */
#include "net/net_program.h"

#include <cstdio>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/distributor.h"
#include "net/net_settings.h"
#include "net/node_buffers.h"
#include "net/poll/buffer_unpack.h"
#include "net/poll/poll_session.h"
#include "net/poll/server_buffer.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kServerWaitMs = 2000;
// Step 14 of the original waited in a busy loop; a short sleep keeps the
// same behaviour without burning the processor.
constexpr int kStopFileWaitMs = 100;

std::vector<FoundFile> FilesMatching(const std::string& pattern) {
  // A failed search counts as no match. The list is complete before a caller starts to move files,
  // so the moves cannot disturb the search.
  auto found = FindFiles(pattern);
  return found ? std::move(*found) : std::vector<FoundFile>();
}

// The list from the server, taken into the program directory.
void TakeOverServerList(const std::string& netTmp,
                        const std::string& programDir) {
  std::string from = netTmp + "\\LNB.TVL";
  auto bytes = ReadWholeFile(from);
  if (!bytes)
    return;
  // The copy is written before the source is deleted: if the write fails, the run stops and the
  // list is still in NET_TMP for the next pass.
  int error = WriteFileAtomic(programDir + "\\LNB.TVL", *bytes);
  if (error != kDosOk)
    RaiseRunTimeError(error, "LNB.TVL: cannot write");
  DeleteDosFile(from, DeleteMode::kEvenReadOnly);
}

// A file moved into `dir` under its own name, or a free unique one with
// the same extension when that is taken.
void MoveInto(const std::string& from, const std::string& dir,
              const std::string& name, std::string_view extension) {
  // With A.PKT already in the directory, a second A.PKT gets a free name instead of replacing the
  // first. If no name is found or the rename fails, the run stops and the packet is not given up
  // silently.
  std::string target = JoinPlainName(dir, name);
  if (target.empty() || GetDosFileInfo(target).Exists)
    target = FreeUniqueName(dir, extension);
  if (target.empty() || RenameDosFile(from, target) != kDosOk)
    RaiseRunTimeError(kFileAccessDenied,
                      Cp437ToUtf8(from) + ": cannot be moved");
}

// Mode TOSS: the packets parked in \TORVEL\SPOOL after a poll come back
// into NET_TMP, to be distributed as mail of the server named.
bool TakeBackSpooledPackets(NetSettings& settings) {
  WriteLocalLine("TOSSE Mails aus dem SPOOLER...");
  if (settings.ModeServer.empty()) {
    WriteLocalLine("Keinen Server angegeben beim 3. Parameter !!");
    return false;
  }
  // The name is cut to 8 characters, so SERVERNAME becomes SERVERNA. It must be set before the
  // `Distributor` is built from these settings.
  settings.Poll.PollServer = settings.ModeServer.substr(0, 8);
  WriteLocalLine("Server: " + settings.PollServer());
  WriteLocalLine("Kopiere SPOOLER um:");
  WriteLocalLine("");
  WriteLocalLine("BITTE warten");
  std::string spool = settings.TreeDir("SPOOL");
  for (const FoundFile& file : FilesMatching(spool + "\\*.PKT")) {
    MoveInto(spool + "\\" + file.Name, settings.TreeDir("NET_TMP"), file.Name,
             "PKT");
    GetScreen().Write(".");
  }
  return true;
}

// `RenameGateBuffer`: a buffer PUFFER. and, on node 001, a gate poll's
// POLLDAT.* become packets; the latter is distributed in gate mode.
void RenameGateBuffer(const NetSettings& settings, Distributor& distributor) {
  std::string netTmp = settings.TreeDir("NET_TMP");
  std::string buffer = netTmp + "\\PUFFER.";
  if (GetDosFileInfo(buffer).Exists)
    MoveInto(buffer, netTmp, "", "PKT");
  if (settings.Port() != "001")
    return;
  std::vector<FoundFile> polldat = FilesMatching(netTmp + "\\POLLDAT.*");
  if (polldat.empty())
    return;
  DrawFrame(10, 9, 70, 13, kFrameDouble, true, " GATE ", "");
  WriteAt(12, 11,
          "POLLDAT. wird in ein NET410-Paket mit neuen Gate-Absendern "
          "gewandelt");
  std::string gate;
  // The fourth line names the gate: GATE1 there gives GATE1.PKT. A missing or shorter file, or a
  // blank fourth line, leaves the name empty, and the packet gets a free unique one.
  auto lines = ReadTextLines(settings.ProgramFile("GATPOL.INI"));
  if (lines && lines->size() >= 4)
    gate = Trim((*lines)[3]);
  std::string name = gate.empty() ? "" : gate + ".PKT";
  std::string target = JoinPlainName(netTmp, name);
  if (target.empty() || GetDosFileInfo(target).Exists)
    target = FreeUniqueName(netTmp, "PKT");
  // Only the first match is renamed in a pass.
  if (target.empty() ||
      RenameDosFile(netTmp + "\\" + polldat.front().Name, target) != kDosOk)
    RaiseRunTimeError(kFileAccessDenied, "POLLDAT: cannot be renamed");
  // The distributor needs the final name, which may be the unique one, before `RunDistributor`
  // starts, to tell this packet from the ordinary ones.
  distributor.SetGatePacket(DosNamePart(target));
  DeleteFileIfExists(netTmp + "\\NODES.DBF");
  DeleteFileIfExists(netTmp + "\\BLISTE.DBF");
}

PollNode PollNodeOf(NetSettings& settings) {
  PollNode poll{settings.Node, settings.Poll, settings.Mode};
  poll.SignalTones = settings.Switches.Get(SwitchName::SignalTones);
  return poll;
}

// Step 16: the line reset before a poll or a distribution.
void ResetLine(const NetSettings& settings) {
  if (!OpenPort(settings.Node.BaudRate, settings.Node.ComNumber))
    return;
  PurgeInput();
  PurgeOutput();
  FlushOutput();
  SendBreak();
  // Dropping DTR signals the modem to hang up. The line stays down for 1000 ms and then has 400 ms
  // to settle before the port is closed.
  DropDtr();
  SleepMilliseconds(1000);
  RaiseDtr();
  SleepMilliseconds(400);
  ClosePort();
}

int ReadFailedDials(const NetSettings& settings) {
  auto lines = ReadTextLines(settings.ProgramFile("RCALL"));
  // No RCALL, or an empty one, means that no dial has failed so far; otherwise the first line
  // alone counts.
  if (!lines || lines->empty())
    return 0;
  return TextToInteger(Trim(lines->front()));
}

void WriteLoginRecord(const NetSettings& settings) {
  std::string date = GetDateText();
  std::string time = GetTimeText(true);
  // Date and time are read once, so both pairs in the record are the same.
  std::vector<std::string> lines = {
      "NETCALL", settings.Port() + ": NETCALL an " + settings.PollServer(),
      date,      time,
      date,      time};
  // A failed write is only reported: the poll is already completed, and stopping here would leave
  // its request file in place.
  if (WriteTextFileAtomic(settings.ProgramFile("LOGIN." + settings.Port()),
                          lines) != kDosOk)
    std::fprintf(stderr, "TVL_TOSS: LOGIN.%s: cannot write\n",
                 settings.Port().c_str());
}

// Poll switch bit 3: the received packets wait in \TORVEL\SPOOL for a
// run in mode TOSS.
void ParkInSpool(const NetSettings& settings) {
  WriteLocalLine(
      "-- Pakete werden nach \\TORVEL\\SPOOL verschoben                     "
      "--");
  WriteLocalLine(
      "-- TOSSEN dieser Pakete mittels TVL_TOSS port-nr TOSS Server-Name --");
  WriteLocalLine("-- Beispiel:                    TVL_TOSS 001     TOSS " +
                 PadRight(settings.PollServer(), 11) + "--");
  SleepMilliseconds(4000);
  WriteLocalLine("Bitte warten");
  std::string netTmp = settings.TreeDir("NET_TMP");
  // Once moved, the packets no longer match *.PKT in NET_TMP, so no pass distributes them until
  // `TakeBackSpooledPackets` brings them back.
  for (const FoundFile& file : FilesMatching(netTmp + "\\*.PKT")) {
    MoveInto(netTmp + "\\" + file.Name, settings.TreeDir("SPOOL"), file.Name,
             "PKT");
    GetScreen().Write(".");
  }
}

// Steps 19 to 22: the buffers packed, the server polled until a session
// was completed or the dial attempts are used up.
int RunPoll(NetSettings& settings) {
  PollNode poll = PollNodeOf(settings);
  poll.FailedDials = ReadFailedDials(settings);
  PackNodeBuffers(settings);
  // On port 001 this call also takes over node and board lists still waiting in NET_TMP before it
  // filters the mail.
  RunShellCommand("DBF2TVL.EXE NETMAILS " + settings.Port());
  PackServerBuffer(poll);
  const int attempts = TextToInteger(settings.Poll.DialAttempts.Get());
  // The loop ends when `PollServer` reports success or the count reaches the limit. With RCALL at
  // 5 and a limit of 3 it ends before the first dial, and a limit of 0 allows none. Giving up
  // removes both files, so the next poll request starts from a count of 0.
  while (true) {
    // A count past the limit (the limit lowered since) ends as well.
    if (poll.FailedDials >= attempts) {
      DeleteFileIfExists(settings.ProgramFile("RCALL"));
      DeleteFileIfExists(settings.ProgramFile("POLL." + settings.Port()));
      return 0;
    }
    ShowPollBegin(poll);
    if (PollServer(poll, settings.Poll.PhoneNumber.Get(), settings.OwnNode(),
                   settings.Poll.Password.Get(),
                   TextToLongint(settings.Poll.BaudText.Get()),
                   settings.Node.ComNumber, "SERVER",
                   settings.TreeDir("NET_TMP"), false))
      break;
    FullWindow();
  }
  ChangeDirectory(settings.TreeDir("PROGRAMM"));
  WriteLoginRecord(settings);
  WriteLocalLine("*** Poll abgeschlossen :-))) ***");
  // The request goes only after a completed session; left in place, it would make the next pass
  // poll again.
  DeleteFileIfExists(settings.ProgramFile("POLL." + settings.Port()));
  ClosePort();
  if (settings.PollSwitchOn(kPollParkInSpool))
    ParkInSpool(settings);
  return 1;
}

void WaitWhile(const std::function<bool()>& condition, std::string_view text,
               int milliseconds) {
  // The condition is tested before the first pause, so nothing is shown when it is false from the
  // start, and the text appears once however long the wait. There is no time limit; someone else
  // has to end the condition.
  bool shown = false;
  while (condition()) {
    if (!shown)
      WriteLocalLine(text);
    shown = true;
    SleepMilliseconds(milliseconds);
  }
}

}  // namespace

int RunNetProgram(ProgramContext& context) {
  // The plain file names below, such as POLL.TVL, are looked up in this directory.
  ChangeToProgramDir("\\TORVEL\\PROGRAMM");
  TakeOverServerList("\\TORVEL\\NET_TMP", "\\TORVEL\\PROGRAMM");
  NetSettings settings;
  settings.BoardDefaults = ReadNetBoardDefaults(kNetBoardDefaultsFileName);
  if (!FileExists("POLL.TVL"))
    return 0;
  LoadSwitches(settings.Switches);
  const std::string port = context.Port;
  // Node 001 goes on in any case; node 002, for example, needs POLL.002 or 002.PLL.
  if (!FileExists("POLL." + port) && port != "001" &&
      !FileExists(port + ".PLL"))
    return 0;
  LoadPortSettings(settings.Node, port);
  settings.Poll =
      ReadFirstRecord<TPollSettings>(settings.ProgramFile("POLL.TVL"));
  ApplyNetEnvironment(settings);
  settings.Mode = context.Argument(2);
  settings.ModeServer = context.Argument(3);
  const std::string netTmp = settings.TreeDir("NET_TMP");

  if (settings.Mode == "GATE") {
    PollNode poll = PollNodeOf(settings);
    ConvertGatePackets(poll, settings.ModeServer);
  }
  // Tested before the spool is taken back and the buffers are renamed, so a pass that meets
  // NETPROTO.* leaves both alone.
  if (AnyFileMatches(netTmp + "\\NETPROTO.*"))
    return 0;
  if (UpperCaseText(settings.Mode) == "TOSS" &&
      !TakeBackSpooledPackets(settings))
    return 0;
  Distributor distributor(settings);
  // Renaming comes before the search for waiting packets, so that a buffer turned into a packet
  // here counts in this same pass.
  RenameGateBuffer(settings, distributor);
  if (HandOverToZcon(settings))
    return 0;

  auto packetsWaiting = [&] { return AnyFileMatches(netTmp + "\\*.PKT"); };
  // The other nodes wait until no packet is left in NET_TMP, which the distribution on node 001
  // brings about; node 001 itself waits for STOP.TVL to go.
  if (port != "001")
    WaitWhile(packetsWaiting, "Warte auf Server...", kServerWaitMs);
  else
    WaitWhile([&] { return FileExists(netTmp + "\\STOP.TVL"); },
              "Warte auf Check des Multi-Poll-Modul...", kStopFileWaitMs);
  // Looked up after the wait, so a request that appeared or was removed meanwhile counts as it
  // stands now.
  bool pollRequested = FileExists(settings.ProgramFile("POLL." + port));
  if (!pollRequested && !packetsWaiting())
    return 0;
  ResetLine(settings);
  if (pollRequested)
    return RunPoll(settings);
  // Only node 001 distributes: bodies named from another node's counter
  // would meet those of node 001 in the shared directories.
  if (port != "001")
    return 0;

  int packets = static_cast<int>(FilesMatching(netTmp + "\\*.PKT").size());
  StoreLoginTime();
  distributor.RunDistributor(packets);
  distributor.SendNewBoardsNotice();
  PackNodeBuffers(settings);
  ResetSerialPortAfterRun(settings);
  // The flag goes last, so a run that stops during the distribution leaves it in place.
  DeleteFileIfExists(settings.ProgramFile("GATE."));
  return 0;
}

}  // namespace torvel
