#include "net/distributor.h"

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/progress.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "net/quarantine.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kStatusColumn = 23;

}  // namespace

Distributor::Distributor(const NetSettings& settings)
    : settings_(settings),
      lookups_(std::make_unique<NetLookups>(settings_)),
      numbers_(std::make_unique<MessageNumbers>(
          settings.ProgramFile("TVLMAIL." + settings.Port()))),
      mainServer_(settings.Poll.MainServer.Get()) {}

Distributor::~Distributor() = default;

PacketReaderSettings Distributor::ReaderSettings() {
  PacketReaderSettings reader;
  reader.PollServer = settings_.PollServer();
  reader.OwnNode = settings_.OwnNode();
  reader.SysopName = settings_.SysopName();
  reader.AcceptEveryBoard = settings_.PollSwitchOn(kPollAcceptEveryBoard);
  reader.Domains = lookups_->Domains();
  reader.ListedBoards = lookups_->ListedBoards();
  return reader;
}

PacketReaderHooks Distributor::ReaderHooks() {
  PacketReaderHooks hooks;
  hooks.IsRoutingLoop = [this](const TCurrentMessage&) {
    return IsRoutingLoop();
  };
  hooks.OnSkippedLine = [](int skippedBefore, const std::string& line) {
    WriteAt(1, 1, std::to_string(skippedBefore));
    WriteAt(1, 2, line);
  };
  hooks.OnHeaderRead = [this](const TCurrentMessage&) {
    if (settings_.Debug) {
      std::vector<std::string> lines =
          DebugHeaderLines(message_, settings_.PollServer(),
                           settings_.PollSwitchOn(kPollAcceptEveryBoard));
      for (std::size_t i = 0; i < lines.size(); ++i)
        WriteAt(1, 26 + static_cast<int>(i), lines[i]);
    }
    ShowMessageStatus();
  };
  return hooks;
}

void Distributor::HandleMessage(PacketInput& packet) {
  packet_ = &packet;
  ClassifyMessage();
  if (settings_.Mode == "ZEIGE") {
    WriteLocalLine(std::to_string(static_cast<int>(message_.Class)));
    try {
      WaitForKey(13);
    } catch (const KeyInputEnded&) {
      // Without a keyboard the run goes on by itself.
    }
  }
  ApplyPacketChecks();
  switch (message_.Class) {
    case TMessageClass::kBoardMessage:
      HandleBoardMessage();
      break;
    case TMessageClass::kLocalMail:
      DeliverLocalMail();
      break;
    case TMessageClass::kPassOn:
      ForwardMessage();
      break;
    case TMessageClass::kJunk:
      HandleJunk();
      break;
    case TMessageClass::kDuplicate:
    case TMessageClass::kUnclassified:
      SkipBody();
      break;
  }
}

void Distributor::DistributePacket(const std::string& packetPath,
                                   int64_t offset,
                                   std::vector<JournalAction> replay) {
  auto reader = ByteReader::Open(packetPath);
  if (!reader)
    RaiseRunTimeError(reader.Error(), Cp437ToUtf8(packetPath));
  packetSize_ = reader->File().Size();
  if (offset > 0)
    reader->Skip(static_cast<std::size_t>(offset));
  FilePacketInput input(std::move(*reader));
  packetName_ = DosNamePart(packetPath);
  gateMode_ = !gatePacket_.empty() && packetName_ == gatePacket_;
  statistics_.PacketBytes = offset;
  PacketReaderSettings readerSettings = ReaderSettings();
  PacketReaderHooks hooks = ReaderHooks();
  bool first = true;
  for (;;) {
    StartMessageEffects(first ? std::move(replay)
                              : std::vector<JournalAction>());
    first = false;
    if (!ReadPacketHeader(input, message_, true, readerSettings, statistics_,
                          hooks))
      break;
    // A header with nothing behind it at the very end is no message.
    if (input.AtEnd())
      break;
    HandleMessage(input);
    if (journal_)
      journal_->CompleteMessage(static_cast<int64_t>(input.Position()));
  }
  gateMode_ = false;
}

void Distributor::ResumeOrQuarantineLeftover() {
  const JournalState leftover = journal_->Leftover();
  if (leftover.PacketName.empty())
    return;
  std::string netTmp = settings_.TreeDir("NET_TMP");
  std::string path = JoinPlainName(netTmp, leftover.PacketName);
  if (path.empty() || !GetDosFileInfo(path).Exists)
    return;
  if (IsCrashedPacketMark(leftover)) {
    if (!MovePacketToQuarantine(netTmp, settings_.TreeDir("SCHROTT"),
                                leftover.PacketName))
      RaiseRunTimeError(kFileAccessDenied,
                        Cp437ToUtf8(path) + ": cannot be quarantined");
    ShowDistributorScreen();
    return;
  }
  resumedPacket_ = DosNamePart(path);
  journal_->StartPacket(resumedPacket_, leftover.Offset, leftover.Attempts + 1);
  if (counts_.PacketsLeft > 0)
    --counts_.PacketsLeft;
  ShowProgressBar(" Verteile aktuelles Paket: ", 12, 10,
                  GetDosFileInfo(path).Size, leftover.Offset, true, false);
  DistributePacket(path, leftover.Offset, leftover.Actions);
  FinishPacket(path);
}

void Distributor::FinishPacket(const std::string& path) {
  // The packet goes only when everything made of it is on the disk.
  SyncCollections();
  CloseLogs();
  DeleteDosFile(path, DeleteMode::kEvenReadOnly);
}

void Distributor::DistributeWaitingPackets() {
  std::string netTmp = settings_.TreeDir("NET_TMP");
  auto found = FindFiles(netTmp + "\\*.PKT");
  if (!found)
    RaiseRunTimeError(found.Error(), Cp437ToUtf8(netTmp));
  // The packets there at the start; what this run writes into NET_TMP
  // (notices, receipts, replies) waits for the next run.
  for (const FoundFile& entry : *found) {
    if (entry.Name == resumedPacket_)
      continue;
    std::string path = netTmp + "\\" + entry.Name;
    if (!GetDosFileInfo(path).Exists)
      continue;
    ShowProgressBar(" Verteile aktuelles Paket: ", 12, 10, entry.Size, 0, true,
                    false);
    journal_->StartPacket(entry.Name, 0, 1);
    if (counts_.PacketsLeft > 0)
      --counts_.PacketsLeft;
    lastPacketSize_ = entry.Size;
    if (entry.Size > 0)
      DistributePacket(path, 0);
    FinishPacket(path);
  }
}

void Distributor::UpdateBoardDates() {
  std::string upd = settings_.ProgramFile("UPD." + settings_.Port());
  if (!GetDosFileInfo(upd).Exists)
    return;
  std::vector<std::string> names = TextLinesIfPresent(upd, 60);
  std::string boardFile = settings_.ProgramFile(kBoardFileName);
  if (!settings_.UseCaches || !GetDosFileInfo(boardFile).Exists) {
    for (const std::string& name : names) {
      TBoardRecord board = ZeroRecord<TBoardRecord>();
      board.Name = name;
      if (!torvel::FindBoard(settings_.Node, board))
        continue;
      board.LastDate = GetDateText();
      board.LastTime = GetTimeText(true);
      UpdateBoard(settings_.Node, board);
    }
  } else {
    // One rewrite of bretter.TVL for all boards named, each found and
    // written as FindBoard and UpdateBoard would.
    LockedRecords<TBoardRecord> file(boardFile, LockMode::kMustExist,
                                     FilePermissions::kShared);
    std::vector<TBoardRecord>& boards = file.Records();
    std::unordered_map<std::string, std::size_t> byKey;
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < boards.size(); ++i) {
      std::string name = BoardNameOf(boards[i]);
      byKey.emplace(UpperCaseText(name), i);
      byName.emplace(std::move(name), i);
    }
    const std::string date = GetDateText();
    const std::string time = GetTimeText(true);
    bool changed = false;
    std::set<std::string> done;
    for (const std::string& name : names) {
      if (!done.insert(name).second)
        continue;
      std::string key = UpperCaseText(
          !name.empty() && name[0] == '/' ? name.substr(1) : name);
      auto found = byKey.find(key);
      if (found == byKey.end())
        continue;
      // FindBoard's record, written back over the first board of exactly
      // its name, as UpdateBoard does.
      TBoardRecord& board =
          boards[byName.at(BoardNameOf(boards[found->second]))];
      if (board.Name.Size() > 0 && board.Name.Chars[0] == kSlashMark)
        board.Name.Chars[0] = '/';
      board.LastDate = date;
      board.LastTime = time;
      changed = true;
    }
    if (changed)
      file.Replace();
  }
  DeleteDosFile(upd, DeleteMode::kEvenReadOnly);
}

void Distributor::WriteBoardMessageTotal() {
  std::string countFile = settings_.ProgramFile("NETCOUNT.TVL");
  int64_t total = statistics_.BoardMessages;
  if (auto text = ReadWholeFile(countFile)) {
    std::optional<int32_t> before = ParseCounter(*text);
    total += before.value_or(0);
  }
  int error = WriteFileAtomic(
      countFile, std::to_string(static_cast<int32_t>(total)) + "\r\n");
  if (error != kDosOk)
    RaiseRunTimeError(error, "NETCOUNT.TVL: cannot write");
}

void Distributor::RunDistributor(int packetsLeft) {
  const std::string port = settings_.Port();
  if (!numbers_->Start()) {
    GetScreen().TextMode(kTextModeCo80);
    WriteLocalLine("\\TORVEL\\PROGRAMM\\TVLMAIL." + port + " nicht gefunden.");
    Halt(0);
  }
  counts_ = DistributionCounts{};
  counts_.PacketsLeft = packetsLeft;
  statistics_ = PacketStatistics{};
  startTime_ = GetTimeText(true);
  ReadBoardDirectoryCounter();
  ShowDistributorScreen();
  HideCursor();
  nodeListsPresent_ = FileExists(settings_.ProgramFile("*.BST"));
  previousBoard_ = std::string(1, '\0');

  for (const char* dir : {"NET_TMP", "NET", "SCHROTT", "BIN"})
    RemoveStaleTempFiles(settings_.TreeDir(dir), kStalePublishAge);
  auto journal = DistributionJournal::Open(settings_.TreeDir("NET_TMP"));
  if (!journal)
    RaiseRunTimeError(journal.Error(), "\\TORVEL\\NET_TMP\\PAKET");
  journal_.emplace(std::move(*journal));
  ResumeOrQuarantineLeftover();
  DistributeWaitingPackets();
  journal_->Close();
  journal_.reset();

  CloseLogs();
  numbers_->Finish();
  WriteBoardMessageTotal();
  ShowProgressBar(" Verteile Paket: ", 12, 10, lastPacketSize_, lastPacketSize_,
                  false, false);
  WriteAt(kStatusColumn, 17, 143, 5,
          PadRight(">>> Aktualisiere BRETTER-DATENBANK <<<", 50));
  UpdateBoardDates();
  WriteAt(kStatusColumn, 17, 0, 5,
          PadRight("+++ Alle NET-Mails wurden verteilt +++", 50));
  AppendLog(settings_.ProgramFile("PM_STAT.TVL"),
            {GetDateText(), GetTimeText(false),
             std::to_string(statistics_.PrivateMessages),
             std::to_string(statistics_.UucpMessages), "-------"});
  CloseLogs();
  if (settings_.Switches.Get(SwitchName::SignalTones)) {
    for (int i = 0; i < 3; ++i) {
      Beep();
      SleepMilliseconds(200);
    }
  }
  SleepMilliseconds(3000);
}

}  // namespace torvel
