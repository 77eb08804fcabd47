/*
 * Turns a start moment into a text list of newer file entries, saves it and hands it to the packet
 * writer once per recipient. RunNewList checks the arguments and loads the settings, then
 * BuildNewFilesList starts the list, walks the boards, saves and posts. The steps share one
 * NewListRun: finished lines gather in List, the unfinished one in PendingLine, and Listed decides
 * whether there is anything to save. Several files are opened by bare name, so the current
 * directory is part of the state and its changes must keep their order.
 */
#include "tools/newlist/new_files_list.h"

#include <cstdio>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/poll_settings.h"
#include "base/port_settings.h"
#include "base/record_access.h"
#include "base/switch_words.h"
#include "base/text_routines.h"
#include "mail/net_packet.h"
#include "mail/text_file_packet.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/clock.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr const char* kListFile = "TVL-LIST.TXT";
// Name 12, blank, size 9, blank, downloads 4, blank: 28. The date line reaches the same width with
// 5 + 10 + 1 + 8 + 4, so the descriptions stand under one another.
constexpr std::size_t kPrefixWidth = 28;

// A line for whoever runs the batch: its standard output.
void ShowNote(std::string_view text) {
  std::fputs((Cp437ToUtf8(text) + "\n").c_str(), stdout);
  std::fflush(stdout);
}

int NumberAt(std::string_view text, std::size_t at, std::size_t length) {
  if (at >= text.size())
    return 0;
  return TextToInteger(text.substr(at, length));
}

bool HasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size())
    return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (shape[i] == '9' ? !IsDigit(text[i]) : text[i] != shape[i])
      return false;
  return true;
}

void EndLine(NewListRun& run) {
  // A moved-from string has no promised content, hence the clear. With nothing pending this adds
  // an empty line, which WriteFileEntry uses as its separator.
  run.List.push_back(std::move(run.PendingLine));
  run.PendingLine.clear();
}

void AddLine(NewListRun& run, std::string_view text) {
  run.PendingLine += text;
  EndLine(run);
}

std::string WithoutControlBytes(std::string text) {
  // The cast matters where char is signed: code page bytes such as 0x81 would be negative there
  // and be blanked as well. One blank per byte keeps the columns.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F')
      c = ' ';
  return text;
}

std::string WithoutColourCodes(std::string_view text) {
  std::string out;
  // Pairs are taken from the left: "||x" leaves "x" and "|||x" leaves nothing. A '|' at the very
  // end just ends the loop.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|')
      ++i;  // the code's character goes with it
    else
      out += text[i];
  }
  return out;
}

// "[7]" and "[123" as ever; longer counts are shown whole rather than cut.
std::string DownloadsColumn(std::string_view downloads) {
  // "7" gives " [7]"; "123" makes five characters and loses its closing bracket to stay at four;
  // "1234" gives "[1234]" and pushes the description two columns to the right.
  const std::string text = "[" + std::string(downloads) + "]";
  if (text.size() <= 4)
    return PadLeft(text, 4);
  return text.size() == 5 ? text.substr(0, 4) : text;
}

void WriteBoardTitle(NewListRun& run, const TBoardRecord& board) {
  const std::string block = "█"_cp;
  AddLine(run, block + std::string(72, '\xDF') + block);  // ▀
  AddLine(run, block + " " +
                   PadRight(WithoutControlBytes(BoardNameOf(board)), 70) + " " +
                   block);
  AddLine(run, block + std::string(72, '\xDC') + block);  // ▄
}

// `ListBoardNewFiles`.  A board whose directory or contents file is gone
// is passed over: it must not end the run and lose the lists of the others.
void ListBoardNewFiles(NewListRun& run, const TBoardRecord& board) {
  if (!IsListedFileBoard(board))
    return;
  ShowWaitBox("Prüfe Brett: "_cp + BoardNameOf(board));
  const std::string dir = BoardDirectoryOf(*run.Node, board);
  // The directory must be entered first: the contents file has a bare name, and after a failed
  // change the file of the board before could be the one found.
  if (!ChangeDirectory(dir) || !FileExists(kContentsFileName)) {
    ShowNote("Brett " + BoardNameOf(board) + ": " + dir +
             "\\TORVEL.TVL nicht gefunden, übergangen."_cp);
    return;
  }
  WriteBoardTitle(run, board);
  // Works on a copy of the entry. Cleaning comes before writing because a description line made
  // only of colour codes becomes empty and is then skipped.
  for (TFileEntry entry : ReadContentEntries(kContentsFileName)) {
    StripColourCodes(entry);
    if (MomentOf(entry.UploadDate.Get(), entry.UploadTime.Get()) > run.Start)
      WriteFileEntry(run, entry);
  }
}

std::vector<TBoardRecord> ReadBoards() {
  auto file = RecordFile<TBoardRecord>::Open(kBoardFileName, OpenMode::kRead);
  if (!file)
    RaiseRunTimeError(file.Error(),
                      std::string(kBoardFileName) + ": cannot open");
  RecordsRead<TBoardRecord> read = file->ReadAll();
  return std::move(read.Records);
}

void ListNewFiles(NewListRun& run) {
  const std::string programDir = GetCurrentDirectory();
  // The boards are read once, before the first change of directory. A board whose own last moment
  // is not after the start is left out without its contents file being opened.
  for (const TBoardRecord& board : ReadBoards())
    if (board.Kind == kBoardFiles &&
        MomentOf(board.LastDate.Get(), board.LastTime.Get()) > run.Start)
      ListBoardNewFiles(run, board);
  // The list and FLISTE.INI are opened by bare name later, so the program directory must be
  // current again.
  ChangeDirectory(programDir);
}

void StartList(NewListRun& run) {
  auto advertisement = ReadTextLines("\\TORVEL\\PROGRAMM\\WERBUNG.!!!");
  if (!advertisement)
    RaiseRunTimeError(advertisement.Error(), "WERBUNG.!!!");
  run.List = std::move(*advertisement);
  run.List.push_back("");
  run.List.push_back("Fileliste V1.0 erstellt am " + GetDateText() + " um " +
                     GetTimeText(false) + " Uhr.");
  run.List.push_back("");
}

// The names of FLISTE.INI, without blanks around them.  A name without
// '@', '/', '.', '\' or '-' is passed over: the distributor never starts a
// message at such a line and the list would be lost.
std::vector<std::string> ReadRecipients() {
  std::vector<std::string> names;
  if (!FileExists("FLISTE.INI"))
    return names;
  auto lines = ReadTextLines("FLISTE.INI");
  if (!lines)
    RaiseRunTimeError(lines.Error(), "FLISTE.INI");
  for (const std::string& line : *lines) {
    const std::string name = UpperCaseText(Trim(line));
    if (name.empty())
      continue;
    if (HasRecipientMark(name))
      names.push_back(name);
    else
      ShowNote("FLISTE.INI: " + name + " ist kein Brett, übergangen."_cp);
  }
  return names;
}

void PostList(NewListRun& run) {
  const std::vector<std::string> recipients = ReadRecipients();
  if (recipients.empty())
    return;
  if (run.OwnNode.empty()) {
    // Replies and notices could never find a sender without a box.
    ShowNote("POLL.TVL nennt keinen eigenen Knoten: Liste nicht verschickt.");
    return;
  }
  const std::string subject = run.OwnNode + ": Neue Files vom " +
                              GetDateText() + "/" + GetTimeText(false);
  const std::string sender =
      run.Node->Setup.SysopName.Get() + "@" + run.OwnNode;
  for (const std::string& recipient : recipients)
    WriteTextFilePacket(*run.Node, kListFile, recipient, subject, sender);
}

std::string OwnNodeOfPollFile() {
  if (!FileExists("POLL.TVL"))
    return std::string();
  return ReadFirstRecord<TPollSettings>("POLL.TVL").OwnNode.Get();
}

}  // namespace

// Reads fixed positions: "01.03.98" has eight characters, so 98 becomes 1998. An empty date leaves
// zeros and sorts before any real start, so such an entry is not listed.
TMoment MomentOf(std::string_view date, std::string_view time) {
  TMoment moment;
  moment.Day = NumberAt(date, 0, 2);
  moment.Month = NumberAt(date, 3, 2);
  moment.Year = NumberAt(date, 6, 4);
  if (date.size() == 8)
    moment.Year += 1900;
  moment.Hour = NumberAt(time, 0, 2);
  moment.Minute = NumberAt(time, 3, 2);
  moment.Second = NumberAt(time, 6, 2);
  return moment;
}

bool IsStartMoment(std::string_view date, std::string_view time) {
  return HasShape(date, "99.99.9999") && HasShape(time, "99:99:99");
}

bool IsListedFileBoard(const TBoardRecord& board) {
  // The decoded flags count from 1, so flags[5] is bit 4 and flags[9] is bit 8.
  const SwitchFlags flags = DecodeSwitchWord(board.Switches.Get());
  // ContentLevel is a level 0..9 as the console stores it; a higher byte
  // keeps a board from every caller, so only level 0 is open to all.
  return flags[5] && !flags[1] && !flags[2] && !flags[4] && !flags[9] &&
         board.ContentLevel == 0;
}

void StripColourCodes(TFileEntry& entry) {
  for (auto& line : entry.Description)
    line = WithoutControlBytes(WithoutColourCodes(line.Get()));
  entry.FileName = WithoutControlBytes(entry.FileName.Get());
}

// An empty description line leaves the pending text in place, so {"", "zwei"} puts name, date and
// "zwei" on one line. The last EndLine adds a blank line, or ends the name line itself when there
// was no description.
void WriteFileEntry(NewListRun& run, const TFileEntry& entry) {
  run.Listed = true;
  run.PendingLine += PadRight(entry.FileName.Get(), 12) + " " +
                     FormatThousands(TextToLongint(entry.SizeText.Get()), 9) +
                     " " + DownloadsColumn(entry.Downloads.Get()) + " ";
  for (std::size_t i = 0; i < kDescriptionLines; ++i) {
    const std::string line = entry.Description[i].Get();
    if (line.empty())
      continue;
    if (i == 1)
      run.PendingLine += std::string(5, ' ') + entry.UploadDate.Get() + "/" +
                         entry.UploadTime.Get() + std::string(4, ' ');
    else if (i >= 2)
      run.PendingLine += std::string(kPrefixWidth, ' ');
    AddLine(run, line);
  }
  EndLine(run);
}

void BuildNewFilesList(NewListRun& run) {
  if (!FileExists("\\TORVEL\\PROGRAMM\\WERBUNG.!!!")) {
    ShowWaitBox("Keine EIGENE WERBUNG gefunden !!");
    Beep();
    SleepMilliseconds(5000);
    Halt(0);
  }
  StartList(run);
  ListNewFiles(run);
  if (!run.Listed) {
    // Removes a list that an earlier run left, as nothing new replaces it.
    DeleteFileIfExists(kListFile);
    return;
  }
  // Saved before posting, because WriteTextFilePacket is given the file's name and not the lines.
  if (int error = WriteTextFileAtomic(kListFile, run.List); error != kDosOk)
    RaiseRunTimeError(error, kListFile);
  PostList(run);
}

int RunNewList(ProgramContext& context) {
  if (context.ArgumentCount() == 0 ||
      !IsStartMoment(context.Argument(1), context.Argument(2))) {
    ShowNote("NEWLIST für TORVEL (Ab Version 0.82 BETA)"_cp);
    ShowNote("");
    return 0;
  }
  const std::string remembered = GetCurrentDirectory();
  NewListRun run;
  run.Node = &context.Node;
  // Read before LoadPortSettings, which moves to the program directory: a POLL.TVL where the run
  // was started wins over the box's own.
  run.OwnNode = OwnNodeOfPollFile();
  LoadPortSettings(context.Node, "001");
  // Started outside the program directory, the box's POLL.TVL is still
  // the one to name the sender.
  if (run.OwnNode.empty())
    run.OwnNode = OwnNodeOfPollFile();
  run.Start = MomentOf(context.Argument(1), context.Argument(2));
  BuildNewFilesList(run);
  ChangeToProgramDir(remembered);
  return 0;
}

}  // namespace torvel
