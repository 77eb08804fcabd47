/*
 * Runs one poll of a second server from start to end, or with the word EINGANG just the rewriting
 * of mail already received. RunGatePoll lays GATPOL.INI over the stored poll settings, checks the
 * server and waits until the local distribution is done. GateOutgoingMail then turns the packets
 * in SEND into one archive, PollServer makes the call, and GateIncomingMail rewrites what arrived
 * in TEMPPKT for the network program. Both directions share ConvertPackets and differ in the
 * GateRules they give it. The steps hand work on through files in fixed directories, so their
 * order and the current directory matter.
 */
#include "net/gatpol/gate_poll.h"

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/progress.h"
#include "base/record_access.h"
#include "base/serial_driver.h"
#include "base/switches.h"
#include "base/system_file.h"
#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/poll/buffer_unpack.h"
#include "net/poll/poll_session.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kWaitPasses = 60;
constexpr int kWaitMs = 2000;

// Texts with umlauts carry the _cp suffix and the plain ASCII ones do not; a new line with an
// umlaut needs it too.
void ShowHelp() {
  const std::vector<std::string> lines = {
      std::string("GATPOL - Gate-Poll der TORVEL-Mailbox"),
      "Aufruf: GATPOL.EXE [port_nr]",
      "",
      "Voraussetzungen:",
      "- TORVEL Ver. 0.92",
      "- Beim Hauptserver einen Node anmelden. Den Namen des zweiten "
      "Servers, als wenn",
      "  dieser am System pollen würde."_cp,
      "- BST-Datei erstellen, welche Mails an den 2. Server geroutet "
      "werden sollen.)",
      "- TORVEL\\PROGRAMM\\GATPOL.INI erstllen.",
      "- Brettbestellung beim Server: Am Besten macht das der "
      "Server-Sysop.",
      "",
      "Aufbau von GATPOL.INI:",
      "- Eigener Nodename",
      "- Anwahl-Versuche",
      "- Nummer",
      "- SERVER-Name (Nodename wie man ihn beim Server angemeldet hat.",
      "- Baudrate",
      "- Anwahl-Port-Nr: z. B. 001",
      "- INIT-String",
      "- Anwahl-String",
      "- Passwort",
      "- Mails GATEN JA/NEIN",
      "",
      "Schreibt mir mal wie es klappt.",
  };
  for (const std::string& line : lines)
    WriteLocalLine(line);
}

// A search that fails gives an empty list, so a caller's loop simply does nothing.
std::vector<FoundFile> FilesMatching(const std::string& pattern) {
  auto found = FindFiles(pattern);
  return found ? std::move(*found) : std::vector<FoundFile>();
}

// The name must match exactly, upper and lower case included. Without netcall.TVL no server counts
// as entered.
bool ServerIsEntered(const PollNode& poll, const std::string& server) {
  const std::string file = poll.ProgramFile("netcall.TVL");
  if (!GetDosFileInfo(file).Exists)
    return false;
  for (const TSystemRecord& system : ReadSystemRecords(file))
    if (system.Name.Get() == server)
      return true;
  return false;
}

// Waits while `pattern` matches, at most 60 passes of 2 seconds; false
// when it still matches then.
bool WaitForDistribution(const std::string& pattern, const std::string& text) {
  // The sleep comes before the test, so even with nothing to wait for this takes 2 seconds. The
  // countdown runs from 60 to 0, and the last look at the files follows the sleep at 0.
  for (int pass = 0;; ++pass) {
    WriteLocalLine(std::to_string(kWaitPasses - pass) + text);
    SleepMilliseconds(kWaitMs);
    if (!AnyFileMatches(pattern))
      return true;
    if (pass >= kWaitPasses)
      return false;
  }
}

// Dropping DTR is the usual way to make a modem hang up. The second on each side gives it time to
// notice the drop and to settle again before the port closes.
void CycleDtr() {
  DropDtr();
  SleepMilliseconds(1000);
  RaiseDtr();
  SleepMilliseconds(1000);
  ClosePort();
}

// Date and time are taken once and written twice, so the two pairs in the record agree even if the
// clock moves on meanwhile.
void WriteLoginRecord(const PollNode& poll, const std::string& server) {
  std::string date = GetDateText();
  std::string time = GetTimeText(true);
  WriteTextFileAtomic(poll.ProgramFile("LOGIN." + poll.Port()),
                      {"NETCALL", poll.Port() + ": NETCALL an " + server, date,
                       time, date, time});
}

// Empty when LHA.EXE is missing, which is logged here; callers need only skip their packing or
// unpacking step.
std::optional<FoundProgram> Archiver(const PollNode& poll) {
  auto lha = FindExactDosProgram(poll.TreeDir("PACKER") + "\\LHA.EXE");
  if (!lha)
    LogPollNote("\\TORVEL\\PACKER\\LHA.EXE not found");
  return lha;
}

// The directory of the second server, \TORVEL\<server>.
std::string ServerDirectory(const GatePoll& gate) {
  // The server's name goes into the path as it stands. RunGatePoll has refused names that are not
  // plain DOS file names before it gets here.
  std::string dir = gate.Poll.TreeDir(gate.Server);
  if (!GetDosFileInfo(dir).IsDirectory)
    MakeDosDirectory(dir);
  return dir;
}

}  // namespace

bool ReadGatePollIni(TPollSettings& poll, std::string& gatingText) {
  auto lines = ReadTextLines("GATPOL.INI");
  if (!lines)
    return false;
  // Lines count from 1, as in the help text. A line beyond the end reads as empty and still
  // overwrites the stored setting: with nine lines in the file, line(10) is empty, which
  // RunGatePoll takes as gating switched on because it is not "NEIN".
  auto line = [&](std::size_t n) {
    return n <= lines->size() ? Trim((*lines)[n - 1]) : std::string();
  };
  poll.OwnNode = line(1).substr(0, 8);
  poll.DialAttempts = line(2);
  poll.PhoneNumber = line(3);
  poll.PollServer = line(4);
  poll.BaudText = line(5);
  poll.InitString = line(7);
  poll.DialCommand = line(8);
  poll.Password = line(9);
  gatingText = line(10);
  return true;
}

void GateOutgoingMail(const GatePoll& gate) {
  const PollNode& poll = gate.Poll;
  const std::string own = poll.Poll.OwnNode.Get();
  WriteLocalLine("AUSGANG-Mail: *** Prüfe Mails ans GATE: "_cp + gate.Server +
                 " ***");
  WriteLocalLine(std::string(14, ' ') + "\"Mails ans GATE zurück !!\""_cp);
  WriteLocalLine("Gate-Name für Absender: "_cp + gate.Server);
  WriteLocalLine("Mails an Server gaten : " + gate.GatingText);
  WriteLocalLine(
      "Wenn Mails nur in die 3. Ebene gegatet werden sollen, dann muß dieser "
      "Server"_cp);
  WriteLocalLine("in der Datei: EBENE.TVL eingetragen werden.");
  WriteLocalLine("Beispiel: username%Mailbox@GATE-Name");

  const std::string send = poll.TreeDir("SEND");
  const std::string collected = send + "\\POLLDAT.";
  // Whether there was mail is later judged by this file's existence, so a leftover must not
  // survive into this run.
  DeleteFileIfExists(collected);
  GateRules rules;
  // Set whatever Gating says: the switch governs the addresses, not the route. A route "FERN"
  // leaves as "FERN OWN".
  rules.AppendOwnNode = true;
  rules.OwnNode = own;
  rules.Sender = [&](const std::string& sender, bool privateMessage) {
    (void)privateMessage;
    // Gated, the sender ANNA@OWN becomes ANNA%OWN@OWN, so the other net sees the user under this
    // box.
    return gate.Gating ? ApplyGateLevel(poll, sender, own, true) : sender;
  };
  rules.Recipient = [&](const std::string& recipient) {
    // The reverse step for the recipient: HANS%FERN@GATE2 names the gate and becomes HANS@FERN,
    // the address valid behind it.
    return gate.Gating ? RewritePmAddress(recipient, gate.Server) : recipient;
  };
  // The output has no PKT extension while the conversion runs, so the input pattern cannot match
  // it. It gets a free PKT name only afterwards, for the archiver's pattern to find.
  int count = ConvertPackets(send + "\\*.PKT", collected, rules);
  std::string packet = FreeUniqueName(send, "PKT");
  // No mail, no free name and a failed rename all end here, before the archiver is started.
  if (!GetDosFileInfo(collected).Exists || packet.empty() ||
      RenameDosFile(collected, packet) != kDosOk) {
    WriteLocalLine("----> 0 NET-MAILS an " + gate.Server);
    return;
  }
  WriteLocalLine("----> " + std::to_string(count) + " NET-MAILS an " +
                 gate.Server);
  SleepMilliseconds(2000);
  const std::string buffer = ServerDirectory(gate) + "\\PUFFER.LZH";
  // LHA's "A" adds to an archive that exists, so old mail would go out again. The check after
  // packing also relies on the file being new.
  DeleteFileIfExists(buffer);
  auto lha = Archiver(poll);
  if (!lha)
    return;
  ProcessResult result = RunDosProgram(*lha, {"A", buffer, send + "\\*.PKT"});
  // The converted packet stays when the archiver did not take it; the next
  // run packs it again.
  if (result.Ran() && result.ExitCode == 0 && GetDosFileInfo(buffer).Exists)
    DeleteDosFile(packet, DeleteMode::kEvenReadOnly);
  else
    LogPollNote("LHA did not pack " + packet + " for " + gate.Server);
}

void GateIncomingMail(const GatePoll& gate) {
  const PollNode& poll = gate.Poll;
  const std::string own = poll.Poll.OwnNode.Get();
  const std::string temp = poll.TreeDir("TEMPPKT");
  // TVL_TOSS on node 001 waits for this flag in NET_TMP, where it looks.
  const std::string stop = poll.TreeDir("NET_TMP") + "\\STOP.TVL";
  ChangeDirectory(temp);
  // The flag is set before the first packet is read and removed after the copy into NET_TMP, so
  // the distribution does not meet a half-written file there.
  WriteTextFileAtomic(stop, {"STOP Verteilen"});
  GetScreen().TextMode(kTextModeCo80);
  WriteLocalLine("MAIL-EINGANG: *** Prüfe Mails vom GATE: "_cp + gate.Server +
                 " ***");
  WriteLocalLine("");
  SleepMilliseconds(1000);
  WriteLocalLine("Name des Node         : " + own);
  WriteLocalLine("Gate-Name für Absender: "_cp + gate.Server);
  WriteLocalLine("Mails von Server gaten: " + gate.GatingText);

  // The port as extension keeps the files of several ports apart and keeps this one out of the
  // *.PKT input pattern.
  const std::string collected = temp + "\\POLLDAT." + poll.Port();
  DeleteFileIfExists(collected);
  GateRules rules;
  rules.AppendOwnNode = true;
  rules.OwnNode = own;
  // HANS@FERN becomes HANS%FERN@GATE2, so a reply finds its way back through the gate.
  rules.Sender = [&](const std::string& sender, bool) {
    return gate.Gating ? ApplyGateLevel(poll, sender, gate.Server, false)
                       : sender;
  };
  // Recipients are unwrapped only if they are replies to a gated sender: ANNA%BOX@OWN becomes
  // ANNA@BOX, while a board such as GATE/BRETT stays as it is.
  rules.Recipient = [&](const std::string& recipient) {
    return gate.Gating && IsGatedReply(recipient, own)
               ? RewritePmAddress(recipient, own)
               : recipient;
  };
  ConvertPackets(temp + "\\*.PKT", collected, rules, [](int count) {
    // Going back to column 1 of the same row lets each count overwrite the one before.
    GetScreen().GotoXY(1, GetScreen().WhereY());
    GetScreen().Write("Geprüfte Mails: "_cp + std::to_string(count));
  });
  if (GetDosFileInfo(collected).Exists) {
    std::string target = poll.TreeDir("NET_TMP") + "\\POLLDAT." + poll.Port();
    if (CopyFileWithProgress(collected, target, "Kopiere EINGANGs-PUFFER",
                             false, false) == CopyResult::kCopied)
      DeleteDosFile(collected, DeleteMode::kEvenReadOnly);
  }
  DeleteFileIfExists(stop);
}

int RunGatePoll(ProgramContext& context) {
  ShowHelp();
  // Without arguments somebody is taken to be reading the help, so it stays until a key is
  // pressed. With arguments the program runs on unattended.
  if (context.ArgumentCount() == 0)
    ReadKey();
  else
    GetScreen().TextMode(kTextModeCo80);
  // The name is relative, so this and ReadGatePollIni must come before any change of directory.
  if (!FileExists("GATPOL.INI"))
    return 0;
  NodeSettings node;
  TPollSettings settings = ZeroRecord<TPollSettings>();
  PollNode poll{node, settings, "", "NET410 - GATE-Poll"};
  LoadPortSettings(node, context.Port);
  // This replaces the whole record, so it has to come before GATPOL.INI and the third argument are
  // laid over it.
  settings = ReadFirstRecord<TPollSettings>(poll.ProgramFile("POLL.TVL"));
  GatePoll gate{poll, "", true, ""};
  if (!ReadGatePollIni(settings, gate.GatingText))
    return 0;
  if (!context.Argument(3).empty())
    settings.PollServer = context.Argument(3).substr(0, 8);
  gate.Server = settings.PollServer.Get();
  // Only the exact text NEIN switches gating off; "nein" or an empty line leaves it on.
  gate.Gating = gate.GatingText != "NEIN";
  TSwitches switches;
  LoadSwitches(switches);
  poll.SignalTones = switches.Get(SwitchName::SignalTones);
  // The server's name becomes a directory and a file name.
  if (gate.Server.empty() || !IsPlainDosFileName(gate.Server) ||
      !ServerIsEntered(poll, gate.Server)) {
    WriteLocalLine(gate.Server + " wurde nicht unter SYSTEME eingetragen!");
    WriteLocalLine("Bitte fügen Sie den Server unter Mailer/SYSTEME ein."_cp);
    WriteLocalLine("");
    WriteLocalLine("*** TASTE ***");
    ReadKey();
    return 0;
  }
  if (UpperCaseText(context.Argument(2)) == "EINGANG") {
    GateIncomingMail(gate);
    return 0;
  }
  const int32_t baud = TextToLongint(settings.BaudText.Get());
  GetScreen().TextMode(kTextModeCo80);
  // Tossing is waited for first, then the distributed packets; the second wait starts only if the
  // first succeeded. If either runs out, the program ends without dialling.
  if (!WaitForDistribution(poll.TreeDir("NET_TMP") + "\\*.PKT",
                           ": Warte auf Server... (TOSSEN DER MAILS)") ||
      !WaitForDistribution(poll.TreeDir("NET") + "\\*.BST",
                           ": Warte auf VERTEILTE PACKETE des Servers"))
    return 0;
  const std::string send = poll.TreeDir("SEND");
  // LHA's "E" unpacks into the current directory, and GateOutgoingMail looks for its packets in
  // SEND.
  ChangeDirectory(send);
  const std::string ownBuffer =
      poll.TreeDir("NET") + "\\" + gate.Server + ".LZH";
  if (auto lha = Archiver(poll); lha && GetDosFileInfo(ownBuffer).Exists)
    RunDosProgram(*lha, {"E", ownBuffer});
  GateOutgoingMail(gate);

  const std::string get = poll.TreeDir("GET");
  // Emptied before the call, so files of an earlier one do not mix with what arrives now.
  // Subdirectories are left alone.
  for (const FoundFile& file : FilesMatching(get + "\\*.*"))
    if (!file.IsDirectory)
      DeleteDosFile(get + "\\" + file.Name, DeleteMode::kEvenReadOnly);
  OpenPort(baud, node.ComNumber);
  ShowPollBegin(poll);
  WriteTextFileAtomic(poll.ProgramFile("MUL." + poll.Port()),
                      {poll.Port(), gate.Server});
  // The first line of RCALL carries the number of failed dials over from earlier runs; a missing
  // or empty file counts as 0.
  auto lines = ReadTextLines(poll.ProgramFile("RCALL"));
  poll.FailedDials =
      lines && !lines->empty() ? TextToInteger(Trim(lines->front())) : 0;
  if (!PollServer(poll, settings.PhoneNumber.Get(), settings.OwnNode.Get(),
                  settings.Password.Get(), baud, node.ComNumber, gate.Server,
                  poll.TreeDir("TEMPPKT"), true)) {
    // The server's archive in NET is still there at this point, so the next run unpacks it again.
    DeleteFileIfExists(poll.ProgramFile("RCALL"));
    ClosePort();
    return 0;
  }
  CycleDtr();
  WriteLoginRecord(poll, gate.Server);
  GetScreen().TextMode(kTextModeCo80);
  // Deleted only after a successful poll; before that it is the source for another try.
  DeleteFileIfExists(ownBuffer);
  const std::string serverDir = ServerDirectory(gate);
  if (GetDosFileInfo(serverDir + "\\PUFFER.").Exists)
    RenameDosFile(serverDir + "\\PUFFER.", serverDir + "\\PUFFER.LZH");
  for (const char* list : {"NODES.DBF", "BLISTE.DBF"}) {
    std::string from = poll.TreeDir("TEMPPKT") + "\\" + list;
    if (!GetDosFileInfo(from).Exists)
      continue;
    std::string to = serverDir + "\\" + list;
    // A DOS rename does not replace an existing file, so the old list goes first. A list that did
    // not arrive was skipped above, and its older copy stays.
    DeleteFileIfExists(to);
    RenameDosFile(from, to);
  }
  GateIncomingMail(gate);
  // GateIncomingMail left the current directory at TEMPPKT.
  ChangeDirectory(poll.TreeDir("PROGRAMM"));
  CycleDtr();
  DeleteFileIfExists(poll.ProgramFile("MUL." + poll.Port()));
  return 0;
}

}  // namespace torvel
