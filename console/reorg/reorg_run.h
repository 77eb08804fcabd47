// What the passes of the reorganisation share: the node, the report
// BERICHT.TVL, the run's totals and the board in work, and the small
// helpers every pass uses (the ESC test, dates, board write-back).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "mail/board_contents.h"
#include "platform/dos/text_file.h"

namespace torvel {

inline constexpr const char* kReportFileName = "BERICHT.TVL";
inline constexpr const char* kStatusFileName = "STATUS.TVL";

// The report: a CP437 text file with CR LF lines.  Every line is on the
// disk as soon as it is written, so whatever ends a run (ESC, a fatal
// stop, an I/O error) the console shows all that was reported.
class ReorgReport {
 public:
  // Created anew (an older report is replaced).
  void Start(std::string_view dosPath);
  // Opened for appending, created when missing; nothing when it is open.
  void Continue(std::string_view dosPath);
  bool IsOpen() const { return writer_.has_value(); }
  // A line; the text without line end.  Writing to a closed report is
  // run-time error 103, as Pascal has it.
  void WriteLine(std::string_view text = {});
  void Write(std::string_view text);
  void Close();

 private:
  TextWriter& Writer();

  std::optional<TextWriter> writer_;
};

// The totals of a run.  Byte sums stay whole numbers far beyond 32 bits.
struct ReorgTotals {
  int32_t Files = 0;
  double FileBytes = 0;
  int32_t Messages = 0;
  double MessageBytes = 0;
};

// The console holds one for its reorganisation commands.
struct ReorgRun {
  explicit ReorgRun(NodeSettings& node) : Node(node) {}

  NodeSettings& Node;
  ReorgReport Report;
  ReorgTotals Totals;
  // The board in work: the record as the board pass read it.
  TBoardRecord Board = ZeroRecord<TBoardRecord>();
};

// The node's drive letter ('C').
char NodeDriveOf(const NodeSettings& node);
// <node drive>:\TORVEL\PROGRAMM\BERICHT.TVL.
std::string ReportPathOf(const NodeSettings& node);

// A key is waiting and it is ESC (the key is taken either way).
bool EscapeWaiting();

// DD.MM.YYYY or DD.MM.YY in digits: a date whose day number means
// something.
bool IsReadableDate(std::string_view date);
// The day number of `date` lies after today's.
bool IsLaterThanToday(std::string_view date);
// Whole days from `date` to today (negative for a date to come).
int32_t AgeInDays(std::string_view date);

// The kind of a board as the report names it: "ASC", "BIN", "NET", "NBI".
std::string BoardKindText(uint8_t kind);

// Changes the stored board of exactly the name `name` (a leading F9h read
// as '/') in the node's bretter.TVL under the file's lock, by `change` on
// the record as it stands now, so the fields the pass does not touch keep
// what other nodes wrote meanwhile.  False when there is no such board.
bool ChangeStoredBoard(const NodeSettings& node, const std::string& name,
                       const std::function<void(TBoardRecord&)>& change);

// An empty file at `dosPath` unless there is one (another node may make it
// at the same moment); other errors raise RunTimeError.
void CreateEmptyFileWhenMissing(std::string_view dosPath);

// The entry's file exists in the current directory: a name that would
// leave the directory never does.
bool EntryFileExists(std::string_view fileName);

}  // namespace torvel
