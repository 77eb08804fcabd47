/*
 * Shows text files and pictures to the caller and fills the $NAME placeholders of ANSI pictures.
 * ShowFile chooses the way of display by what the upper-cased name contains, and PictureReader
 * supplies the bytes one at a time. Output goes through the caller output routines, whose mirror
 * also tells the paging code which row it has reached. The position g_mark is shared: ShowFile
 * clears it, ExpandPlaceholder sets it at ABFRAGE, and ShowAnsiPicture puts the cursor there at
 * the end. On a lost carrier an ANSI picture ends with Logoff, while a pipe picture ends with
 * HangUp.
 */
#include "call/file_display.h"

#include <algorithm>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/serial_driver.h"
#include "base/switches.h"
#include "base/text_routines.h"
#include "call/call_end.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/random_source.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr uint8_t kEndOfText = 0x1A;
// Lengthens a placeholder name in the picture to the width its value is to fill.
constexpr uint8_t kFillByte = 0xFA;
constexpr uint8_t kEnter = 13;
constexpr std::size_t kReadBuffer = 1024;
constexpr std::string_view kNoCarrierText =
    "*** NO CARRIER beim ANSI-Bildaufbau ***";

// Where ABFRAGE stood in the last picture: the question that follows the
// picture writes its answer there.  (0, 0): none.
struct CursorMark {
  int X = 0;
  int Y = 0;
};
CursorMark g_mark;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool IsRemote() {
  return !IsLocalCall();
}

// A picture or text read as Pascal reads a text file character by
// character: Ctrl-Z ends it.  A read error ends it too, with a line on the
// local screen, instead of ending the program while the caller waits.
class PictureReader {
 public:
  // A file that cannot be opened leaves file_ closed, and the reader then behaves as if the file
  // were empty.
  explicit PictureReader(std::string_view fileName) {
    auto opened = DosFile::Open(fileName, OpenMode::kRead);
    if (opened)
      file_ = std::move(*opened);
  }

  std::optional<uint8_t> Next() {
    std::optional<uint8_t> byte = Peek();
    if (byte)
      ++pos_;
    return byte;
  }

  // Looks at the next byte without using it up, and loads a block when the last is spent, so
  // looking ahead also works across the 1024-byte boundary. Ctrl-Z is not stepped over: later
  // calls meet it again and keep reporting the end.
  std::optional<uint8_t> Peek() {
    if (pos_ == buffer_.size() && !Fill())
      return std::nullopt;
    const auto byte = static_cast<uint8_t>(buffer_[pos_]);
    if (byte == kEndOfText) {
      ended_ = true;
      return std::nullopt;
    }
    return byte;
  }

  bool AtEnd() { return !Peek(); }

 private:
  // Called once the buffer is used up. After success the buffer holds at least one byte and pos_
  // is 0, which Peek relies on when it indexes. ended_ prevents another read after the end or an
  // error.
  bool Fill() {
    if (ended_ || !file_.IsOpen())
      return false;
    try {
      buffer_ = file_.Read(kReadBuffer);
    } catch (const RunTimeError& error) {
      WriteLocalLine(DescribeRunTimeError(error));
      // The failed read left the previous block in place; without clearing it, that block would be
      // shown a second time.
      buffer_.clear();
    }
    pos_ = 0;
    if (buffer_.empty())
      ended_ = true;
    return !ended_;
  }

  DosFile file_;
  std::string buffer_;
  std::size_t pos_ = 0;
  bool ended_ = false;
};

// Sets for its lifetime how the output routines end the call on a lost carrier, and restores the
// former choice on leaving. It cannot be copied, as a copy would restore the value a second time.
class ScopedCarrierLossEnd {
 public:
  explicit ScopedCarrierLossEnd(CarrierLossEnd end)
      : previous_(CallState().OutputCarrierLoss) {
    CallState().OutputCarrierLoss = end;
  }
  ~ScopedCarrierLossEnd() { CallState().OutputCarrierLoss = previous_; }
  ScopedCarrierLossEnd(const ScopedCarrierLossEnd&) = delete;
  ScopedCarrierLossEnd& operator=(const ScopedCarrierLossEnd&) = delete;

 private:
  CarrierLossEnd previous_;
};

// Returns only while the call is local or the carrier is up. Logoff does not come back, so HangUp
// is reached just for the other kind of end.
void WatchCarrier(CarrierLossEnd end) {
  if (!IsRemote() || HasCarrier())
    return;
  WriteLocalLine(kNoCarrierText);
  if (end == CarrierLossEnd::kLogoff)
    Logoff();
  HangUp();
}

void WaitForEnter() {
  while (ReadCallerKey(false, false) != kEnter) {
  }
}

// A .NSI picture: its pipe codes act (that is what the kind of picture is
// for), its markup bytes are shown; a continue prompt on every full
// screen.  False when the caller stopped it there.
bool ShowPipePicture(std::string_view name) {
  ClearScreenWithStatusLine();
  PictureReader reader(name);
  while (std::optional<uint8_t> byte = reader.Next()) {
    WatchCarrier(CarrierLossEnd::kHangUp);
    // The byte after a bar is only looked at, since it belongs to the code only if it is a colour
    // letter. In "||r" the first bar is shown and the second, with 'r', sets bright blue.
    std::optional<uint8_t> next = reader.Peek();
    std::optional<TColourNumber> colour;
    if (*byte == '|' && next)
      colour = PipeColourOf(static_cast<char>(*next));
    if (colour) {
      reader.Next();
      SetForeground(*colour);
    } else {
      SendCallerByte(*byte);
    }
    // The row comes from the local mirror, which follows the caller's screen. At row 24 the caller
    // is asked, and a refusal makes ShowFile return false as well.
    if (GetScreen().WhereY() >= 24) {
      if (!AskContinue(true))
        return false;
      ClearScreenWithStatusLine();
    }
  }
  WaitForEnter();
  return true;
}

bool ShowAnsiPicture(std::string_view name) {
  SetForeground(kGrey);
  ClearScreen();
  // The whole picture ends the call the orderly way when the carrier goes,
  // its placeholder values included.
  ScopedCarrierLossEnd logoffOnLoss(CarrierLossEnd::kLogoff);
  PictureReader reader(name);
  while (std::optional<uint8_t> byte = reader.Next()) {
    uint8_t current = *byte;
    // For "$LEVEL Punkte" the name is LEVEL: its value is written, and the space that ended it is
    // then sent as an ordinary byte. An ESC also ends a name and goes out the same way, so a
    // colour sequence directly behind a placeholder stays whole.
    if (current == '$') {
      std::string placeholder;
      std::optional<uint8_t> terminator;
      while ((terminator = reader.Next()) && !EndsPlaceholderName(*terminator))
        placeholder.push_back(static_cast<char>(*terminator));
      ExpandPlaceholder(placeholder);
      // The file ended inside the name; the value is still written, but there is no byte left to
      // send.
      if (!terminator)
        break;
      current = *terminator;
    }
    WatchCarrier(CarrierLossEnd::kLogoff);
    SendCallerByte(current);
  }
  NewLine();
  // The picture may go on below the question, so the cursor returns to the mark only after the
  // last byte. Without ABFRAGE it stays on the new line.
  if (g_mark.X != 0 && g_mark.Y != 0)
    MoveCursor(g_mark.X, g_mark.Y);
  return true;
}

std::string PortWithoutZeros() {
  return LongintToText(CallState().PortNumber);
}

std::string WithUnderscores(std::string text) {
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

}  // namespace

// The underscore is not among the ends, so MAILBOX_NR is read as one name; nor is the fill byte,
// which has to reach ExpandPlaceholder as part of the name.
bool EndsPlaceholderName(uint8_t byte) {
  // Control bytes end a name as well: a placeholder at a line's end must
  // not swallow the line break and the next line's first word.
  return byte == ' ' || byte == ',' || byte == '$' || byte == '.' ||
         byte < 0x20;
}

// True means that an ANSI picture was shown. A missing or empty file gives false, and so does a
// name with .ASC or .TXT but no .ANS, although its text has been shown.
bool ShowFile(std::string_view fileName) {
  // Cleared before the checks, so that a mark from an earlier picture cannot outlive a call that
  // shows nothing.
  g_mark = CursorMark{};
  WatchCarrier(CarrierLossEnd::kHangUp);
  const std::string name = UpperCaseText(fileName);
  if (!FileExists(name) || GetFileSize(name) == 0)
    return false;
  if (Contains(name, ".NSI") && !ShowPipePicture(name))
    return false;
  if (Contains(name, ".ASC"))
    ShowTextFilePaged(name);
  if (Contains(name, ".TXT"))
    ShowTextFilePaged(name);
  if (!Contains(name, ".ANS"))
    return false;
  return ShowAnsiPicture(name);
}

void ShowTextFilePaged(std::string_view fileName) {
  if (!FileExists(fileName))
    return;
  // The call statistics draw their frame first and list this text into it.
  if (UpperCaseText(ExtractFileName(fileName)) != "ST_CALL.ANS")
    ClearScreenWithStatusLine();
  PictureReader reader(fileName);
  Screen& screen = GetScreen();
  while (std::optional<uint8_t> byte = reader.Next()) {
    // Goes through WriteText so that markup bytes in the file switch colours instead of being
    // shown.
    WriteText(std::string(1, static_cast<char>(*byte)));
    const bool atEnd = reader.AtEnd();
    // Prompts from row 22 on, and also after the last byte, so a short text waits for a key before
    // the caller's screen changes. An empty file never enters the loop and asks nothing.
    if (screen.WhereY() < 22 && !atEnd)
      continue;
    NewLine();
    WriteText("|[~\x11\xD9|] Weiter, [~A|]bbrechen");
    uint8_t key = 0;
    // Other keys are ignored. The key is upper-cased first, so 'a' stops the text too.
    do {
      key = UpperCaseCallerChar(ReadCallerKey(true, false));
    } while (key != kEnter && key != 'A');
    // Removes the prompt from its row. After the last page the text itself stays on the screen.
    MoveCursor(1, screen.WhereY());
    ClearToLineEnd();
    if (key == 'A')
      break;
    if (!atEnd)
      ClearScreenWithStatusLine();
  }
}

// Compares exactly, so the name must arrive in capitals, without fill bytes or trailing spaces, as
// ExpandPlaceholder prepares it. An unknown name gives nullopt, which is distinct from a known
// value that is empty.
std::optional<std::string> PlaceholderValue(std::string_view matchName) {
  const TCallState& state = CallState();
  const TUserRecord& user = state.User;
  const std::string name(matchName);
  if (name == "USERNAME")
    return user.UserName.Get();
  if (name == "K_USER")
    return WithUnderscores(user.UserName.Get());
  if (name == "REALNAME")
    return TrimRight(user.RealName.Get());
  if (name == "CONNECT")
    return state.ConnectText;
  if (name == "PORT")
    return PortWithoutZeros();
  // One more than the record's count: with 8 calls stored, the text is 9.
  if (name == "ANRUF")
    return LongintToText(user.Calls.Get() + 1);
  if (name == "FIRMA")
    return user.CompanyName.Get();
  if (name == "LEVEL")
    return LongintToText(user.Level);
  if (name == "RATIO")
    return state.FreeDownload ? std::string("FREE DOWNLOAD")
                              : LongintToText(user.Ratio.Get());
  if (name == "MAILBOX_NR")
    return user.MailboxNumber.Get();
  if (name == "MAILBOX_NAME")
    return state.MailboxName.Get();
  if (name == "PROMPT")
    return state.PromptText;
  if (name == "TAGES_AUSLAST")
    return state.DailyLoadText.Get();
  if (name == "TAGESANRUFE")
    return state.DailyCallsText.Get();
  if (name == "SPRUCH")
    return PickSaying();
  if (name == "DATUM")
    return GetDateText();
  if (name == "ZEIT")
    return GetTimeText(false);
  if (name == "SYSOP_DA")
    return std::string(state.Switches.Get(SwitchName::SysopAtConsole) ? "Ja"
                                                                      : "Nein");
  if (name == "NODENAME")
    return state.Node.Setup.BoxName.Get();
  if (name == "SYSOP")
    return state.Node.Setup.SysopName.Get();
  // Whole minutes, rounded down: 3599 seconds show as 59.
  if (name == "RESTZEIT")
    return LongintToText(state.RemainingSeconds / 60);
  if (name == "ONLINE")
    return LongintToText(state.OnlineMinutes);
  return std::nullopt;
}

// LEVEL followed by three fill bytes is 8 characters long, so level 5 is written as "5" padded to
// 8 columns, and what follows in the picture keeps its place. Without a fill byte the width is 0
// and nothing is padded. An unknown name writes nothing.
void ExpandPlaceholder(std::string_view name) {
  const bool filled =
      name.find(static_cast<char>(kFillByte)) != std::string_view::npos;
  const std::size_t width = filled ? name.size() : 0;
  std::string match = TrimRight(UpperCaseText(name));
  if (std::size_t fill = match.find(static_cast<char>(kFillByte));
      fill != std::string::npos)
    match.resize(fill);
  if (match == "ABFRAGE") {
    Screen& screen = GetScreen();
    // Taken before the X's are written, so the mark is their first column and the answer
    // overwrites them.
    g_mark = CursorMark{screen.WhereX(), screen.WhereY()};
    WriteLine("XXXXXXX");
    return;
  }
  if (std::optional<std::string> value = PlaceholderValue(match))
    WriteText(PadRight(*value, width));
}

std::string PickSaying() {
  const std::string file = NodeProgramFile("SPRÜCHE.TVL"_cp);
  if (!FileExists(file))
    return "Es wurden noch keine Sprüche eingeben. (SPRÜCHE.TVL)"_cp;
  const std::string none = ">>Kein Spruch gefunden <<";
  DosResult<std::vector<std::string>> lines = ReadTextLines(file);
  // Also keeps a count of 0 away from RandomBelow and from the index below.
  if (!lines || lines->empty())
    return none;
  const auto count = static_cast<uint32_t>(lines->size());
  const uint32_t r = RandomBelow(count);
  // The draw runs from 0 to count - 1, and 0 stands for the last line. With three lines, 0, 1 and
  // 2 pick the third, first and second, so r - 1 never falls below 0.
  const std::string& saying = r == 0 ? lines->back() : (*lines)[r - 1];
  // Blank lines take part in the draw; picking one gives the substitute text.
  return Trim(saying).empty() ? none : saying;
}

}  // namespace torvel
