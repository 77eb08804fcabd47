// Net packets: the one format in which mail moves between the programs and
// between boxes.  A packet is messages back to back, each eight CR LF
// header lines and a body of exactly the stated length (any bytes: 1Ah is
// data here, not the end of a text file).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/dos/text_file.h"

namespace torvel {

// The eight header lines of a message, CP437.
struct TNetPacketHeader {
  std::string Recipient;  // user@box, user%box@node, SYSOP@box, a board
  std::string Subject;    // binary messages: the file name
  std::string Sender;     // user@box
  std::string DateStamp;  // YYMMDDhhmm
  std::string Route;      // node names separated by blanks, first box first
  std::string MessageId;  // <number>@<box>.<domain> as a rule
  std::string Kind;       // "T" text, "B" binary
  std::string Length;     // body length, decimal digits
};

// How many characters of each line a reader keeps; the rest of a longer
// line is skipped.
inline constexpr std::size_t kRecipientKept = 80;
inline constexpr std::size_t kSubjectKept = 80;
inline constexpr std::size_t kSenderKept = 80;
inline constexpr std::size_t kDateStampKept = 10;
inline constexpr std::size_t kRouteKept = 255;
inline constexpr std::size_t kMessageIdKept = 50;
inline constexpr std::size_t kKindLineKept = 255;
inline constexpr std::size_t kLengthKept = 20;

enum class TMessageClass : uint8_t {
  kUnclassified = 0,
  kBoardMessage = 1,
  kLocalMail = 2,
  kPassOn = 3,
  kJunk = 4,
  kDuplicate = 5,
};

// The message the distributor and the gate conversion work on.
struct TCurrentMessage : TNetPacketHeader {
  std::string HeaderDate;  // DD.MM.19YY from the date stamp
  std::string HeaderTime;  // hh:mm:00 from the date stamp
  int32_t BodyLength = 0;
  bool FromPollServer = false;
  TMessageClass Class = TMessageClass::kUnclassified;
};

// Where packet bytes come from: a file or memory.
class PacketInput {
 public:
  virtual ~PacketInput() = default;
  // Reads one line (without its CR LF or LF); keeps the first `keep`
  // characters and skips the rest.  False at the end of the input.
  virtual bool ReadLine(std::string& line, std::size_t keep) = 0;
  // Up to `count` bytes; fewer only at the end of the input.
  virtual std::string ReadBytes(std::size_t count) = 0;
  virtual bool AtEnd() = 0;
  // Bytes consumed so far.
  virtual uint64_t Position() const = 0;
};

// A packet file.
class FilePacketInput : public PacketInput {
 public:
  explicit FilePacketInput(ByteReader reader) : reader_(std::move(reader)) {}
  bool ReadLine(std::string& line, std::size_t keep) override {
    return reader_.ReadLine(line, keep);
  }
  std::string ReadBytes(std::size_t count) override {
    return reader_.ReadBytes(count);
  }
  bool AtEnd() override { return reader_.AtEnd(); }
  uint64_t Position() const override {
    return static_cast<uint64_t>(reader_.Position());
  }

 private:
  ByteReader reader_;
};

// A packet held in memory.
class MemoryPacketInput : public PacketInput {
 public:
  explicit MemoryPacketInput(std::string bytes);
  bool ReadLine(std::string& line, std::size_t keep) override;
  std::string ReadBytes(std::size_t count) override;
  bool AtEnd() override { return position_ >= bytes_.size(); }
  uint64_t Position() const override { return position_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// A registered system's name and domain (NETCALL.TVL), for the domain cut.
struct SystemDomain {
  std::string Name;
  std::string Domain;
};

// The boards the server lists (BLISTE.TXT): the board-name column of each
// line, upper-cased, for IsListedBoard.
class BoardList {
 public:
  BoardList() = default;
  explicit BoardList(const std::vector<std::string>& lines);
  bool Contains(std::string_view boardName) const;
  bool Loaded() const { return loaded_; }

 private:
  std::unordered_set<std::string> names_;
  bool loaded_ = false;
};

// What ReadPacketHeader needs of the box's settings.
struct PacketReaderSettings {
  std::string PollServer;  // the server this box polls (SERVER applied)
  std::string OwnNode;
  std::string SysopName;
  bool AcceptEveryBoard = false;            // poll switch bit 0
  std::vector<SystemDomain> Domains;        // NETCALL.TVL in file order
  const BoardList* ListedBoards = nullptr;  // nullptr: no BLISTE.TXT
};

// The run's counters that the header reader fills.
struct PacketStatistics {
  int32_t BoardMessages = 0;
  int32_t PrivateMessages = 0;
  int32_t UucpMessages = 0;
  int64_t PacketBytes = 0;  // of the current packet
};

// Hooks into the distributor: its routing-loop test (no statistics for a
// looping message) and its screen.
struct PacketReaderHooks {
  std::function<bool(const TCurrentMessage&)> IsRoutingLoop;
  // A line that could not start a message, with the number of such lines
  // skipped before it in this call.
  std::function<void(int skippedBefore, const std::string& line)> OnSkippedLine;
  std::function<void(const TCurrentMessage&)> OnHeaderRead;
};

// Reads the next message header of the packet into `message` and leaves
// the input at the first body byte.  Damaged messages are skipped: lines
// are dropped until a recipient line and a numeric length line are found.
// False when the packet ended while a recipient was looked for.
bool ReadPacketHeader(PacketInput& packet, TCurrentMessage& message,
                      bool countBytes, const PacketReaderSettings& settings,
                      PacketStatistics& statistics,
                      const PacketReaderHooks& hooks = {});

// The body of the current message: BodyLength bytes, fewer when the packet
// ends inside it.
std::string ReadMessageBody(PacketInput& packet,
                            const TCurrentMessage& message);
// Skips the body so that the packet stands at the next header.
void SkipMessageBody(PacketInput& packet, const TCurrentMessage& message);

// The eight header lines, each ended by CR LF.  With appendOwnNode the own
// node is added to the route.  The route is written as single-blank
// separated names.
std::string WritePacketHeader(const TNetPacketHeader& header,
                              bool appendOwnNode, std::string_view ownNode);
// A whole message: the header with the length line set to the body's size,
// then the body.
std::string WritePacketMessage(TNetPacketHeader header, std::string_view body,
                               bool appendOwnNode, std::string_view ownNode);

bool IsListedBoard(std::string_view name, const PacketReaderSettings& settings);

// Whether a recipient line carries one of the marks ('@', '/', '.', '\\',
// '-') without which ReadPacketHeader never starts a message at it; a
// writer that posts to such a name loses the message.
bool HasRecipientMark(std::string_view line);

std::string FormatHeaderDate(std::string_view stamp);  // DD.MM.19YY
std::string FormatHeaderTime(std::string_view stamp);  // hh:mm:00
std::string GetRecipientBox(const TNetPacketHeader& header);
std::string GetRecipientUser(const TNetPacketHeader& header);
std::string GetTextAfterAt(std::string_view text);
std::string GetLastWord(std::string_view text);

// True when `word` is one of the blank-separated words of `route`.
bool RouteContainsNode(std::string_view route, std::string_view word);

// The debug lines shown on rows 26 to 36 when TVL=1.
std::vector<std::string> DebugHeaderLines(const TCurrentMessage& message,
                                          std::string_view pollServer,
                                          bool acceptEveryBoard);

}  // namespace torvel
