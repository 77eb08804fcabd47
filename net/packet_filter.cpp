/*
 * Decides which outgoing packets may go to the polled server and deletes the rest.
 * FilterServerMail completes the settings and builds one ServerMailFilter, which reads the net
 * tree and the board lists once for the whole run. Two passes follow, each with its own listing of
 * NET: the lines of SERVER.INI, if that file exists, and then the tests of sender, route and
 * board. A packet is judged by the header of its first message, and one that cannot be read stays.
 */
#include "net/packet_filter.h"

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "net/board_list_file.h"
#include "net/board_lists.h"
#include "net/net_tree.h"
#include "net/text_lines.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBrightGreen = 10;
constexpr int kBrightBlue = 9;
constexpr int kGrey = 7;
constexpr std::size_t kServerIniLineKept = 80;

// An @ is what separates a private recipient, user@box, from a board name; the choice of tests for
// a packet rests on it.
bool HasAt(std::string_view text) {
  return text.find('@') != std::string_view::npos;
}

// The first five header lines of a packet's first message.
struct PacketHead {
  std::string Recipient;
  std::string Subject;
  std::string Sender;
  std::string DateStamp;
  std::string Route;
};

// None when the packet cannot be read; it is then reported and left
// where it is, and the other packets are still looked at.
std::optional<PacketHead> ReadPacketHead(const std::string& path) {
  try {
    auto reader = ByteReader::Open(path);
    if (!reader) {
      ReportListProblem(path + ": cannot be opened (error " +
                        std::to_string(reader.Error()) + "), not checked");
      return std::nullopt;
    }
    PacketHead head;
    // The rows follow the order of the header lines in the packet and must not be rearranged; the
    // second value limits how much of a line is kept.
    const std::pair<std::string*, std::size_t> lines[] = {
        {&head.Recipient, kRecipientKept},
        {&head.Subject, kSubjectKept},
        {&head.Sender, kSenderKept},
        {&head.DateStamp, kDateStampKept},
        {&head.Route, kRouteKept}};
    // A packet that ends early is no error: the fields not reached stay empty and the head is
    // still returned.
    for (const auto& [line, kept] : lines)
      if (!reader->ReadLine(*line, kept))
        break;
    return head;
  } catch (const RunTimeError& error) {
    ReportListProblem(path + ": cannot be read (error " +
                      std::to_string(error.Code()) + "), not checked");
    return std::nullopt;
  }
}

// Holds the fixed facts of one run, while its methods delete packets and write lines. Only a
// reference to the settings is kept, so they must outlive the filter, and their Poll part must be
// loaded before construction.
class ServerMailFilter {
 public:
  explicit ServerMailFilter(const NetSettings& settings)
      : settings_(settings),
        netDir_(settings.TreeDir("NET")),
        files_(ReadNetTreeFiles(ProgramDirectoryOf(settings.Node))),
        hasNodeList_(files_.HasNodeList),
        own_(settings.OwnNode()),
        tree_(files_, own_, settings.Poll.MainServer.Get()),
        // The root is fixed once for the run, so that the main-server test
        // below means the same for every packet.
        mainServer_(tree_.FindMainServer().substr(0, 8)),
        boards_(settings.Node) {}

  void ExcludeByServerIni(const std::vector<std::string>& lines) {
    // The list is complete before the loop starts, so deleting packets inside it does not disturb
    // the walk.
    for (const FoundFile& packet : Packets()) {
      const std::string path = PathOf(packet);
      auto head = ReadPacketHead(path);
      if (!head || HasAt(head->Recipient) ||
          !IsExcludedByServerIni(head->Recipient, lines))
        continue;
      DeleteFileIfExists(path);
      WriteLocalLine("--- " + head->Recipient +
                     " wurde gelöscht (SERVER.INI) ..."_cp);
    }
  }

  // The sender is tested first, and a packet deleted for it skips the other tests, so it gets one
  // line only. On the main server board messages are left alone, but private ones are still
  // tested.
  void CheckPackets() {
    for (const FoundFile& packet : Packets()) {
      const std::string path = PathOf(packet);
      auto head = ReadPacketHead(path);
      if (!head || !KeepSender(path, *head))
        continue;
      if (HasAt(head->Recipient))
        CheckPrivateMessage(path, *head);
      else if (own_ != mainServer_)
        CheckBoardMessage(path, packet.Name, *head);
    }
  }

 private:
  std::vector<FoundFile> Packets() const {
    // A search that fails raises a run-time error instead of passing for a directory without
    // packets.
    auto found = FindFiles(netDir_ + "\\*.PKT");
    if (!found)
      RaiseRunTimeError(found.Error(), Cp437ToUtf8(netDir_) + ": not found");
    return std::move(*found);
  }

  std::string PathOf(const FoundFile& packet) const {
    return netDir_ + "\\" + packet.Name;
  }

  // This box's own mail is always known; and without a node list nothing
  // can be told about other boxes, so their mail is kept rather than
  // deleted on a guess.
  bool MayDeleteAsUnknown(std::string_view box) const {
    return hasNodeList_ && box != own_ && !tree_.IsKnownNode(box);
  }

  // Not a pure test: false means that the packet has already been deleted.
  bool KeepSender(const std::string& path, const PacketHead& head) {
    if (!MayDeleteAsUnknown(GetTextAfterAt(head.Sender)))
      return true;
    WriteLocalLine("-- " + head.Sender +
                   " ist nicht beim Server angemeldet. Mail gelöscht. "
                   "(NODES.TVL)"_cp);
    DeleteFileIfExists(path);
    return false;
  }

  // Mail to this box itself is deleted without a line, since it has no way to go. An unknown box
  // leads to deletion only when a node list exists.
  void CheckPrivateMessage(const std::string& path, const PacketHead& head) {
    const std::string box = GetTextAfterAt(head.Recipient);
    if (box == own_) {
      DeleteFileIfExists(path);
    } else if (tree_.IsKnownNode(box)) {
      // A known box must be reached through the polled server. If OWN polls SRV and serves P1,
      // mail to ALPHA beyond SRV stays, while mail to P1 has P1 as its next hop and is deleted.
      if (tree_.FindNextHop(own_, box) != settings_.PollServer()) {
        WriteLocalLine(head.Recipient + " wird gelöscht wegen Routweg: "_cp +
                       own_ + " -> " + box);
        DeleteFileIfExists(path);
      }
    } else if (MayDeleteAsUnknown(box)) {
      WriteLocalLine(box +
                     " ist kein bekannter Server im Netz. Mail gelöscht "
                     "(NODES.TVL)"_cp);
      DeleteFileIfExists(path);
    }
  }

  void CheckBoardMessage(const std::string& path, const std::string& name,
                         const PacketHead& head) {
    if (!boards_.IsKnownBoard(head.Recipient)) {
      WriteLocalLine("(Mail an SERVER) Lösche Netzmail: "_cp + head.Recipient);
      DeleteFileIfExists(path);
    } else {
      WriteLocalLine(name);
    }
  }

  const NetSettings& settings_;
  // Members are initialised in the order declared here: files_ feeds hasNodeList_ and tree_, own_
  // feeds tree_, and tree_ feeds mainServer_. Moving one ahead of its source would read an unbuilt
  // object.
  const std::string netDir_;
  const NetTreeFiles files_;
  const bool hasNodeList_;
  const std::string own_;
  const NetTree tree_;
  const std::string mainServer_;
  const KnownBoards boards_;
};

void ShowServerIni(const std::vector<std::string>& lines) {
  Screen& screen = GetScreen();
  screen.TextColor(kBrightGreen);
  screen.Write("[SERVER.INI gefunden]-");
  screen.TextColor(kBrightBlue);
  WriteLocalLine(
      "Folgende Bretter / Zweige werden nicht geroutet obwohl sie in der "
      "Server-BLISTE stehen:");
  for (const std::string& line : lines)
    WriteLocalLine(line);
  // The colour stays in force until changed, so without this the lines of the packet tests would
  // appear bright blue.
  screen.TextColor(kGrey);
}

}  // namespace

// Flags count from 1, so flag 3 is bit 2: the word 0x0004 sets it.
SwitchFlags DecodeBoardFlags(uint16_t word) {
  return DecodeSwitchWord(word);
}

KnownBoards::KnownBoards(const NodeSettings& node) {
  const std::string text = ProgramFileOf(node, kBoardListTextName);
  // No file and an empty file differ: without BLISTE.TXT listed_ stays unset and only flagged
  // boards are known, while an empty list still lets a name with @ pass.
  if (GetDosFileInfo(text).Exists)
    listed_.emplace(TextLinesIfPresent(text));
  for (const TBoardRecord& board :
       ReadRecordsIfPresent<TBoardRecord>(ProgramFileOf(node, kBoardFileName)))
    if (DecodeBoardFlags(board.Switches.Get())[kBoardFlagToServer])
      sentAnyway_.insert(UpperCaseText(TrimRight(BoardNameOf(board))));
}

bool KnownBoards::IsKnownBoard(std::string_view name) const {
  if (listed_ && (HasAt(name) || listed_->Contains(name)))
    return true;
  // Also reached when a list exists but lacks the board. The name must be trimmed and upper-cased
  // just as on insertion, or flagged boards would not be found.
  return sentAnyway_.count(UpperCaseText(TrimRight(name))) != 0;
}

bool IsExcludedByServerIni(std::string_view recipient,
                           const std::vector<std::string>& serverIniLines) {
  // An empty line has to be skipped, because it would be found in every recipient and exclude all
  // boards. "INTERN" matches both "TVL-NET/INTERN/A" and "/X/INTERN".
  for (const std::string& line : serverIniLines)
    if (!line.empty() && recipient.find(line) != std::string_view::npos)
      return true;
  return false;
}

void FilterServerMail(NetSettings& settings) {
  settings.Poll =
      ReadFirstRecord<TPollSettings>(settings.ProgramFile("POLL.TVL"));
  // The settings must be final before the filter is built, as its constructor takes the own node,
  // the main server and the NET directory from them once.
  ApplyNetEnvironment(settings);
  WriteLocalLine("Prüfe Bretter an den SERVER..."_cp);
  ServerMailFilter filter(settings);
  const std::string serverIni = settings.ProgramFile(kServerIniFileName);
  if (GetDosFileInfo(serverIni).Exists) {
    std::vector<std::string> lines =
        TextLinesIfPresent(serverIni, kServerIniLineKept);
    ShowServerIni(lines);
    // Runs before CheckPackets, so a packet excluded here is gone from the second listing and is
    // not reported twice.
    filter.ExcludeByServerIni(lines);
  }
  filter.CheckPackets();
  WriteLocalLine("*** OK ***");
}

}  // namespace torvel
