// The distribution run: every packet waiting in \TORVEL\NET_TMP, every
// message in it, classed (TMessageClass) and handed to its delivery -
// board message, private mail for a user of this box, a message to pass
// on - or to the junk handling and the duplicate skip, with the notices
// and receipts it causes, the run's counters, logs and screen.
//
// Every effect a message has outside its body and index record is made
// through the run's journal (distribution_journal.h), so a run killed in
// the middle of a packet is resumed by the next one without a message
// lost or stored twice.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/board_file.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "mail/packet_publish.h"
#include "net/distribution_journal.h"
#include "net/message_numbers.h"
#include "net/net_lookups.h"
#include "net/net_settings.h"
#include "platform/dos/text_file.h"

namespace torvel {

// The argument of SendSystemNotice.
enum class TNoticeKind : uint8_t {
  kUnknownUser = 1,    // to the sender, and a note to the own sysop
  kNewBoards = 2,      // to the own sysop
  kUnknownBoard = 3,   // to the sender
  kMailStopped = 4,    // to the sender, through EGATES.TVL
  kDuplicate = 5,      // to the sender
  kOrderRefused = 6,   // to the sender
  kServerRequest = 7,  // to the recipient the caller gives
};

// The run's counters beside those of the packet reader.
struct DistributionCounts {
  int NewBoards = 0;
  int Duplicates = 0;
  int TvlNet = 0;
  int Binary = 0;
  int PacketsLeft = 0;
};

class Distributor {
 public:
  explicit Distributor(const NetSettings& settings);
  ~Distributor();
  Distributor(const Distributor&) = delete;
  Distributor& operator=(const Distributor&) = delete;

  // `RunDistributor`: the whole run over NET_TMP.  `packetsLeft` is the
  // number of packets counted before it.  Ends the program with exit code
  // 0 when TVLMAIL.<port> is missing.
  void RunDistributor(int packetsLeft);

  // `DistributePacket`: the messages of one packet from `offset` on;
  // `replay` holds what a killed run noted for the message at `offset`.
  void DistributePacket(const std::string& packetPath, int64_t offset,
                        std::vector<JournalAction> replay = {});

  // One message as the packet loop handles it: the classification, the
  // run-mode and net checks and the delivery.  The packet stands at the
  // message's first body byte; it stands at the next header afterwards.
  void HandleMessage(PacketInput& packet);

  // `ClassifyMessage`, and the checks of the packet loop behind it (CHECK
  // mode, routing loops, unknown boxes, gated replies).
  void ClassifyMessage();
  void ApplyPacketChecks();
  // `IsRoutingLoop`.
  bool IsRoutingLoop() const;

  // `SendSystemNotice` for the current message.
  void SendSystemNotice(TNoticeKind kind);
  // After the run: notice 2 to the own sysop when NEWBRETT.001 names
  // boards made in it.
  void SendNewBoardsNotice();
  // `SendSystemNotice` (7): a request to a server.
  void SendServerRequest(std::string_view recipient, std::string_view subject);
  // `SendReceipt`.
  void SendReceipt();

  TCurrentMessage& Message() { return message_; }
  const PacketStatistics& Statistics() const { return statistics_; }
  const DistributionCounts& Counts() const { return counts_; }
  NetLookups& Lookups() { return *lookups_; }
  // The packet that is a gate poll's buffer: gate mode while it is
  // distributed.
  void SetGatePacket(std::string name) { gatePacket_ = std::move(name); }
  // The main server as the run knows it (the net tree's root once a next
  // hop was looked for).
  const std::string& MainServer() const { return mainServer_; }

 private:
  // A body file of the message in hand.
  struct StoredBody {
    std::string Name;
    bool AlreadyIndexed = false;  // a killed run stored the message already
  };

  // Classification helpers.
  bool IsMailStoppedByRights();
  void StopMail();
  bool IsBoardDuplicate();
  bool IsOwnGeneratedSender() const;
  void ShowDebugClass();

  // Delivery (class 1, 2, 3, 4, 5).
  void HandleBoardMessage();
  bool FindOrCreateBoard(const std::string& boardName, bool autoCreate);
  bool MayCreateBoardFrom();
  void CreateNetBoard(const std::string& name);
  void StoreBoardMessage(const std::string& indexPath, const std::string& body,
                         const StoredBody& stored);
  std::string StoreBinaryFile(const std::string& body);
  void CopyToSubscribers(const std::string& copy);
  void DeliverLocalMail();
  std::string ResolveDeputy(const std::string& remembered,
                            const std::string& recipient);
  void ForwardMessage();
  void HandleJunk();
  void SkipBody();
  void KeepInQuarantine(const std::string& body);
  TMailIndexRecord FillMailIndexRecord(const std::string& bodyName);
  std::string ReadBody();
  std::string BoardDirectory(const TBoardRecord& board) const;

  // Board orders by mail.
  bool HandleSystemCommand();
  void OrderBoards(const std::string& node, uint8_t level,
                   const std::optional<TSystemRecord>& system);
  void CancelBoards(const std::string& node);
  void SendOrderedBoards(const std::string& node);
  void SendOrderableBoards(uint8_t level);
  bool IsBoardInNodeList(const std::string& node, const std::string& board);
  bool RemoveBoardFromList(const std::string& node, const std::string& board);
  bool IsBoardOrderAllowed(const std::string& board, uint8_t level);

  // Notices.
  std::vector<std::string> NoticeBody(TNoticeKind kind) const;
  std::string NoticeRecipient(TNoticeKind kind) const;
  std::string NoticeSubject(TNoticeKind kind) const;
  std::vector<std::string> SysopNoteLines(TNoticeKind kind) const;
  void PublishNotice(const std::string& recipient, const std::string& subject,
                     const std::string& sender, const std::string& id,
                     const std::vector<std::string>& lines, bool blankLength);

  // The effects of the message in hand, through the journal.
  StoredBody StoreBody(const std::string& dir, const std::string& indexPath,
                       std::string_view bytes);
  void AppendIndex(const std::string& indexPath, const TMailIndexRecord& record,
                   bool alreadyIndexed);
  std::string PublishOutput(std::string_view bytes,
                            const std::function<std::string()>& choosePath);
  std::string PublishPacketOutput(const std::string& dir,
                                  std::string_view bytes,
                                  std::string_view extension = "PKT");
  void CopyToCollection(const std::string& path, std::string_view bytes);
  void SyncCollections();
  void CloseLogs();
  void StartMessageEffects(std::vector<JournalAction> replay);

  // The run.
  void ResumeOrQuarantineLeftover();
  void FinishPacket(const std::string& path);
  void ReadBoardDirectoryCounter();
  void DistributeWaitingPackets();
  void UpdateBoardDates();
  void WriteBoardMessageTotal();
  void AppendLog(const std::string& file,
                 const std::vector<std::string>& lines);
  PacketReaderSettings ReaderSettings();
  PacketReaderHooks ReaderHooks();

  // The screen.
  void ShowDistributorScreen();
  void ShowMessageStatus();
  void ShowRunCounters();

  const NetSettings settings_;
  std::unique_ptr<NetLookups> lookups_;
  std::unique_ptr<MessageNumbers> numbers_;
  std::optional<DistributionJournal> journal_;

  PacketStatistics statistics_;
  DistributionCounts counts_;
  TCurrentMessage message_;
  PacketInput* packet_ = nullptr;
  std::string packetName_;
  int64_t packetSize_ = 0;
  int64_t lastPacketSize_ = 0;
  std::string resumedPacket_;
  int32_t boardDirectoryCounter_ = 0;
  std::string mainServer_;
  std::string startTime_;
  bool nodeListsPresent_ = false;
  bool gateMode_ = false;
  std::string gatePacket_;
  std::string previousBoard_;
  TBoardRecord board_ = ZeroRecord<TBoardRecord>();
  // The message-index record buffer: the record last filled in the run
  // (a notice names its recipient and sender, NET_BIN.TVL its subject).
  TMailIndexRecord index_ = ZeroRecord<TMailIndexRecord>();

  // The message in hand: what a killed run noted for it, and how many of
  // its outputs and copies were made so far.
  std::vector<JournalAction> replay_;
  int outputNumber_ = 0;
  int copyNumber_ = 0;
  // The collections written in the packet in hand, held locked until the
  // packet is done (no packer takes a collection half-way), and the logs
  // of the run, held open.
  std::map<std::string, LockedCollection> collections_;
  std::map<std::string, TextWriter> logs_;
};

}  // namespace torvel
