/*
 * Runs the full-screen message editor for a caller, or the caller's own external editor when one
 * is set up. RunMessageEditor picks the editor and the colour mode, loads the file into line
 * buffers, draws the frame and hands control to the key loop. The loop passes each key to handlers
 * that change the buffers and the cursor fields, and the handlers redraw what they changed. Ctrl-X
 * leads to the end question, the place where the text is written back. The two step functions at
 * the end wrap an editor as a callable that takes a path and reports whether to send.
 */
#include "console/mailer/message_editor.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/config_file.h"
#include "base/install_tree.h"
#include "base/launch.h"
#include "base/local_screen.h"
#include "base/text_routines.h"
#include "call/call_state.h"
#include "call/caller_input.h"
#include "call/caller_output.h"
#include "call/time_limits.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr int kBufferCount = 140;   // line buffers of the editor
// The end marker takes the buffer behind the last line, so 139 lines and the marker fill all 140
// buffers.
constexpr int kMaxLineCount = 139;  // Enter adds lines only below this
// One less than the line limit, because a further line is counted after loading: 138 loaded lines
// become 139.
constexpr int kMaxLoadedLines = 138;
constexpr std::size_t kLoadedWidth = 80;
constexpr std::size_t kLineCapacity = 82;  // a string[82]
constexpr int kLastColumn = 79;
constexpr int kFirstTextRow = 2;
// One row above the last visible one, so the line below the cursor, or the end marker, can be seen
// in row 23.
constexpr int kLastCursorRow = 22;
constexpr int kVisibleLines = 22;  // rows 2 to 23

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kTab = 0x09;
constexpr uint8_t kCtrlL = 0x0C;
constexpr uint8_t kEnter = 0x0D;
constexpr uint8_t kCtrlO = 0x0F;
constexpr uint8_t kCtrlX = 0x18;
constexpr uint8_t kCtrlY = 0x19;
constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kDelete = 0x7F;

// The colours of the text lines in the two modes.
constexpr TColourNumber kColourText = 3;
constexpr TColourNumber kColourBackground = 15;
constexpr TColourNumber kColourQuote = 1;
constexpr TColourNumber kMonoText = 2;
constexpr TColourNumber kMonoBackground = 1;

const std::string& EndMarker() {
  static const std::string marker = "^^Ende der Textdatei";
  return marker;
}

// Holds the text, the cursor and the visible window. Cursor and window move together: currentLine_
// equals topLine_ + row_ - 2, and bottomLine_ equals topLine_ + 21. Code that changes one of these
// must adjust the others, as Enter and the scroll functions do. While editing, lineCount_ includes
// one line beyond those loaded, and the buffer after it holds the end marker. currentWord_
// collects typed characters since the last space, for word wrap.
class MessageEditor {
 public:
  explicit MessageEditor(bool colourMode)
      : colourMode_(colourMode), lines_(kBufferCount + 2) {}

  void LoadEditorText(std::string_view fileName);
  bool EditMessageLines(std::string_view fileName);
  void DrawEditorScreen();

 private:
  void SetTextColours();
  void RedrawEditorLines(int top, int bottom);
  void RedrawCurrentLine(bool clearAfter);
  void WriteTextLine(const std::string& line);
  void InsertCharAt(uint8_t c, int x);
  void DeleteCharAt(int x);
  int LineEndColumn(int line) const;

  bool HandleKey(uint8_t key, std::string_view fileName, bool& done,
                 bool& result);
  void HandleExtendedKey(uint8_t key);
  void TypeCharacter(uint8_t key);
  void WordWrap();
  void Enter();
  void ScrollDown();
  void ScrollUp();
  void DeleteLine();
  void LoadText();
  void ShowHelp();
  // The end question; true when the editor ends (result set).
  bool AskEnd(std::string_view fileName, bool& result);
  void WriteText(std::string_view fileName);

  std::string& Line(int n) { return lines_[static_cast<std::size_t>(n)]; }
  const std::string& Line(int n) const {
    return lines_[static_cast<std::size_t>(n)];
  }

  bool colourMode_;
  std::vector<std::string> lines_;  // 1-based: lines_[1] is line 1
  int lineCount_ = 0;
  int currentLine_ = 1;
  int column_ = 1;
  int row_ = kFirstTextRow;
  int topLine_ = 1;
  int bottomLine_ = kVisibleLines;
  std::string currentWord_;
  bool wrapPending_ = false;
};

// `WriteEditorText`: '~' gives the next character colour 10, '|' switches
// to the end question's colours; everything else is shown on both screens.
void WriteEditorText(std::string_view text) {
  bool accent = false;
  for (char c : text) {
    if (c == '~') {
      accent = true;
      continue;
    }
    if (c == '|') {
      SetForeground(15);
      SetBackground(3);
      continue;
    }
    if (accent)
      SetForeground(10);
    SendCallerByte(static_cast<uint8_t>(c));
    if (accent) {
      SetForeground(3);
      SetBackground(15);
      accent = false;
    }
  }
}

// `DrawEditorBox`: a single-line box with a blank interior.
void DrawEditorBox(int x1, int y1, int x2, int y2, TColourNumber foreground,
                   TColourNumber background) {
  SetForeground(foreground);
  SetBackground(background);
  const std::string horizontal(static_cast<std::size_t>(x2 - x1 - 1),
                               static_cast<char>(0xC4));
  MoveCursor(x1, y1);
  WriteEditorText("\xDA" + horizontal + "\xBF");
  for (int y = y1 + 1; y < y2; ++y) {
    MoveCursor(x1, y);
    WriteEditorText("\xB3" +
                    std::string(static_cast<std::size_t>(x2 - x1 - 1), ' ') +
                    "\xB3");
  }
  MoveCursor(x1, y2);
  WriteEditorText("\xC0" + horizontal + "\xD9");
}

int WhereY() {
  return GetScreen().WhereY();
}

void MessageEditor::LoadEditorText(std::string_view fileName) {
  for (std::string& line : lines_)
    line.clear();
  if (!FileExists(fileName))
    return;
  DosResult<TextReader> reader = TextReader::Open(fileName);
  if (!reader)
    return;
  lineCount_ = 0;
  std::string line;
  while (lineCount_ < kMaxLoadedLines && reader->ReadLine(line)) {
    ++lineCount_;
    // Each loaded line is exactly 80 characters long, padded or cut. The length therefore says
    // nothing about where its text ends; LineEndColumn finds that.
    Line(lineCount_) = PadRight(line, kLoadedWidth).substr(0, kLoadedWidth);
  }
}

void MessageEditor::SetTextColours() {
  if (colourMode_) {
    SetForeground(kColourText);
    SetBackground(kColourBackground);
  } else {
    SetForeground(kMonoText);
    SetBackground(kMonoBackground);
  }
}

// Draws only the empty screen with its title and key bars in rows 1 and 24. The text appears with
// the next RedrawEditorLines.
void MessageEditor::DrawEditorScreen() {
  if (colourMode_) {
    SetBackground(kColourBackground);
  } else {
    SetBackground(kMonoBackground);
  }
  WriteEditorText("\x1b[2J");
  CheckTime();
  MoveCursor(1, 1);
  SetForeground(15);
  SetBackground(9);
  WriteEditorText(CentreText("Editor-Modul  ·  TORVEL V1.00"_cp));
  ClearToLineEnd();
  MoveCursor(1, 24);
  SetForeground(14);
  SetBackground(9);
  WriteEditorText(CentreText(" [CTRL-X]=Ende  ·  [CTRL-O]=Hilfe"_cp));
  ClearToLineEnd();
}

// Text lines are shown as they are: markup of the editor's own prompts
// would hide characters of the message and move the cursor off its
// column, and control bytes from a loaded text must not reach the
// caller's terminal as commands.
void MessageEditor::WriteTextLine(const std::string& line) {
  const std::size_t shown = std::min(line.size(), kLoadedWidth);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto byte = static_cast<uint8_t>(line[i]);
    SendCallerByte(byte < 0x20 ? static_cast<uint8_t>('.') : byte);
  }
}

void MessageEditor::RedrawEditorLines(int top, int bottom) {
  // The marker is stored in the buffers like a line but is not counted. It is set again before
  // each drawing because inserting and deleting move lines over it.
  Line(lineCount_ + 1) = EndMarker();
  // Never past the last buffer, however full the text is.
  const int last = std::min({bottom, lineCount_ + 2, kBufferCount});
  int row = kFirstTextRow;
  for (int i = top; i <= last; ++i, ++row) {
    MoveCursor(1, row);
    ClearToLineEnd();
    const std::string& line = Line(i);
    const bool marker = i == lineCount_ + 1;
    // A quoted line is known by '>' as its third character, as in "AB> text".
    const bool quoted = line.size() >= 3 && line[2] == '>';
    if (colourMode_ && (marker || quoted)) {
      SetForeground(kColourQuote);
      SetBackground(kColourBackground);
    }
    WriteTextLine(line);
    if (colourMode_)
      SetTextColours();
  }
}

void MessageEditor::RedrawCurrentLine(bool clearAfter) {
  MoveCursor(1, row_);
  const std::string& line = Line(currentLine_);
  const bool quoted = line.size() >= 3 && line[2] == '>';
  if (colourMode_ && quoted) {
    SetForeground(kColourQuote);
    SetBackground(kColourBackground);
  }
  WriteTextLine(line);
  // After a deletion the line is one character shorter, so a space wipes the old last character. A
  // line that fills all 80 columns needs none.
  if (clearAfter && line.size() < kLoadedWidth)
    SendCallerByte(' ');
  if (colourMode_ && quoted)
    SetTextColours();
}

void MessageEditor::InsertCharAt(uint8_t c, int x) {
  std::string& line = Line(currentLine_);
  // insert() throws when the position lies behind the end of the string, so a short line is filled
  // up first. Typing at column 5 of an empty line appends five spaces and inserts at index 4,
  // which leaves six characters.
  if (line.size() < static_cast<std::size_t>(x))
    line.append(static_cast<std::size_t>(x), ' ');
  line.insert(static_cast<std::size_t>(x - 1), 1, static_cast<char>(c));
  // The buffer may keep two characters more than the 80 that are shown; anything pushed beyond 82
  // is lost.
  if (line.size() > kLineCapacity)
    line.resize(kLineCapacity);
  RedrawCurrentLine(false);
  if (c == ' ')
    currentWord_.clear();
  else
    currentWord_ += static_cast<char>(c);
}

// Removes the character to the left of column x, not the one at x. With the cursor in column 5,
// Backspace passes 5 and erases the fourth character, while the delete key passes 6 and erases the
// fifth. With x = 1 the line stays as it is.
void MessageEditor::DeleteCharAt(int x) {
  std::string& line = Line(currentLine_);
  const int position = x - 1;
  if (position >= 1 && static_cast<std::size_t>(position) <= line.size())
    line.erase(static_cast<std::size_t>(position - 1), 1);
  RedrawCurrentLine(true);
  if (!currentWord_.empty())
    currentWord_.pop_back();
}

// Gives the column just behind the last character that is not a space: "ab  " gives 3, and a blank
// line gives 1.
int MessageEditor::LineEndColumn(int line) const {
  const std::string& text = Line(line);
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ')
    --end;
  return static_cast<int>(end) + 1;
}

void MessageEditor::ScrollDown() {
  ++topLine_;
  ++bottomLine_;
  RedrawEditorLines(topLine_, bottomLine_);
}

void MessageEditor::ScrollUp() {
  --topLine_;
  --bottomLine_;
  RedrawEditorLines(topLine_, bottomLine_);
}

// Opens an empty line and moves the window when needed; it does not split the current line. Behind
// column 1 the new line goes below and the cursor moves to its start. In column 1 it goes above,
// and the cursor follows its own text down.
void MessageEditor::Enter() {
  if (lineCount_ >= kMaxLineCount)
    return;
  // The lines from the current one on move down by one.
  auto openLineAt = [this](int at) {
    // The copy starts at the marker's buffer, which may be overwritten since redrawing sets the
    // marker again. When the new line goes behind the last one the loop does nothing, and the
    // clear below removes the marker text.
    for (int i = lineCount_ + 1; i > at; --i)
      Line(i) = Line(i - 1);
    Line(at).clear();
  };
  int wordEnd = 0;
  if (column_ > 1) {
    ++currentLine_;
    openLineAt(currentLine_);
    ++lineCount_;
    column_ = 1;
    ++row_;
    // During a word wrap the new line receives the unfinished word, and the cursor is placed
    // behind it later.
    if (wrapPending_) {
      Line(currentLine_) = currentWord_;
      wordEnd = static_cast<int>(currentWord_.size()) + 1;
      currentWord_.clear();
      wrapPending_ = false;
    }
  } else {
    openLineAt(currentLine_);
    ++lineCount_;
    ++row_;
    ++currentLine_;
  }
  // The cursor may not enter row 23. The window moves down by one line instead, which keeps row
  // and current line in step.
  if (row_ >= 23) {
    --row_;
    ++topLine_;
    ++bottomLine_;
  }
  RedrawEditorLines(topLine_, bottomLine_);
  if (wordEnd > 0)
    column_ = std::min(wordEnd, kLastColumn);
}

// Moves the unfinished word to a new line once the cursor reaches column 79. For "hello" in
// columns 74 to 78, column_ goes back to 74, the word is blanked out, and Enter puts it on the
// next line with the cursor in column 6. After a typed space the word is empty, and the new line
// starts in column 1.
void MessageEditor::WordWrap() {
  // With no line left for it, the word stays where it is: clearing it
  // first would lose it.
  if (lineCount_ >= kMaxLineCount) {
    Beep();
    column_ = kLastColumn;
    return;
  }
  const int length =
      std::min(static_cast<int>(currentWord_.size()), kLastColumn - 1);
  // An overlong word keeps only its last 78 characters. Since column_ is at least 79 here,
  // subtracting the length leaves at least 1, so `from` cannot become negative.
  if (static_cast<int>(currentWord_.size()) > length)
    currentWord_.erase(0,
                       currentWord_.size() - static_cast<std::size_t>(length));
  column_ -= length;
  MoveCursor(column_, row_);
  ClearToLineEnd();
  std::string& line = Line(currentLine_);
  const auto from = static_cast<std::size_t>(column_ - 1);
  const auto to = static_cast<std::size_t>(column_ + length);
  if (line.size() < to)
    line.resize(to, ' ');
  for (std::size_t i = from; i < to && i < line.size(); ++i)
    line[i] = ' ';
  wrapPending_ = true;
  if (column_ < 2)
    column_ = 2;  // Enter only takes the word along from behind column 1
  Enter();
  wrapPending_ = false;
}

void MessageEditor::TypeCharacter(uint8_t key) {
  InsertCharAt(key, column_);
  ++column_;
  if (column_ >= kLastColumn)
    WordWrap();
}

// The last counted line cannot be deleted. Clearing the old marker's buffer matters as well,
// because the redraw still shows that line and must find it blank.
void MessageEditor::DeleteLine() {
  if (currentLine_ == lineCount_)
    return;
  Line(lineCount_).clear();
  Line(lineCount_ + 1).clear();
  --lineCount_;
  for (int i = currentLine_; i <= lineCount_; ++i)
    Line(i) = Line(i + 1);
  Line(lineCount_ + 1).clear();
  RedrawEditorLines(topLine_, bottomLine_);
}

void MessageEditor::LoadText() {
  DrawDoubleFrame(10, 5, 70, 9, 1, 5);
  MoveCursor(12, 7);
  const std::string name = ReadCallerLine(
      "Dateiname: ", {.UpperCase = true, .MaxLength = 45, .SysopKeys = false});
  SetTextColours();
  if (!name.empty() && FileExists(name)) {
    column_ = 1;
    row_ = kFirstTextRow;
    topLine_ = 1;
    bottomLine_ = kVisibleLines;
    currentLine_ = 1;
    LoadEditorText(name);
    // Counts the extra line behind the loaded text, just as EditMessageLines does at the start.
    ++lineCount_;
  }
  RedrawEditorLines(topLine_, bottomLine_);
}

void MessageEditor::ShowHelp() {
  static const std::array<std::string, 10> kHelpLines = {
      "         TAB  =  Tabulator",
      "   SHIFT-TAB  =  Tabulator zurück"_cp,
      "      CTRL-X  =  Editor beenden",
      "      CTRL-L  =  Text laden (nur SYSOP)",
      "      CTRL-Y  =  Zeile löschen"_cp,
      "       Einfg  =  Einfügen EIN/AUS"_cp,
      "        Entf  =  Zeichen löschen"_cp,
      " Pfeiltasten  =  Cursor bewegen",
      "        Pos1  =  Zum Zeilenanfang springen",
      "        Ende  =  Zum Zeilenende   springen",
  };
  DrawEditorBox(15, 5, 60, 16, 14, 3);
  int row = 6;
  for (const std::string& text : kHelpLines) {
    MoveCursor(17, row++);
    WriteEditorText(text);
  }
  SetTextColours();
  // Inside the console the sysop keys would act on the sysop's own record.
  ReadCallerKey(!CallState().ConsoleSession, true);
  // All text rows are cleared first, because redrawing stops shortly after the end marker and
  // would leave parts of the help box standing below a short text.
  for (int y = kFirstTextRow; y <= 23; ++y) {
    MoveCursor(1, y);
    ClearToLineEnd();
  }
  RedrawEditorLines(topLine_, bottomLine_);
}

void MessageEditor::WriteText(std::string_view fileName) {
  std::string bytes;
  // The extra line counted after loading is left out, so a file of five lines that is saved
  // unchanged gets five lines again.
  for (int i = 1; i <= lineCount_ - 1; ++i)
    bytes += Line(i) + "\r\n";
  const int error = WriteFileAtomic(fileName, bytes);
  if (error != kDosOk)
    RaiseRunTimeError(error, std::string(fileName));
}

// Other keys are ignored until one of the three answers comes. Continuing redraws the frame, since
// the question has overwritten the key bar; discarding leaves the file unwritten.
bool MessageEditor::AskEnd(std::string_view fileName, bool& result) {
  MoveCursor(1, 24);
  SetForeground(15);
  SetBackground(3);
  ClearToLineEnd();
  WriteEditorText(
      CentreText("[~A|]bschicken · [~W|]eiterschreiben · [~V|]erwerfen"_cp));
  for (;;) {
    const uint8_t key = UpperCaseCallerChar(ReadCallerKey(false, false));
    if (key == 'W') {
      DrawEditorScreen();
      return false;
    }
    if (key == 'V') {
      result = false;
      return true;
    }
    if (key == 'A') {
      GetScreen().TextColor(7);
      GetScreen().TextBackground(0);
      WriteText(fileName);
      result = true;
      return true;
    }
  }
}

void MessageEditor::HandleExtendedKey(uint8_t key) {
  switch (key) {
    case 'G':
      column_ = 1;
      break;
    case 'O':
      // A loaded line filled to its 80th character would give column 81, hence the limit.
      column_ = std::min(LineEndColumn(currentLine_), kLastColumn);
      break;
    case 'S':
      DeleteCharAt(column_ + 1);
      break;
    case 'P':
      if (currentLine_ == lineCount_)
        break;
      ++currentLine_;
      if (row_ == kLastCursorRow)
        ScrollDown();
      else
        ++row_;
      break;
    case 'H':
      if (currentLine_ == 1)
        break;
      --currentLine_;
      if (row_ == kFirstTextRow)
        ScrollUp();
      else
        --row_;
      break;
    case 'M':
      if (column_ < kLastColumn)
        ++column_;
      break;
    case 'K':
      if (column_ > 1)
        --column_;
      break;
    case 0x0F:
      // Goes back to the previous multiple of 8: column 20 gives 16, and 16 gives 8. From column 9
      // or less it goes to column 1.
      if (column_ - 8 > 1)
        column_ = ((column_ - 1) / 8) * 8;
      else
        column_ = 1;
      break;
    default:
      break;
  }
}

// One key as read; false when the loop goes on.
bool MessageEditor::HandleKey(uint8_t key, std::string_view fileName,
                              bool& done, bool& result) {
  // Bytes from 0x80 up count as text too, which lets umlauts through.
  if (key >= 0x20 && key != kDelete) {
    TypeCharacter(key);
    return false;
  }
  switch (key) {
    case kDelete:
      if (column_ != 1)
        DeleteCharAt(column_ + 1);
      break;
    case kBackspace:
      if (column_ != 1) {
        DeleteCharAt(column_);
        --column_;
      }
      break;
    case kTab:
      // Goes to the next multiple of 8: column 1 gives 8, and 8 gives 16. From column 71 on the
      // cursor stays, so 72 is the last stop.
      if (column_ + 8 < kLastColumn)
        column_ = (column_ / 8 + 1) * 8;
      break;
    case kCtrlL:
      if (CallState().User.Level == 9)
        LoadText();
      break;
    case kCtrlO:
      ShowHelp();
      break;
    case kEnter:
      if (lineCount_ < kMaxLineCount)
        Enter();
      break;
    case kCtrlY:
      DeleteLine();
      break;
    case kCtrlX:
      // Returning true only leaves the inner key loop; `done` decides whether the editor ends or
      // redraws its text and goes on.
      done = AskEnd(fileName, result);
      return true;
    case 0: {
      uint8_t next = 0;
      while (next == 0)
        next = ReadCallerKey(false, true);
      HandleExtendedKey(next);
      break;
    }
    case kEscape: {
      uint8_t next = ReadCallerKey(false, true);
      // The arrow sequences ESC [ A to D become the codes H, P, M and K. A key that follows Escape
      // without '[' is passed on unchanged.
      if (next == '[') {
        next = ReadCallerKey(false, true);
        switch (next) {
          case 'A':
            next = 'H';
            break;
          case 'B':
            next = 'P';
            break;
          case 'C':
            next = 'M';
            break;
          case 'D':
            next = 'K';
            break;
          default:
            break;
        }
      }
      HandleExtendedKey(next);
      break;
    }
    default:
      break;
  }
  return false;
}

bool MessageEditor::EditMessageLines(std::string_view fileName) {
  column_ = 1;
  row_ = kFirstTextRow;
  currentLine_ = 1;
  topLine_ = 1;
  bottomLine_ = kVisibleLines;
  // Gives even an empty text one line to type on. LoadEditorText must have run before, as it sets
  // the count this adds to.
  ++lineCount_;
  currentWord_.clear();
  bool result = false;
  // The outer loop runs again when the end question is answered with continue, and then restores
  // colours and text lines.
  for (;;) {
    SetTextColours();
    RedrawEditorLines(topLine_, bottomLine_);
    bool done = false;
    for (;;) {
      MoveCursor(column_, row_);
      const uint8_t key = ReadCallerKey(false, true);
      if (HandleKey(key, fileName, done, result))
        break;
    }
    if (done)
      return result;
  }
}

void ShowLocalBanner() {
  Screen& screen = GetScreen();
  screen.TextColor(7);
  screen.TextBackground(0);
  screen.ClrScr();
  WriteAt(1, 1, "TORVEL Full-Screen-Editor für Nachrichten"_cp);
  WriteAt(1, 2, "(Textdateien bis zu 139 Zeilen)");
  WriteAt(1, 4, "Max-Zeilen derzeit: " + std::to_string(kBufferCount));
  SleepMilliseconds(500);
}

// A remote caller may have an editor of his own set up in EXT.TVL.
bool RunExternalUserEditor(std::string_view fileName) {
  const TCallState& state = CallState();
  if (state.LocalCall)
    return false;
  const std::optional<TExternalsRecord> externals =
      ReadExternalsRecord(ProgramFileOf(state.Node, "EXT.TVL"));
  if (!externals || Trim(externals->UserEditor.Get()).empty())
    return false;
  RunProgram(Trim(externals->UserEditor.Get()), fileName);
  return true;
}

bool ChooseColourMode() {
  ClearScreen();
  // A configured value of "1" selects black and white without asking.
  if (ReadConfigValue(CallState().Node, "EDITOR") == "1")
    return false;
  ClearScreenWithStatusLine();
  NewLine();
  return PickFromList(5, WhereY(),
                      {"farbiger Editor", "schwarz/weiß Editor"_cp}, 20) == 1;
}

}  // namespace

bool RunMessageEditor(std::string_view fileName, uint8_t /*unused*/) {
  ShowLocalBanner();
  if (RunExternalUserEditor(fileName))
    return true;
  MessageEditor editor(ChooseColourMode());
  editor.LoadEditorText(fileName);
  editor.DrawEditorScreen();
  const bool result = editor.EditMessageLines(fileName);
  ClearScreenWithStatusLine();
  return result;
}

// Restores the screen before the window editor runs and saves it again afterwards. A saved screen
// must therefore exist when the step is called.
MailEditStep WindowEditStep(MailEditStep editWindow) {
  return [editWindow = std::move(editWindow)](const std::string& dosPath) {
    RestoreScreen();
    const bool send = editWindow(dosPath);
    SaveScreen();
    return send;
  };
}

MailEditStep FullScreenEditStep() {
  return [](const std::string& dosPath) { return RunMessageEditor(dosPath); };
}

}  // namespace torvel
