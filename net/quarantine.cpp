#include "net/quarantine.h"

#include "base/local_lines.h"
#include "base/local_screen.h"
#include "mail/packet_publish.h"
#include "net/distribution_journal.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/runtime/clock.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kYellow = 14;
constexpr int kGrey = 7;

void ShowRemovalHead(const std::string& name) {
  Screen& screen = GetScreen();
  screen.TextMode(kTextModeCo80);
  screen.TextColor(kYellow);
  WriteLocalLine("");
  WriteLocalLine("TORVEL-Fehler-Modul: PAKET-KONTROLLE");
  WriteLocalLine("");
  WriteLocalLine("Paket: " + name +
                 " wird gelöscht, da es fehlerhaft ist..."_cp);
  screen.TextColor(kGrey);
}

// Moves by a rename in the tree; across drives by a copy that is whole
// before the packet goes.
bool MoveFile(const std::string& from, const std::string& to) {
  int error = RenameDosFile(from, to);
  if (error == kDosOk)
    return true;
  if (error != kCannotRenameAcrossDrives)
    return false;
  auto bytes = ReadWholeFile(from);
  if (!bytes || PublishFileAs(to, *bytes) != kDosOk)
    return false;
  return DeleteDosFile(from, DeleteMode::kEvenReadOnly) == kDosOk;
}

}  // namespace

bool MovePacketToQuarantine(const std::string& netTmp,
                            const std::string& schrott,
                            const std::string& name) {
  ShowRemovalHead(name);
  std::string packet = JoinPlainName(netTmp, name);
  if (packet.empty() || !GetDosFileInfo(packet).Exists)
    return true;
  WriteLocalLine("");
  WriteLocalLine(
      "Das fehlerhafte Paket wird nun ins Verzeichnis SCHROTT kopiert !");
  WriteLocalLine(
      "Bitte packen Sie dieses in ein Archiv und senden Sie es dem "
      "Programmierer");
  WriteLocalLine("in sein Postfach.");
  SleepMilliseconds(8000);
  if (!GetDosFileInfo(schrott).Exists)
    MakeDosDirectory(schrott);
  std::string target = JoinPlainName(schrott, name);
  if (GetDosFileInfo(target).Exists)
    target = FreeUniqueName(schrott, "");
  return !target.empty() && MoveFile(packet, target);
}

bool IsCrashedPacketMark(const JournalState& state) {
  // A run that was cut off is resumed by the next one; only a message
  // that killed it again and again marks a bad packet, and so does a mark
  // without a progress line, which tells no place to resume at.
  return state.PacketName.empty() || state.Attempts == 0 ||
         state.Attempts >= kMaxRunsPerMessage;
}

void QuarantineCrashedPacket(std::string_view treeDrive) {
  std::string drive(treeDrive.substr(0, 1));
  std::string netTmp = drive + ":\\TORVEL\\NET_TMP";
  std::string mark = netTmp + "\\" + kPacketMarkName;
  if (!GetDosFileInfo(mark).Exists)
    return;
  auto journal = DistributionJournal::Open(netTmp);
  if (!journal)
    return;
  const JournalState& state = journal->Leftover();
  if (!IsCrashedPacketMark(state))
    return;
  if (state.PacketName.empty() ||
      MovePacketToQuarantine(netTmp, drive + ":\\TORVEL\\SCHROTT",
                             state.PacketName))
    journal->Close();
}

}  // namespace torvel
