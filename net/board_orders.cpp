// Board orders by mail: a point or node system writes to SYSTEM@<this
// box> with the subject "BRETT +" or "BRETT -" and one board per body
// line, or asks for the lists; its subscription list
// \TORVEL\PROGRAMM\<node>.BST is kept here and the answers go back as
// generated messages.
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "net/distributor.h"
#include "net/notice_texts.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// The form in which board names are compared: case and trailing blanks do not count, so "tvl-net/b
// " in a list equals an order for "TVL-NET/B". Leading blanks do count.
std::string ListKey(std::string_view text) {
  return UpperCaseText(TrimRight(text));
}

// A node name taken from a sender may name a list only when it is a
// plain DOS name without extension: "..\NET\X" never reaches a path.
bool IsListName(const std::string& node) {
  // HandleSystemCommand has to ask this before a method below joins the node with ".BST"; those
  // methods take the name as given.
  return !node.empty() && node.size() <= 8 &&
         node.find('.') == std::string::npos && IsPlainDosFileName(node);
}

// Values outside 0 to 255 become 0, the lowest level, instead of wrapping: 300 would otherwise
// turn into 44.
uint8_t LevelOf(const TSystemRecord& system) {
  int16_t level = TextToInteger(system.Level.Get());
  return level < 0 || level > 255 ? 0 : static_cast<uint8_t>(level);
}

}  // namespace

// The first line that decides wins, so the order of the list matters: "-TVL-NET/C" keeps that
// board out only when it stands before "#ALL#". A missing list is created empty, and failing to do
// so raises a run-time error; a list that cannot be read counts as not ordered.
bool Distributor::IsBoardInNodeList(const std::string& node,
                                    const std::string& board) {
  std::string path = settings_.ProgramFile(node + ".BST");
  if (!GetDosFileInfo(path).Exists && WriteFileAtomic(path, "") != kDosOk)
    RaiseRunTimeError(kFileAccessDenied, Cp437ToUtf8(path));
  std::string key = ListKey(board);
  auto lines = ReadTextLines(path);
  if (!lines)
    return false;
  for (const std::string& raw : *lines) {
    std::string line = UpperCaseText(raw);
    if (line == "#ALL#")
      return true;
    if (!line.empty() && line[0] == '-' && ListKey(line.substr(1)) == key)
      return false;
    if (!line.empty() && line[0] == '*') {
      std::string pattern;
      // Asterisks are dropped wherever they stand, and the rest may occur anywhere in the name:
      // "*TVL-NET/C*" covers TVL-NET/CX. A line of asterisks alone leaves an empty pattern, which
      // find would see in any name, hence the check for empty.
      for (char c : line)
        if (c != '*')
          pattern += c;
      if (!pattern.empty() &&
          UpperCaseText(board).find(pattern) != std::string::npos)
        return true;
    }
    if (TrimRight(line) == key)
      return true;
  }
  return false;
}

// Reading and replacing happen under one lock, so no other holder of it can change the list in
// between. Each line equal to the board goes, duplicates included. Lines that cover it by a
// pattern or "#ALL#" stay, so after a true result the board may still count as ordered.
bool Distributor::RemoveBoardFromList(const std::string& node,
                                      const std::string& board) {
  std::string path = settings_.ProgramFile(node + ".BST");
  auto lock = FileLock::Acquire(path, LockMode::kCreateWhenMissing);
  if (!lock)
    RaiseRunTimeError(lock.Error(), Cp437ToUtf8(path));
  std::string kept;
  bool removed = false;
  for (const std::string& line : TextLinesOf(lock->ReadContents(), true)) {
    if (ListKey(line) == ListKey(board))
      removed = true;
    else
      kept += line + "\r\n";
  }
  if (!removed)
    return false;
  int error = lock->Replace(kept);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot rewrite");
  return true;
}

// The lookup starts from the name, cut to 60 characters, and ContentLevel means something only
// once it has succeeded. An unknown board is refused; level 3 reaches a board of content level 3
// but not one of 5.
bool Distributor::IsBoardOrderAllowed(const std::string& board, uint8_t level) {
  TBoardRecord record = ZeroRecord<TBoardRecord>();
  record.Name = board.substr(0, 60);
  return lookups_->FindBoard(record) && level >= record.ContentLevel;
}

void Distributor::OrderBoards(const std::string& node, uint8_t level,
                              const std::optional<TSystemRecord>& system) {
  const std::string own = settings_.OwnNode();
  if (!system || !HasSystemRight(*system, kRightOrderBoards)) {
    SkipBody();
    SendSystemNotice(TNoticeKind::kOrderRefused);
    return;
  }
  std::vector<std::string> report = {
      "Folgende Bretter wurden beim Server bestellt:",
      "--- NODE/POINT-NAME: " + node + " ---", ""};
  std::string list = settings_.ProgramFile(node + ".BST");
  for (const std::string& board :
       TextLinesOf(ReadBody(), true, kMaxLineLength)) {
    // Coverage is asked before the level, so a board under "#ALL#" is reported as ordered even
    // when its content level is too high. The list is read again for each body line and so shows
    // what earlier lines added.
    if (IsBoardInNodeList(node, board)) {
      report.push_back(PadRight(board, 40) + " war bereits bestellt !!");
    } else if (IsBoardOrderAllowed(board, level)) {
      // Straight into the list, which a cancel may replace.
      auto writer = TextWriter::Append(list);
      if (!writer)
        RaiseRunTimeError(writer.Error(), Cp437ToUtf8(list));
      writer->WriteLine(board);
      writer->Close();
      report.push_back(PadRight(board, 40) + " wurde bestellt...");
    } else {
      report.push_back(PadRight(board, 40) + " DARF NICHT BESTELLT WERDEN!!!");
    }
  }
  // The next message of the same run may be for a board ordered just now, so the lookups have to
  // learn of the new list here.
  lookups_->ListsChanged();
  for (const std::string& line : MailerSignatureLines())
    report.push_back(line);
  // The text takes 34 characters and the node up to 8, so a subject could reach 42; a node of 8
  // characters loses its last two.
  std::string subject =
      ("Folgende Bretter wurden bestellt: " + node).substr(0, 40);
  PublishNotice("SYSOP@" + node, subject, "SYSOP@" + own,
                settings_.MessageIdWithAt(), report, true);
  PublishNotice("SYSOP@" + own, subject, "SYSOP@" + own,
                settings_.MessageIdWithAt(), report, true);
}

// No order right is asked for here: a registered system may cancel without it.
void Distributor::CancelBoards(const std::string& node) {
  const std::string own = settings_.OwnNode();
  std::vector<std::string> report = {
      "Folgende Bretter wurden beim Server abbestellt:",
      "--- NODE/POINT-NAME: " + node + " ---", ""};
  for (const std::string& board :
       TextLinesOf(ReadBody(), true, kMaxLineLength)) {
    if (settings_.Debug)
      WriteAt(1, 40, PadRight("BRETT - : " + board, 79));
    if (!IsBoardInNodeList(node, board)) {
      report.push_back(PadRight(board, 40) + " war nicht bestellt.");
      continue;
    }
    // A board that the list covers by "#ALL#" or a pattern has no line of
    // its own to remove: it is still sent, and the report says so.
    report.push_back(PadRight(board, 40) +
                     (RemoveBoardFromList(node, board)
                          ? " abbestellt..."
                          : " nicht abbestellt (#ALL# oder *) !!"));
  }
  lookups_->ListsChanged();
  for (const std::string& line : MailerSignatureLines())
    report.push_back(line);
  PublishNotice("SYSOP@" + node, "Folgende Bretter wurden abbestellt",
                "SYSOP@" + own, settings_.MessageIdWithAt(), report, true);
  PublishNotice(
      "SYSOP@" + own,
      ("Folgende Bretter wurden abbestellt: SYSOP@" + node).substr(0, 40),
      "SYSOP@" + own, settings_.MessageIdWithAt(), report, true);
}

// The answer is the list file as it stands, patterns and "#ALL#" included. A node without a list
// gets an empty one.
void Distributor::SendOrderedBoards(const std::string& node) {
  std::string list = settings_.ProgramFile(node + ".BST");
  if (!GetDosFileInfo(list).Exists)
    WriteFileAtomic(list, "");
  auto bytes = ReadWholeFile(list);
  if (!bytes) {
    ShowWaitBox(list + " nicht gefunden !");
    Beep();
    SleepMilliseconds(4000);
    return;
  }
  TNetPacketHeader header;
  header.Recipient = message_.Sender;
  // HandleSystemCommand takes this subject without an answer, so a list that reaches another
  // SYSTEM address ends there.
  header.Subject = "BESTELLTE BRETTER";
  header.Sender = "SYSOP@" + settings_.OwnNode();
  header.DateStamp = MakeDateKey(GetDateText(), GetTimeText(false));
  header.MessageId = std::to_string(MakeUniqueNumber());
  header.Kind = "T";
  PublishPacketOutput(settings_.TreeDir("NET_TMP"),
                      WritePacketMessage(header, *bytes, false, ""));
}

// Compares levels as IsBoardOrderAllowed does but offers only boards of kind kBoardNet. Boards
// that the node has already ordered are listed too.
void Distributor::SendOrderableBoards(uint8_t level) {
  const std::string own = settings_.OwnNode();
  std::string text;
  for (const std::string& line :
       {"BRETTER der " + own,
        std::string("* Weitere Bretter/Netze auf Anfrage beim Sysop!"),
        std::string(), "-> Folgende Bretter können Sie noch bestellen:"_cp,
        std::string()})
    text += line + "\r\n";
  for (const TBoardRecord& board : ReadRecordsIfPresent<TBoardRecord>(
           settings_.ProgramFile(kBoardFileName)))
    if (board.Kind == kBoardNet && board.ContentLevel <= level)
      text += BoardNameOf(board) + "\r\n";
  TNetPacketHeader header;
  header.Recipient = message_.Sender;
  header.Subject = "BESTELLBARE BRETTER";
  header.Sender = "SYSOP@" + own;
  header.DateStamp = MakeDateKey(GetDateText(), GetTimeText(false));
  header.MessageId = std::to_string(MakeUniqueNumber());
  header.Kind = "T";
  PublishPacketOutput(settings_.TreeDir("NET_TMP"),
                      WritePacketMessage(header, text, false, ""));
}

// True means that the message is dealt with and its body read or skipped; false leaves the body
// untouched for the caller. The subject has to match exactly, case included.
bool Distributor::HandleSystemCommand() {
  if (GetRecipientUser(message_) != "SYSTEM")
    return false;
  const std::string& subject = message_.Subject;
  bool command = subject == "BESTELLBARE BRETTER" || subject == "BRETT -" ||
                 subject == "BRETT +" || subject == "BESTELLTE BRETTER";
  // Anything else written to SYSTEM goes to the sysop.
  if (!command)
    return false;
  // This comes before the sender is checked, so an unregistered system gets no refusal for it
  // either.
  if (subject == "BESTELLTE BRETTER") {
    SkipBody();
    return true;
  }
  std::string node = GetTextAfterAt(message_.Sender);
  std::optional<TSystemRecord> system =
      FindSystemRecord(lookups_->Systems(), node);
  // Only a system registered here keeps a list on this box; any other
  // sender could fill the disk with lists, or name a path.
  if (!system || !IsListName(node)) {
    SkipBody();
    SendSystemNotice(TNoticeKind::kOrderRefused);
    return true;
  }
  uint8_t level = LevelOf(*system);
  if (subject == "BESTELLBARE BRETTER") {
    SkipBody();
    SendOrderableBoards(level);
    SendOrderedBoards(node);
  } else if (subject == "BRETT -") {
    CancelBoards(node);
    // Sent after the cancel, so that the node sees what is left.
    SendOrderedBoards(node);
  } else {
    OrderBoards(node, level, system);
  }
  return true;
}

}  // namespace torvel
