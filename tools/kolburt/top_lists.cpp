/*
 * Ranks users, files or external programs and writes the result as a framed text list, then sets
 * or clears the upload marker. RunKolburt settles the port, enters the program directory and looks
 * up the port record before it hands over to a builder. The builders share one scheme: a table
 * with one slot more than the list prints, each candidate written into the last slot, and a full
 * sort after each. The marker comes last, so a builder that ends the program leaves it as it was.
 */
#include "tools/kolburt/top_lists.h"

#include <functional>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/caller_output.h"
#include "mail/board_contents.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"
#include "tools/common/tool_port.h"

namespace torvel {

namespace {

// Each mark is one byte inside the row text. PadLeft and PadRight count it as a column, so the
// field widths below include the marks that fall within them.
const std::string kMarkBlue = "\xFD";   // FDh
const std::string kMarkWhite = "\xE6";  // E6h
const std::string kMarkGreen = "\xFC";  // FCh

std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i)
    text += piece;
  return text;
}

template <typename Slot, typename Key>
void ExchangeSort(std::vector<Slot>& slots, Key key) {
  // Both loops run over the whole table, which gives falling order although the test is "less
  // than": [1, 2] is left alone at i = 0 and swapped at i = 1, j = 0. The path of the swaps also
  // decides the order of equal keys, so a library sort or a shortened inner loop would change
  // lists with ties.
  for (std::size_t i = 0; i < slots.size(); ++i)
    for (std::size_t j = 0; j < slots.size(); ++j)
      if (key(slots[j]) < key(slots[i]))
        std::swap(slots[i], slots[j]);
}

// One line of a ranked list: rank and name in a column of `nameWidth`
// (colour bytes counted), then the value right-aligned.
std::string RankLine(std::size_t indent, std::size_t rank,
                     const std::string& name, std::size_t nameWidth,
                     int64_t value, std::size_t valueWidth) {
  // Rank and its mark take 5 columns and the separator 4, so a nameWidth of 31 leaves 22 for the
  // name. The frame's 24 dashes are those 22 and a blank on either side; change the width and the
  // frame together.
  return std::string(indent, ' ') + kMarkBlue + "│"_cp + kMarkWhite +
         PadRight(PadLeft(std::to_string(rank) + "." + kMarkBlue, 5) +
                      " │ ~"_cp + name,
                  nameWidth) +
         " " + kMarkBlue + "│"_cp + kMarkGreen + " " +
         FormatThousands(value, valueWidth) + kMarkBlue + "  │"_cp;
}

void WriteList(const std::string& dosPath,
               const std::vector<std::string>& lines) {
  if (int error = WriteTextFileAtomic(dosPath, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(dosPath) + ": cannot write");
}

std::vector<TUserRecord> ReadUsers() {
  if (!GetDosFileInfo(kUserFileName).Exists)
    RaiseRunTimeError(kFileNotFound, std::string(kUserFileName));
  return ReadRecordsIfPresent<TUserRecord>(kUserFileName);
}

void BuildTopUsers(bool uploaders) {
  WriteLocalLine("Erstelle TOP 100-Liste...");
  std::vector<TTopValueSlot> slots(kTopSlots);
  std::vector<TUserRecord> users = ReadUsers();
  for (std::size_t n = 0; n < users.size(); ++n) {
    WriteAt(1, 3, std::to_string(n + 1) + "/" + std::to_string(users.size()));
    const TUserRecord& user = users[n];
    if (user.UserName.Get().empty())
      continue;
    // After each sort the last slot holds a smallest value, so it can be overwritten. A user with
    // 0 bytes stays there behind the empty slots, to be replaced by the next user or left out,
    // since the rows stop at slot 100.
    slots.back() = {user.UserName.Get(),
                    TextToLongint(uploaders ? user.UploadedBytes.Get()
                                            : user.DownloadedBytes.Get())};
    SortValueSlots(slots);
  }
  const std::string indent = kMarkBlue + std::string(9, ' ');
  std::vector<std::string> lines = {
      CentreText(kMarkWhite + (uploaders
                                   ? "- Die 100 Besten TOP-Uploader -"
                                   : "- Die 100 Besten TOP-Downloader -")),
      CentreText(Repeat("─"_cp, 33)),
      "|",
      indent + "┌─────┬────────────────────────┬────────────────────┐"_cp,
      indent + "│ "_cp + kMarkWhite + "Nr. " + kMarkBlue + "│ ~Username:"_cp +
          kMarkBlue + std::string(14, ' ') + "│ "_cp + kMarkGreen +
          "Bytes bis jetzt... " + kMarkBlue + "│"_cp,
      indent + "├─────┼────────────────────────┼────────────────────┤"_cp};
  for (std::size_t k = 0; k + 1 < kTopSlots; ++k) {
    if (slots[k].Name.empty())
      continue;
    lines.push_back(RankLine(9, k + 1, slots[k].Name, 31, slots[k].Value, 17));
  }
  lines.push_back(indent +
                  "└─────┴────────────────────────┴────────────────────┘"_cp);
  WriteList(uploaders ? "UPPER.ASC" : "DOWER.ASC", lines);
}

bool BoardIsListed(const TBoardRecord& board, int level) {
  auto bit = [&](unsigned n) {
    return ((static_cast<unsigned>(board.Switches.Get()) >> n) & 1u) != 0;
  };
  // Bit 4 must be set and bits 0, 1, 3 and 8 clear: 0010h passes, 0110h does not. The level byte
  // is read as signed, so C8h counts as -56 and is open to level 0.
  return board.Kind == kBoardFiles && bit(4) && !bit(0) && !bit(1) && !bit(3) &&
         !bit(8) && board.SkipFileCheck == 0 &&
         static_cast<int8_t>(board.ContentLevel) <= level;
}

}  // namespace

void SortValueSlots(std::vector<TTopValueSlot>& slots) {
  ExchangeSort(slots, [](const TTopValueSlot& s) { return s.Value; });
}

void SortFileSlots(std::vector<TTopFileSlot>& slots) {
  ExchangeSort(slots, [](const TTopFileSlot& s) { return s.Count; });
}

void BuildTopUploaders() {
  BuildTopUsers(true);
}

void BuildTopDownloaders() {
  BuildTopUsers(false);
}

void BuildTopDownloadedFiles(const NodeSettings& node, int level) {
  std::vector<TTopFileSlot> slots(kTopSlots);
  // The loop below changes the current directory for each listed board, so the starting one is
  // kept and the board file is read in full beforehand.
  const std::string remembered = GetCurrentDirectory();
  if (!GetDosFileInfo(kBoardFileName).Exists)
    RaiseRunTimeError(kFileNotFound, std::string(kBoardFileName));
  std::vector<TBoardRecord> boards =
      ReadRecordsIfPresent<TBoardRecord>(kBoardFileName);
  for (const TBoardRecord& board : boards) {
    if (!BoardIsListed(board, level))
      continue;
    ShowWaitBox("Durchsuche: " + board.Name.Get());
    std::string drive = board.Drive.Get();
    char letter = MapBoardDrive(node, drive.empty() ? 'C' : drive[0]);
    std::string dir =
        std::string(1, letter) + ":\\TORVEL\\BRETTER\\" + board.Directory.Get();
    // Contents files are read by bare name, so the board's directory must be current. If it cannot
    // be entered, the run ends here with no list written and the marker untouched.
    if (!ChangeToProgramDir(dir))
      Halt(0);
    for (const TFileEntry& entry :
         ReadRecordsIfPresent<TFileEntry>(kContentsFileName)) {
      std::string first = entry.Description[0].Get();
      // A description that opens with a frame corner has only the box's top edge in its first
      // line; the second is shown instead.
      std::string description =
          first.starts_with("┌"_cp) ? entry.Description[1].Get() : first;
      // The cast keeps 16 bits without a sign, so 40000 downloads rank above 30000.
      slots.back() = {
          entry.FileName.Get(),
          static_cast<uint16_t>(TextToInteger(entry.Downloads.Get())),
          description};
      SortFileSlots(slots);
    }
  }
  ChangeDirectory(remembered);
  std::string target =
      remembered.substr(0, 2) + "\\TORVEL\\PROGRAMM\\TOPDOW.ASC";
  const std::string rule = Repeat("─"_cp, 43);
  std::vector<std::string> lines = {
      "  " + kMarkBlue + "┌─────┬────┬──────────────┬"_cp + rule + "┐"_cp,
      "  │"_cp + kMarkWhite + " Nr. " + kMarkBlue + "│~Zugr"_cp + kMarkBlue +
          "│ |Dateiname    "_cp + kMarkBlue + "│"_cp + kMarkGreen +
          PadRight(" Beschreibung:", 41) + "  " + kMarkBlue + "│"_cp,
      "  " + kMarkBlue + "├─────┼────┼──────────────┼"_cp + rule + "┤"_cp};
  for (std::size_t k = 0; k + 1 < kTopSlots; ++k) {
    const TTopFileSlot& slot = slots[k];
    if (slot.Name.empty())
      continue;
    // Ranking uses the full count, but the column holds three characters: 1234 is shown as 123.
    lines.push_back("  " + kMarkBlue + "│"_cp + kMarkWhite +
                    PadLeft(std::to_string(k + 1), 3) + ". " + kMarkBlue +
                    "│~"_cp + PadLeft(std::to_string(slot.Count), 3) + " " +
                    kMarkBlue + "│ |"_cp + PadRight(slot.Name, 12) + " " +
                    kMarkBlue + "│ "_cp + kMarkGreen +
                    PadRight(slot.Description, 41) + " " + kMarkBlue + "│"_cp);
  }
  lines.push_back("  " + kMarkBlue + "└─────┴────┴──────────────┴"_cp + rule +
                  "┘"_cp);
  WriteList(target, lines);
}

void BuildTopExternals(const NodeSettings& node) {
  WriteLocalLine("Erstelle TOP 10-Liste...");
  // Ten rows are printed; the eleventh slot takes the incoming record.
  std::vector<TTopValueSlot> slots(11);
  const std::string externals = ProgramFileOf(node, "EXTERN.TVL");
  if (!GetDosFileInfo(externals).Exists)
    return;
  auto records = ReadRecordsIfPresent<TExternalModuleRecord>(externals);
  for (std::size_t n = 0; n < records.size(); ++n) {
    std::string log =
        ProgramFileOf(node, "EXT" + std::to_string(n + 1) + ".TVL");
    // A program's log is found by its record number, the first being EXT1.TVL, and each line
    // counts as one call. Without a log the count is 0, which keeps the program off the list.
    int calls = GetDosFileInfo(log).Exists
                    ? static_cast<uint16_t>(CountTextLines(log))
                    : 0;
    slots.back() = {records[n].Name.Get(), calls};
    SortValueSlots(slots);
  }
  const std::string indent = kMarkBlue + std::string(4, ' ');
  std::vector<std::string> lines = {
      "",
      CentreText(kMarkWhite + "- Die 10 TOP-EXTERNEN PROGRAMME -"),
      CentreText(Repeat("─"_cp, 33)),
      "|",
      indent + "┌─────┬"_cp + Repeat("─"_cp, 48) + "┬────────┐"_cp,
      indent + "│ "_cp + kMarkWhite + "Nr. " + kMarkBlue + "│ ~Name:"_cp +
          kMarkBlue + std::string(42, ' ') + "│ "_cp + kMarkGreen + "Aufrufe" +
          kMarkBlue + "│"_cp,
      indent + "├─────┼"_cp + Repeat("─"_cp, 48) + "┼────────┤"_cp};
  for (std::size_t k = 0; k < 10; ++k) {
    if (slots[k].Name.empty())
      continue;
    lines.push_back(RankLine(4, k + 1, slots[k].Name, 55, slots[k].Value, 5));
  }
  lines.push_back(indent + "└─────┴"_cp + Repeat("─"_cp, 48) + "┴────────┘"_cp);
  WriteList("EXTERN.ASC", lines);
}

int RunKolburt(const std::vector<std::string>& arguments) {
  auto argument = [&](std::size_t n) {
    return n <= arguments.size() ? arguments[n - 1] : std::string();
  };
  // The port is the last word when there are two or three: "OK 002" gives port 002. With any other
  // number of words it stays 001.
  std::string port = "001";
  if (arguments.size() == 3)
    port = ToolPortFromArgument(argument(3));
  else if (arguments.size() == 2)
    port = ToolPortFromArgument(argument(2));
  ChangeToProgramDir("\\TORVEL\\PROGRAMM");
  NodeSettings node;
  FindPortRecord(node, port);
  const std::string word = argument(1);
  if (word == "TOP_DOWN")
    BuildTopDownloadedFiles(node, TextToInteger(argument(2)));
  if (word == "TOP_DOWNLOADER")
    BuildTopDownloaders();
  if (word == "TOP_UPLOADER")
    BuildTopUploaders();
  if (word == "TOP_EXTERN")
    BuildTopExternals(node);
  const std::string marker = "CHECK." + port;
  if (word == "OK") {
    if (int error = WriteTextFileAtomic(marker, {"XXXXX"}); error != kDosOk)
      RaiseRunTimeError(error, Cp437ToUtf8(marker) + ": cannot write");
  } else {
    // Any word but OK clears both markers, the TOP words included, once their list is done.
    DeleteFileIfExists(marker);
    DeleteFileIfExists("CHECK.OK");
  }
  return 0;
}

}  // namespace torvel
