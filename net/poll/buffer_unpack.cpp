/*
 * Unpacks a received LZH buffer and sorts its files, and separately rewrites the addresses in gate
 * packets. UnpackBuffer reads the archive's listing before running LHA, extracts into a work
 * directory of its own, then moves the accepted files to the unpack directory or to BIN.
 * ConvertPackets is the shared rewriting loop: GateRules supply the address changes, and each
 * source's output is appended to one collection file. ConvertGatePackets builds those rules from
 * ApplyGateLevel, IsGatedReply and RewritePmAddress. Both halves delete their input last, so a
 * buffer LHA cannot unpack, or a packet whose output cannot be written, is still there afterwards.
 */
#include "net/poll/buffer_unpack.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/progress.h"
#include "base/text_routines.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "net/poll/lzh_listing.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

void Log(const std::string& text) {
  LogPollNote(text);
}

// A failed search yields an empty list, so the loops over it simply do nothing.
std::vector<FoundFile> FilesMatching(const std::string& pattern) {
  auto found = FindFiles(pattern);
  return found ? std::move(*found) : std::vector<FoundFile>();
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// An entry as the directory lists it: upper case, and a name that ends
// in its dot (PUFFER.) without it.
std::string CanonicalName(std::string_view name) {
  // Archive entries and directory listings are both compared in this form: an entry "puffer." and
  // a listed "PUFFER" become the same key.
  std::string upper = UpperCaseText(name);
  if (upper.ends_with('.'))
    upper.pop_back();
  return upper;
}

// What stays in the unpack directory; the rest of a buffer goes to BIN.
bool StaysInUnpackDirectory(const std::string& name) {
  if (name == "PAKET" || name == "LNB.TVL")
    return true;
  // The directory lists POLLDAT. as POLLDAT.
  std::string dotted = name.find('.') == std::string::npos ? name + "." : name;
  // The names are matched as substrings, so "POLLDAT." covers any extension, such as POLLDAT.001.
  // The added dot lets a bare POLLDAT match as well.
  for (const char* part : {"POLLDAT.", ".DBF", ".PKT", ".NLI", ".BLI"})
    if (Contains(dotted, part))
      return true;
  return false;
}

// The entries that may be unpacked: files with a plain 8.3 name and no
// directory, upper-cased as they land on the disk.  A refused name that
// would land on the same file as a taken one makes that one doubtful
// too, since the archiver flattens directories.
std::set<std::string> AcceptedEntries(const std::vector<LzhEntry>& entries) {
  std::set<std::string> accepted;
  std::set<std::string> flattenedRefused;
  for (const LzhEntry& entry : entries) {
    std::string upper = CanonicalName(entry.Name);
    if (entry.IsFile && !entry.HasPath && IsPlainDosFileName(upper)) {
      accepted.insert(upper);
      continue;
    }
    WriteLocalLine("- Eintrag abgewiesen (Pfad oder kein 8.3-Name): "_cp +
                   entry.Name);
    Log("buffer entry refused: " + entry.Name);
    // Only the last part counts, since that is the name the file would get on disk: "sub/X.PKT"
    // becomes "SUB/X.PKT" and is remembered as "X.PKT".
    std::size_t slash = upper.find_last_of("/\\");
    flattenedRefused.insert(
        slash == std::string::npos ? upper : upper.substr(slash + 1));
  }
  // Erased after the loop, so the result does not depend on whether the refused or the accepted
  // twin comes first in the archive.
  for (const std::string& name : flattenedRefused)
    accepted.erase(name);
  return accepted;
}

// A buffer that could not be unpacked stays for the sysop.
void KeepDamagedBuffer(const PollNode& poll, const std::string& buffer) {
  // An empty name means no free one was found; the buffer then stays where it is, and the note
  // names whichever place holds it.
  std::string target = FreeUniqueName(poll.TreeDir("SICHER"), "LZH");
  if (!target.empty() && RenameDosFile(buffer, target) == kDosOk)
    Log("the received buffer could not be unpacked; it is kept as " + target);
  else
    Log("the received buffer could not be unpacked; it stays as " + buffer);
}

// DOS removes only empty directories, so the files go first, read-only ones included. One level is
// enough because LHA extracts without subdirectories.
void RemoveWorkDirectory(const std::string& work) {
  for (const FoundFile& file : FilesMatching(work + "\\*.*"))
    DeleteDosFile(work + "\\" + file.Name, DeleteMode::kEvenReadOnly);
  RemoveDosDirectory(work);
}

bool IsRegularHostFile(const std::string& dosPath) {
  auto resolved = ResolveDosPath(dosPath);
  if (!resolved)
    return false;
  std::error_code error;
  // symlink_status does not follow links, so a link is reported as a link and fails the test even
  // when it points at a regular file. An error gives another type too, and so also counts as no.
  return std::filesystem::symlink_status(resolved->Host, error).type() ==
         std::filesystem::file_type::regular;
}

// A file of the buffer into the unpack directory: a packet never over a
// waiting one, the lists over their older copies.
void PlaceInUnpackDirectory(const std::string& from, const std::string& dir,
                            std::string name) {
  // Renamed before the checks below, so that PUFFER.PKT is treated as a packet and cannot replace
  // one that is waiting.
  if (name == "PUFFER") {
    name = "PUFFER.PKT";
    WriteLocalLine("- PUFFER. zu PUFFER.PKT umbenannt...");
  }
  std::string target = JoinPlainName(dir, name);
  bool packet = name.ends_with(".PKT");
  if (GetDosFileInfo(target).Exists) {
    if (packet)
      target = FreeUniqueName(dir, "PKT");
    else
      DeleteDosFile(target, DeleteMode::kEvenReadOnly);
  }
  // The target is empty when no free name was found; that is logged just like a failed rename.
  if (target.empty() || RenameDosFile(from, target) != kDosOk)
    Log("cannot place " + name + " in " + dir);
}

void MoveToBin(const PollNode& poll, const std::string& from,
               const std::string& name) {
  std::string target = JoinPlainName(poll.TreeDir("BIN"), name);
  if (CopyFileWithProgress(from, target, name, false, false) ==
      CopyResult::kCopied)
    DeleteDosFile(from, DeleteMode::kEvenReadOnly);
}

}  // namespace

void UnpackBuffer(const PollNode& poll, std::string_view dosDir,
                  bool noBackup) {
  const std::string dir(dosDir);
  const std::string buffer = poll.TreeDir("GET") + "\\PUFFER.LZH";
  WriteLocalLine("ENTPACKE PUFFER nach: " + dir);
  if (!GetDosFileInfo(buffer).Exists) {
    WriteLocalLine("KEIN PUFFER GEFUNDEN !!!!! (\\TORVEL\\GET\\PUFFER.LZH)");
    SleepMilliseconds(5000);
    return;
  }
  WriteLocalLine("Puffer gefunden");
  GetScreen().TextMode(kTextModeCo80);
  GetScreen().TextColor(14);
  GetScreen().TextBackground(0);
  // The backup is taken before the listing is read, so a buffer that later proves damaged has been
  // copied too. Its result is not checked; unpacking goes on either way.
  if (!noBackup) {
    std::string name = poll.Poll.PollServer.Get();
    WriteLocalLine("Sichere Netzpuffer... (" + name + ")");
    CopyFileWithProgress(buffer, poll.TreeDir("TVL") + "\\" + name + ".LZH",
                         "Sichere Netzpuffer", false, false);
  }
  GetScreen().TextMode(kTextModeCo80);
  WriteLocalLine("Netz-Nachrichten: Entpacke Paket...");
  WriteLocalLine(std::string(35, '\xCD'));
  // Must succeed before the deletions below, whose bare file names refer to the current directory.
  if (!ChangeDirectory(dir)) {
    Log("cannot change to " + dir + "; the buffer stays in \\TORVEL\\GET");
    return;
  }
  DeleteFileIfExists("BLISTE.DBF");
  DeleteFileIfExists("NODES.DBF");

  auto bytes = ReadWholeFile(buffer);
  auto entries = bytes ? ListLzhEntries(*bytes) : std::nullopt;
  auto lha = FindExactDosProgram(poll.TreeDir("PACKER") + "\\LHA.EXE");
  std::string work = FreeUniqueName(poll.TreeDir("GET"), "");
  // The work directory is made last in this chain: when the listing or LHA is missing, none has
  // been created and there is nothing to clean up.
  if (!entries || !lha || work.empty() || MakeDosDirectory(work) != kDosOk) {
    if (!lha)
      Log("\\TORVEL\\PACKER\\LHA.EXE not found");
    KeepDamagedBuffer(poll, buffer);
    return;
  }
  std::set<std::string> accepted = AcceptedEntries(*entries);
  // Unpacked into a directory of its own, so that nothing of the buffer
  // meets a file of the unpack directory before it was judged.
  ChangeDirectory(work);
  // LHA extracts into the current directory, hence the change to the work directory before the
  // call and back to the unpack directory after it. Changing back also matters for
  // RemoveWorkDirectory, as DOS does not remove the current directory.
  ProcessResult result = RunDosProgram(*lha, {"E", "/F", buffer});
  ChangeDirectory(dir);
  if (!result.Ran() || result.ExitCode != 0) {
    RemoveWorkDirectory(work);
    KeepDamagedBuffer(poll, buffer);
    return;
  }
  // What LHA really wrote is checked against the accepted names, not just the listing. A file
  // skipped here is deleted with the work directory.
  for (const FoundFile& file : FilesMatching(work + "\\*.*")) {
    std::string from = work + "\\" + file.Name;
    if (file.IsDirectory || !accepted.contains(CanonicalName(file.Name)) ||
        !IsRegularHostFile(from))
      continue;
    if (StaysInUnpackDirectory(file.Name) || file.Name == "PUFFER")
      PlaceInUnpackDirectory(from, dir, file.Name);
    else
      MoveToBin(poll, from, file.Name);
  }
  RemoveWorkDirectory(work);
  WriteLocalLine(">>> Fertig auf Port: " + poll.Port() + " <<<");
  // Deleted last, once the work directory has been emptied; the earlier returns leave the buffer
  // in GET or hand it to KeepDamagedBuffer.
  DeleteDosFile(buffer, DeleteMode::kEvenReadOnly);
}

bool IsGatedReply(std::string_view recipient, std::string_view own) {
  // The added blank marks the end of the address: with own node OWN, "HANS%BOX@OWN" matches "@OWN
  // ", while "HANS%BOX@OWNER" does not.
  std::string padded = std::string(recipient) + " ";
  return Contains(recipient, "%") &&
         Contains(padded, "@" + std::string(own) + " ");
}

std::string ApplyGateLevel(const PollNode& poll, std::string_view sender,
                           std::string_view gate, bool honourLevels) {
  std::string text(sender);
  // A listed poll server, compared without regard to case, leaves a sender holding '%' untouched.
  // If EBENE.TVL cannot be read, the sender is rewritten as usual.
  if (honourLevels && Contains(text, "%")) {
    auto lines = ReadTextLines(poll.ProgramFile("EBENE.TVL"));
    if (lines)
      for (const std::string& line : *lines)
        if (UpperCaseText(Trim(line)) ==
            UpperCaseText(poll.Poll.PollServer.Get()))
          return text;
  }
  // Each '@' turns, so the gate's is the only one left: "HANS%A@B" becomes "HANS%A%B@GATE". The
  // result is limited to 80 characters.
  for (char& c : text)
    if (c == '@')
      c = '%';
  text += "@" + std::string(gate);
  return text.substr(0, 80);
}

std::string RewritePmAddress(std::string_view recipient, std::string_view own) {
  std::string text(recipient);
  WriteLocalLine("");
  WriteLocalLine("Alte PM-Adresse: " + text);
  // The blank is added only at the end, so a position found here is valid in the unpadded text
  // too. For "HANS%BOX@OWN" it is 8; the text is cut to "HANS%BOX" and the '%' at 4 becomes '@'.
  std::string padded = text + " ";
  std::size_t at = padded.find("@" + std::string(own) + " ");
  if (at != std::string::npos) {
    text = text.substr(0, at);
    std::size_t percent = text.rfind('%');
    if (percent != std::string::npos)
      text[percent] = '@';
  }
  WriteLocalLine("Neue PM-Adresse: " + text);
  WriteLocalLine(std::string(58, '\xCD'));
  return text;
}

// The count runs across all sources and includes messages of a source whose output could not be
// written. An unreadable source is logged and skipped.
int ConvertPackets(const std::string& sourcePattern, const std::string& target,
                   const GateRules& rules,
                   const std::function<void(int)>& onMessage) {
  int count = 0;
  std::string dir = DosDirectoryPart(sourcePattern) + "\\";
  for (const FoundFile& file : FilesMatching(sourcePattern)) {
    std::string source = dir + file.Name;
    auto bytes = ReadWholeFile(source);
    if (!bytes) {
      Log("cannot read " + source);
      continue;
    }
    MemoryPacketInput input(std::move(*bytes));
    PacketReaderSettings settings;
    settings.AcceptEveryBoard = true;
    PacketStatistics statistics;
    TCurrentMessage message;
    std::string out;
    while (ReadPacketHeader(input, message, false, settings, statistics)) {
      std::string body = ReadMessageBody(input, message);
      ++count;
      if (onMessage)
        onMessage(count);
      // Decided on the recipient as read, before any rule changes it; both rules depend on this
      // value.
      bool privateMessage = Contains(message.Recipient, "@");
      if (rules.Sender)
        message.Sender = rules.Sender(message.Sender, privateMessage);
      if (privateMessage && rules.Recipient)
        message.Recipient = rules.Recipient(message.Recipient);
      TNetPacketHeader header = message;
      // The length is that of the bytes read, not the one announced: a header saying 50 with only
      // 5 bytes behind it is written as 5.
      header.Length = std::to_string(body.size());
      out += WritePacketHeader(header, rules.AppendOwnNode, rules.OwnNode);
      out += body;
      // A packet that ended inside a body ended with the Ctrl-Z of the old
      // text files; the next header must start on a line of its own.
      if (!body.empty() && body.back() == '\x1A')
        out += "\r\n";
    }
    // A source's messages are written in one go and the source is deleted only after that, so a
    // failed write leaves it for another run.
    if (AppendToCollection(target, out) != kDosOk) {
      Log("cannot write " + target + "; " + source + " is kept");
      continue;
    }
    DeleteDosFile(source, DeleteMode::kEvenReadOnly);
  }
  return count;
}

void ConvertGatePackets(const PollNode& poll, std::string_view gateName) {
  std::string before = GetCurrentDirectory();
  // Cut to the eight characters a DOS base name may have, because the gate name also names the
  // files below.
  const std::string gate(gateName.substr(0, 8));
  const std::string temp = poll.TreeDir("TEMPPKT");
  const std::string own = poll.Poll.OwnNode.Get();
  std::string target = JoinPlainName(temp, gate);
  if (target.empty()) {
    Log("gate name " + gate + " is no plain file name");
    return;
  }
  GateRules rules;
  // The private flag is ignored, so senders of board messages are rewritten too. The lambdas hold
  // references to locals and must not outlive this call.
  rules.Sender = [&](const std::string& sender, bool) {
    return ApplyGateLevel(poll, sender, gate, false);
  };
  rules.Recipient = [&](const std::string& recipient) {
    return IsGatedReply(recipient, own) ? RewritePmAddress(recipient, own)
                                        : recipient;
  };
  for (const FoundFile& file : FilesMatching(temp + "\\*.PKT"))
    WriteLocalLine(file.Name);
  // With gate GATE the collection is TEMPPKT\GATE, which has no extension, so *.PKT does not pick
  // it up as a source.
  ConvertPackets(temp + "\\*.PKT", target, rules);
  // Tested on disk rather than by the message count: a collection left by a failed copy is still
  // here, gets this run's messages appended and is copied with them.
  if (GetDosFileInfo(target).Exists) {
    std::string copy = JoinPlainName(poll.TreeDir("NET_TMP"), gate + ".PKT");
    if (GetDosFileInfo(copy).Exists)
      copy = FreeUniqueName(poll.TreeDir("NET_TMP"), "PKT");
    if (CopyFileWithProgress(target, copy, gate + " wird umkopiert nach GATING",
                             false, false) == CopyResult::kCopied)
      DeleteDosFile(target, DeleteMode::kEvenReadOnly);
  }
  ChangeDirectory(before);
}

}  // namespace torvel
