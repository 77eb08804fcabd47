/*
 * Supplies the reorganisation passes with their report file, date and key tests, and access to
 * stored boards. ReorgReport holds its writer in an optional that is filled exactly while the
 * report is open, and Writer is the gate that turns output to a closed report into a run-time
 * error. WriteLine and Write flush after each call. ChangeStoredBoard finds and changes a board
 * while holding the lock on the board file.
 */
#include "console/reorg/reorg_run.h"

#include <vector>

#include "base/install_tree.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr uint8_t kEscape = 27;

// Shared by Start and Continue, so a report that cannot be opened raises the same kind of error
// with its path in either case.
TextWriter OpenReport(DosResult<TextWriter> writer, std::string_view dosPath) {
  if (!writer)
    RaiseRunTimeError(writer.Error(), Cp437ToUtf8(dosPath));
  return std::move(*writer);
}

// Does not check the length; the text must reach at least to from + count, which IsReadableDate
// ensures by testing the size first.
bool DigitsAt(std::string_view text, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < from + count; ++i)
    if (!IsDigit(text[i]))
      return false;
  return true;
}

}  // namespace

void ReorgReport::Start(std::string_view dosPath) {
  // An earlier report still open is closed first, so an error in closing it comes up before the
  // new file is created.
  Close();
  writer_.emplace(OpenReport(TextWriter::Create(dosPath), dosPath));
}

void ReorgReport::Continue(std::string_view dosPath) {
  if (IsOpen())
    return;
  writer_.emplace(OpenReport(TextWriter::Append(dosPath), dosPath));
}

TextWriter& ReorgReport::Writer() {
  if (!writer_)
    RaiseRunTimeError(kFileNotOpen, std::string(kReportFileName));
  return *writer_;
}

void ReorgReport::WriteLine(std::string_view text) {
  TextWriter& writer = Writer();
  writer.WriteLine(text);
  writer.Flush();
}

void ReorgReport::Write(std::string_view text) {
  TextWriter& writer = Writer();
  writer.Write(text);
  writer.Flush();
}

void ReorgReport::Close() {
  if (!writer_)
    return;
  // A report that cannot be closed has lost lines: that must not pass
  // unseen, but the report is closed all the same.
  std::optional<TextWriter> writer = std::move(writer_);
  // A moved-from optional still holds a value, so without the reset IsOpen would stay true. It
  // comes before the close so that the report counts as closed even when closing raises an error.
  writer_.reset();
  writer->Close();
}

char NodeDriveOf(const NodeSettings& node) {
  // The setting comes first, then NodeDriveLetter, and the current drive only when both are empty.
  std::string drive =
      node.NodeDrive.empty() ? NodeDriveLetter() : node.NodeDrive;
  return drive.empty() ? GetCurrentDrive() : UpperCaseChar(drive[0]);
}

std::string ReportPathOf(const NodeSettings& node) {
  return ProgramFileOf(node, kReportFileName);
}

bool EscapeWaiting() {
  if (!KeyPressed())
    return false;
  uint8_t key = ReadKey();
  // An extended key arrives as 0 followed by a scan code. Both have to be read, or the next call
  // would take the scan code for a key, and one of 27 would pass for ESC.
  if (key == 0) {
    ReadKey();  // the scan code of an extended key
    return false;
  }
  return key == kEscape;
}

bool IsReadableDate(std::string_view date) {
  // Keeps the fixed positions below within the text; the year then has two digits for a length of
  // 8 and four for 10.
  if (date.size() != 10 && date.size() != 8)
    return false;
  return DigitsAt(date, 0, 2) && date[2] == '.' && DigitsAt(date, 3, 2) &&
         date[5] == '.' && DigitsAt(date, 6, date.size() - 6);
}

bool IsLaterThanToday(std::string_view date) {
  return DateToDayNumber(date) > DateToDayNumber(GetDateText());
}

// On 15.03.2024 the date 01.03.2024 gives 14 and 20.03.2024 gives -5. Callers test IsReadableDate
// first where the text may be no date.
int32_t AgeInDays(std::string_view date) {
  return DateToDayNumber(GetDateText()) - DateToDayNumber(date);
}

std::string BoardKindText(uint8_t kind) {
  switch (kind) {
    case kBoardText:
      return "ASC";
    case kBoardFiles:
      return "BIN";
    case kBoardNet:
      return "NET";
    case kBoardNetFiles:
      return "NBI";
    default:
      return "???";
  }
}

bool ChangeStoredBoard(const NodeSettings& node, const std::string& name,
                       const std::function<void(TBoardRecord&)>& change) {
  const std::string path = ProgramFileOf(node, kBoardFileName);
  if (name.empty() || !FileExists(path))
    return false;
  LockedRecords<TBoardRecord> file(path, LockMode::kMustExist,
                                   FilePermissions::kShared);
  for (TBoardRecord& stored : file.Records()) {
    if (BoardNameOf(stored) != name)
      continue;
    // The change is made on the record inside the locked set, which Replace then stores; only the
    // first board of that name is changed.
    change(stored);
    file.Replace();
    return true;
  }
  return false;
}

void CreateEmptyFileWhenMissing(std::string_view dosPath) {
  if (FileExists(dosPath))
    return;
  // Exclusive creation leaves a file alone that another node made since the test above, and the
  // resulting kFileExists counts as success.
  auto file = DosFile::CreateExclusive(dosPath);
  if (file)
    file->Close();
  else if (file.Error() != kFileExists)
    RaiseRunTimeError(file.Error(), Cp437ToUtf8(dosPath));
}

bool EntryFileExists(std::string_view fileName) {
  // Backslash, slash and colon would lead to another directory or drive, and "*" and "?" are
  // wildcards, so none of them can be part of an entry's own file name.
  if (fileName.find_first_of("\\/:*?") != std::string_view::npos)
    return false;
  return FileExists(fileName);
}

}  // namespace torvel
