/*
 * Reads messages out of a net packet and writes them back in the same format. ReadPacketHeader
 * looks for a line that can be a recipient, takes the header lines behind it and accepts the
 * message only if its length is a number. The input then stands at the body, which the caller must
 * consume with ReadMessageBody or SkipMessageBody before asking for the next header; otherwise
 * body text is searched for recipients. In the other direction WritePacketMessage derives the
 * length from the body and leaves the header lines to WritePacketHeader.
 */
#include "mail/net_packet.h"

#include <algorithm>

#include "base/text_routines.h"
#include "platform/text/cp_literal.h"

namespace torvel {

MemoryPacketInput::MemoryPacketInput(std::string bytes)
    : bytes_(std::move(bytes)) {}

// Clips the text to `keep` but moves past the whole line: "abcdef" CR LF with a `keep` of 4 gives
// "abcd" and consumes 8 bytes. Text at the end of the input without a line end still counts as a
// line.
bool MemoryPacketInput::ReadLine(std::string& line, std::size_t keep) {
  line.clear();
  if (position_ >= bytes_.size())
    return false;
  std::size_t end = bytes_.find_first_of("\r\n", position_);
  if (end == std::string::npos)
    end = bytes_.size();
  line.assign(bytes_, position_, std::min(end - position_, keep));
  position_ = end;
  if (position_ < bytes_.size()) {
    bool cr = bytes_[position_] == '\r';
    ++position_;
    // CR LF is one line end. If the LF stayed, the next read would return an empty line, or a body
    // would begin one byte early.
    if (cr && position_ < bytes_.size() && bytes_[position_] == '\n')
      ++position_;
  }
  return true;
}

std::string MemoryPacketInput::ReadBytes(std::size_t count) {
  // `position_` never passes the size, so this subtraction cannot wrap around.
  std::size_t n = std::min(count, bytes_.size() - position_);
  std::string out = bytes_.substr(position_, n);
  position_ += n;
  return out;
}

namespace {

// The board-name column of a BLISTE.TXT line.
std::string BoardListKey(std::string_view text) {
  // Folded the same way as the name in BoardList::Contains; the two must stay alike or listed
  // boards are no longer found.
  return UpperCaseText(
      TrimRight(text.substr(0, std::min<std::size_t>(80, text.size()))));
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool ContainsAnyOf(std::string_view text, std::string_view chars) {
  return text.find_first_of(chars) != std::string_view::npos;
}

bool QualifiesAsRecipient(const std::string& line,
                          const PacketReaderSettings& settings) {
  // An address character is enough here; any other line has to be a listed board, and every line
  // is one when AcceptEveryBoard is set.
  if (Contains(line, "TVL-NET/") || ContainsAnyOf(line, "/\\@"))
    return true;
  return IsListedBoard(line, settings);
}

// Drops the ".domain" of a registered system from a recipient, so that
// user@SYSTEM.DOMAIN is delivered as user@SYSTEM.  Only the domain right
// behind the system's name is cut: a '.' in the user part stays, and a
// system without a domain matches nothing.
void CutSystemDomain(std::string& recipient,
                     const std::vector<SystemDomain>& domains) {
  for (const auto& system : domains) {
    if (system.Domain.empty() || system.Name.empty())
      continue;
    std::string qualified = system.Name + "." + system.Domain;
    std::size_t at = recipient.find(qualified);
    if (at == std::string::npos)
      continue;
    // Everything behind the system's name goes, not the domain alone. With system ALPHA and domain
    // DE, "HANS%ALPHA.DE@GATE" becomes "HANS%ALPHA", and the step below makes it "HANS@ALPHA".
    recipient.erase(at + system.Name.size());
    std::size_t percent = recipient.find('%');
    if (percent != std::string::npos)
      recipient[percent] = '@';
    // The first system that matches, in the order of the list, ends the search.
    return;
  }
}

void CountMessage(const TCurrentMessage& message,
                  const PacketReaderSettings& settings,
                  PacketStatistics& statistics) {
  if (Contains(message.Recipient, "@")) {
    ++statistics.PrivateMessages;
    // UUCP messages are counted in addition to the private ones, and twice when both sides are
    // UUCP: EVA@UUCP to HANS@UUCP adds 1 private and 2 UUCP.
    if (Contains(message.Recipient, "@UUCP")) {
      ++statistics.UucpMessages;
      if (Contains(message.Sender, "@UUCP"))
        ++statistics.UucpMessages;
    }
  } else if (!Contains(message.Sender,
                       settings.SysopName + "@" + settings.OwnNode)) {
    ++statistics.BoardMessages;
  }
}

// Reads the seven lines behind the recipient; the kept length of each
// goes into the header byte sum.
void ReadHeaderLines(PacketInput& packet, TCurrentMessage& message,
                     std::size_t& headerBytes) {
  auto readField = [&](std::string& field, std::size_t keep) {
    packet.ReadLine(field, keep);
    headerBytes += field.size();
  };
  // The order of these reads is the order of the lines in the packet.
  readField(message.Subject, kSubjectKept);
  readField(message.Sender, kSenderKept);
  // Upper-cased because CountMessage looks for "@UUCP" in capitals.
  message.Sender = UpperCaseText(message.Sender);
  readField(message.DateStamp, kDateStampKept);
  readField(message.Route, kRouteKept);
  readField(message.MessageId, kMessageIdKept);
  std::string kindLine;
  readField(kindLine, kKindLineKept);
  // Only a "T" means text; any other content, an empty line included, is taken as binary.
  message.Kind = Trim(kindLine) == "T" ? "T" : "B";
}

}  // namespace

// A list built from no lines still counts as loaded, unlike a default-constructed one.
BoardList::BoardList(const std::vector<std::string>& lines) : loaded_(true) {
  for (const auto& line : lines)
    names_.insert(BoardListKey(line));
}

bool BoardList::Contains(std::string_view boardName) const {
  return names_.count(UpperCaseText(TrimRight(boardName))) != 0;
}

bool HasRecipientMark(std::string_view line) {
  return ContainsAnyOf(line, "@/.\\-");
}

bool IsListedBoard(std::string_view name,
                   const PacketReaderSettings& settings) {
  // The switch comes first, so that it also admits names the length check below would refuse.
  if (settings.AcceptEveryBoard)
    return true;
  if (name.empty() || name.size() > 50)
    return false;
  return settings.ListedBoards != nullptr &&
         settings.ListedBoards->Contains(name);
}

bool RouteContainsNode(std::string_view route, std::string_view word) {
  // An empty word would otherwise match the gap between two blanks, or an empty route.
  if (word.empty())
    return false;
  std::size_t pos = 0;
  while (pos <= route.size()) {
    std::size_t end = route.find(' ', pos);
    if (end == std::string_view::npos)
      end = route.size();
    // Whole words are compared, so "BOX" is not found in "BOX2 ALPHA".
    if (route.substr(pos, end - pos) == word)
      return true;
    pos = end + 1;
  }
  return false;
}

bool ReadPacketHeader(PacketInput& packet, TCurrentMessage& message,
                      bool countBytes, const PacketReaderSettings& settings,
                      PacketStatistics& statistics,
                      const PacketReaderHooks& hooks) {
  int skipped = 0;
  for (;;) {
    std::string line;
    // A recipient on the very last line has no header behind it, so reaching the end right after
    // the read also means no message.
    if (!packet.ReadLine(line, kRecipientKept) || packet.AtEnd())
      return false;
    if (line.empty() || line[0] == ' ')
      continue;
    if (!QualifiesAsRecipient(line, settings)) {
      if (hooks.OnSkippedLine)
        hooks.OnSkippedLine(skipped, line);
      ++skipped;
      continue;
    }
    // Listed boards without a mark get this far and are dropped here, neither reported to
    // OnSkippedLine nor counted in `skipped`.
    if (!HasRecipientMark(line))
      continue;

    message.Recipient = TrimRight(line);
    CutSystemDomain(message.Recipient, settings.Domains);
    std::size_t headerBytes = message.Recipient.size();
    message.Recipient = UpperCaseText(message.Recipient);
    ReadHeaderLines(packet, message, headerBytes);
    message.HeaderDate = FormatHeaderDate(message.DateStamp);
    message.HeaderTime = FormatHeaderTime(message.DateStamp);
    message.FromPollServer =
        RouteContainsNode(message.Route, settings.PollServer);

    packet.ReadLine(message.Length, kLengthKept);
    headerBytes += message.Length.size();
    message.Length = Trim(message.Length);
    // A length that is no number marks a damaged message: look for the
    // next header from the following line on.
    if (!IsAllDigits(message.Length))
      continue;

    // Counted only now, so that a damaged header counts nowhere.
    if (!hooks.IsRoutingLoop || !hooks.IsRoutingLoop(message))
      CountMessage(message, settings, statistics);
    message.BodyLength = TextToLongint(message.Length);
    // Looping messages count here too, unlike in the message counters. Line ends are not part of
    // the sum.
    if (countBytes)
      statistics.PacketBytes +=
          message.BodyLength + static_cast<int64_t>(headerBytes);
    // Called last, when all fields are set and the input stands at the body.
    if (hooks.OnHeaderRead)
      hooks.OnHeaderRead(message);
    return true;
  }
}

std::string ReadMessageBody(PacketInput& packet,
                            const TCurrentMessage& message) {
  // A negative length must stop here, since the cast below would turn it into a huge count.
  if (message.BodyLength <= 0)
    return std::string();
  return packet.ReadBytes(static_cast<std::size_t>(message.BodyLength));
}

void SkipMessageBody(PacketInput& packet, const TCurrentMessage& message) {
  constexpr std::size_t kChunk = 1 << 16;
  if (message.BodyLength <= 0)
    return;
  // Skipped in pieces of at most 65536 bytes, so that a large body is never held whole: 150000
  // bytes go as 65536, 65536 and 18928.
  auto left = static_cast<std::size_t>(message.BodyLength);
  while (left > 0 && !packet.AtEnd()) {
    std::size_t n = packet.ReadBytes(std::min(left, kChunk)).size();
    if (n == 0)
      break;
    left -= n;
  }
}

namespace {

// Node names separated by single blanks: a route with a trailing or
// doubled blank would otherwise break the next box's route matching.
std::string NormalisedRoute(std::string_view route) {
  std::string out;
  std::size_t pos = 0;
  while (pos < route.size()) {
    std::size_t end = route.find(' ', pos);
    if (end == std::string_view::npos)
      end = route.size();
    // Leading, doubled and trailing blanks give empty stretches, which are left out: " A  B "
    // becomes "A B".
    if (end > pos) {
      if (!out.empty())
        out.push_back(' ');
      out.append(route.substr(pos, end - pos));
    }
    pos = end + 1;
  }
  return out;
}

}  // namespace

std::string WritePacketHeader(const TNetPacketHeader& header,
                              bool appendOwnNode, std::string_view ownNode) {
  std::string route = NormalisedRoute(header.Route);
  // An empty route becomes the own node alone, without a leading blank.
  if (appendOwnNode)
    route = route.empty() ? std::string(ownNode)
                          : route + " " + std::string(ownNode);
  std::string out;
  // This order is the packet format, and the local `route` takes the place of header.Route.
  for (const std::string* line : std::initializer_list<const std::string*>{
           &header.Recipient, &header.Subject, &header.Sender,
           &header.DateStamp, &route, &header.MessageId, &header.Kind,
           &header.Length}) {
    out += *line;
    out += "\r\n";
  }
  return out;
}

std::string WritePacketMessage(TNetPacketHeader header, std::string_view body,
                               bool appendOwnNode, std::string_view ownNode) {
  // Overwrites whatever length the caller gave, in this function's own copy of the header.
  header.Length = std::to_string(body.size());
  std::string out = WritePacketHeader(header, appendOwnNode, ownNode);
  out.append(body);
  return out;
}

namespace {

std::string Chars(std::string_view text, std::size_t from, std::size_t count) {
  // A start beyond the end would make substr throw; a stamp that is too short gives empty parts
  // instead.
  if (from >= text.size())
    return std::string();
  return std::string(text.substr(from, count));
}

}  // namespace

std::string FormatHeaderDate(std::string_view stamp) {
  // The stamp "9503271430" gives "27.03.1995" here and "14:30:00" in FormatHeaderTime.
  return Chars(stamp, 4, 2) + "." + Chars(stamp, 2, 2) + ".19" +
         Chars(stamp, 0, 2);
}

std::string FormatHeaderTime(std::string_view stamp) {
  return Chars(stamp, 6, 2) + ":" + Chars(stamp, 8, 2) + ":00";
}

std::string GetTextAfterAt(std::string_view text) {
  // The first '@' splits, so "A@B@C" gives "B@C"; text without one comes back whole.
  std::size_t at = text.find('@');
  return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

std::string GetRecipientBox(const TNetPacketHeader& header) {
  return GetTextAfterAt(header.Recipient);
}

std::string GetRecipientUser(const TNetPacketHeader& header) {
  // Without an '@' the whole recipient is returned, so for a board name user and box are the same.
  std::size_t at = header.Recipient.find('@');
  return header.Recipient.substr(0, at);
}

std::string GetLastWord(std::string_view text) {
  // A text that ends in a blank is returned whole, just like one without blanks.
  std::size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos || blank + 1 == text.size())
    return std::string(text);
  return std::string(text.substr(blank + 1));
}

std::vector<std::string> DebugHeaderLines(const TCurrentMessage& message,
                                          std::string_view pollServer,
                                          bool acceptEveryBoard) {
  // These ten lines and the one added below fill the eleven rows 26 to 36.
  std::vector<std::string> lines = {
      "EMPFÄNGER: "_cp + PadRight(message.Recipient, 50),
      "BETREFF__: " + PadRight(message.Subject, 50),
      "ABSENDER_: " + PadRight(message.Sender, 50),
      "DATUM____: " + PadRight(message.DateStamp, 50),
      "ROUTING__: " + PadRight(message.Route, 50),
      "MSG-ID___: " + PadRight(message.MessageId, 50),
      "ART______: " + PadRight(message.Kind, 50),
      "LÄNGE____: "_cp + PadRight(message.Length, 50),
      "Größe des INTERNEN BUFFERS: "_cp + "10000",
      "Mail vom Server: " + std::string(pollServer) + ": " +
          (message.FromPollServer ? "JA  " : "NEIN"),
  };
  // "NEIN" appears only for a message from the poll server while every board is accepted.
  if (message.FromPollServer && acceptEveryBoard)
    lines.push_back("Routing prüfen............: NEIN"_cp);
  else if (message.FromPollServer)
    lines.push_back("Routing prüfen............: JA   "_cp);
  else
    lines.push_back("Routing prüfen............: JA  "_cp);
  return lines;
}

}  // namespace torvel
