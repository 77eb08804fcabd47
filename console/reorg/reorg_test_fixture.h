// For tests of the reorganisation: an installation tree with node 001's
// settings loaded as the console loads them, record files written from
// values and read back, a stand-in for the outside unpacker GUS.EXE, and
// the screen and keyboard of the local screen tests on a virtual clock
// (today is 15.03.2024, 10:00:00).
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "base/settings_test_fixture.h"
#include "base/user_file.h"
#include "console/reorg/reorg_run.h"
#include "mail/board_contents.h"
#include "mail/mail_index.h"
#include "platform/text/cp437.h"
#include "platform/text/record_fields.h"
#include "tests/support/temp_tree.h"

namespace torvel::testing {

// Written into the setup record by WriteNodeSettings, so tests can compare against the same name.
inline constexpr const char* kSysopName = "Olaf Sysop";

// Joins the records without header or separator, the layout RecordsOfAll takes apart again.
template <typename T>
std::string BytesOfAll(const std::vector<T>& records) {
  std::string bytes;
  for (const T& record : records)
    bytes += RecordToBytes(record);
  return bytes;
}

// Steps through the bytes in strides of sizeof(T). An incomplete record at the end is dropped
// without notice: two and a half records give two. Where that matters, a test must check the
// file's size as well.
template <typename T>
std::vector<T> RecordsOfAll(const std::string& bytes) {
  std::vector<T> records;
  for (std::size_t at = 0; at + sizeof(T) <= bytes.size(); at += sizeof(T))
    records.push_back(
        RecordFromBytes<T>(std::string_view(bytes).substr(at, sizeof(T))));
  return records;
}

// The lines of a CP437 text with CR LF line ends (the last one ended too).
inline std::vector<std::string> TextLinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    // A last line without CR LF still counts, while a text ending in CR LF adds no empty line:
    // "a\r\nb\r\n" and "a\r\nb" both give a and b. Empty lines in between are kept.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Starts from a zeroed record so that fields not set here have known bytes. The last date lies 14
// days before the fixture's today, and the deletion days are text, "0" unless given.
inline TBoardRecord MakeBoard(uint8_t kind, std::string_view name,
                              std::string_view directory,
                              std::string_view drive = "C",
                              std::string_view deleteDays = "0") {
  TBoardRecord board = ZeroRecord<TBoardRecord>();
  board.Kind = kind;
  board.Name = name;
  board.Directory = directory;
  board.Drive = drive;
  board.DeleteDays = deleteDays;
  board.LastDate = "01.03.2024";
  board.LastTime = "08:00:00";
  board.Switches = 1u << 4;  // active
  board.BoardTag = "T";
  board.Manager = "Manager";
  board.Info1 = "Info " + std::string(name);
  return board;
}

// Builds the index record alone. `body` is just the file name entered in it and `size` just the
// number recorded, so a test that needs the body file must write it too.
inline TMailIndexRecord MakeMessage(std::string_view id, std::string_view body,
                                    std::string_view storedDate,
                                    int32_t size = 100) {
  TMailIndexRecord record = ZeroRecord<TMailIndexRecord>();
  record.Sender = "HANS@ALPHA";
  record.Recipient = "EMPFAENGER";
  record.Subject = "Betreff";
  record.StoredDate = storedDate;
  record.StoredTime = "12:00:00";
  record.FileName = body;
  record.Size = size;
  record.MessageId = id;
  return record;
}

// Counts and sizes are text in this record, as in "3" and "1000". The request name is set equal to
// the file name, one description line is filled, and no file is made on the disk.
inline TFileEntry MakeEntry(std::string_view name,
                            std::string_view uploader = "Hans Meier",
                            std::string_view date = "01.02.2024",
                            std::string_view size = "1000") {
  TFileEntry entry = ZeroRecord<TFileEntry>();
  entry.FileName = name;
  entry.Uploader = uploader;
  entry.Downloads = "3";
  entry.UploadDate = date;
  entry.UploadTime = "11:22:33";
  entry.SizeText = size;
  entry.Description[0] = "Beschreibung von " + std::string(name);
  entry.RequestName = name;
  return entry;
}

// Base of the reorganisation tests. The helpers take DOS paths, which the tree maps to host files,
// and expect directories without a trailing backslash because they add their own.
class ReorgTest : public SettingsTest {
 protected:
  explicit ReorgTest(TempTreeOptions options = {}) : SettingsTest(options) {
    // The files must be on the disk before LoadPortSettings reads node 001 from them.
    WriteNodeSettings();
    LoadPortSettings(node_, "001");
  }

  static std::string Program(std::string_view name) {
    return "C:\\TORVEL\\PROGRAMM\\" + std::string(name);
  }
  // BoardDir("5", 'D') gives D:\TORVEL\BRETTER\5.
  static std::string BoardDir(std::string_view directory, char drive = 'C') {
    return std::string(1, drive) + ":\\TORVEL\\BRETTER\\" +
           std::string(directory);
  }

  // Replaces the whole file, so a board's position in the vector is its position on the disk.
  void WriteBoards(const std::vector<TBoardRecord>& boards) const {
    tree_.WriteFile(Program("bretter.TVL"), BytesOfAll(boards));
  }
  std::vector<TBoardRecord> StoredBoards() const {
    return RecordsOfAll<TBoardRecord>(tree_.ReadFile(Program("bretter.TVL")));
  }

  void WriteIndex(const std::string& dosDir,
                  const std::vector<TMailIndexRecord>& records) const {
    tree_.WriteFile(dosDir + "\\Tvlmail.TVL", BytesOfAll(records));
  }
  std::vector<TMailIndexRecord> Index(const std::string& dosDir) const {
    return RecordsOfAll<TMailIndexRecord>(
        tree_.ReadFile(dosDir + "\\Tvlmail.TVL"));
  }
  // The ids come in stored order, so one comparison shows both which messages are left and how
  // they are sorted.
  std::vector<std::string> IndexIds(const std::string& dosDir) const {
    std::vector<std::string> ids;
    for (const auto& record : Index(dosDir))
      ids.push_back(record.MessageId.Get());
    return ids;
  }

  void WriteContents(const std::string& dosDir,
                     const std::vector<TFileEntry>& entries) const {
    tree_.WriteFile(dosDir + "\\TORVEL.TVL", BytesOfAll(entries));
  }
  std::vector<TFileEntry> Contents(const std::string& dosDir) const {
    return RecordsOfAll<TFileEntry>(tree_.ReadFile(dosDir + "\\TORVEL.TVL"));
  }
  std::vector<std::string> ContentNames(const std::string& dosDir) const {
    std::vector<std::string> names;
    for (const auto& entry : Contents(dosDir))
      names.push_back(entry.FileName.Get());
    return names;
  }

  // Files of a board directory, each holding a line naming it.
  void WriteBoardFiles(const std::string& dosDir,
                       const std::vector<std::string>& names) const {
    for (const auto& name : names)
      tree_.WriteFile(dosDir + "\\" + name, "Daten von " + name);
  }

  // A file whose time lies well before today, so no pass takes it for one
  // that is being written.
  void WriteOldFile(const std::string& dosPath, std::string_view bytes) const {
    // The time is set after writing, because writing gives the file the present time.
    tree_.WriteFile(dosPath, bytes);
    // Counted back from the host's real clock, not from the virtual one: 3650 days, so a run in
    // 2025 dates the file 2015.
    auto old = std::filesystem::file_time_type::clock::now() -
               std::chrono::hours(24 * 365 * 10);
    std::filesystem::last_write_time(tree_.HostPath(dosPath), old);
  }

  // An "archive" for the stand-in unpacker: its members are the lines
  // behind a line "== <member> ==".
  static std::string Archive(std::string_view member,
                             const std::vector<std::string>& lines) {
    // The first line stands before the marker and is therefore not extracted. The marker ends in a
    // bare line feed, unlike the member's lines, because awk compares the whole line with it and a
    // carriage return would break the match.
    std::string bytes = "PK-Daten\n== " + std::string(member) + " ==\n";
    for (const auto& line : lines)
      bytes += line + "\r\n";
    return bytes;
  }

  // The stand-in for GUS.EXE: a shell script that extracts a member of
  // such an archive and logs each run.  `extra` is more shell after it.
  void InstallUnpacker(std::string_view extra = "") const {
    // The script gets the archive as $1 and the member as $2. It logs before looking for the
    // archive, so failed runs count too. In awk the print rule stands before the marker rule, so
    // the marker itself is left out and everything after it is printed. An empty result is removed
    // again, so an unknown member leaves no file behind. `extra` is not reached when the archive
    // is absent.
    std::string script =
        "#!/bin/sh\n"
        "echo \"$1 $2\" >> '" +
        UnpackerLog().string() +
        "'\n"
        "[ -f \"$1\" ] || exit 1\n"
        "awk -v m=\"== $2 ==\" 'f { print } $0 == m { f = 1 }' \"$1\" > "
        "\"$2\"\n"
        "[ -s \"$2\" ] || rm -f \"$2\"\n" +
        std::string(extra);
    const char* unpacker = "C:\\TORVEL\\PACKER\\GUS.EXE";
    tree_.WriteFile(unpacker, script);
    // The file is started as a program, which the host refuses without the execute bit.
    std::filesystem::permissions(tree_.HostPath(unpacker),
                                 std::filesystem::perms::owner_all);
  }
  // A host path, since the shell script writes to it directly and knows nothing of DOS paths.
  std::filesystem::path UnpackerLog() const {
    return tree_.Root() / "unpacker.log";
  }
  // One "<archive> <member>" per run, in the order of the runs. echo ends each of them with a line
  // feed, so the search finds an end for the last one as well.
  std::vector<std::string> UnpackerRuns() const {
    std::vector<std::string> runs;
    std::string text = ReadHostFile(UnpackerLog());
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      runs.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return runs;
  }

  std::string Report() const { return tree_.ReadFile(Program("BERICHT.TVL")); }
  std::vector<std::string> ReportLines() const { return TextLinesOf(Report()); }

  void WriteConfig(const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& line : lines)
      text += line + "\r\n";
    tree_.WriteFile(Program("CONFIG.TVL"), text);
  }

  // node_ comes from the base class and so exists already when this initialiser runs, but its
  // settings are loaded afterwards, in the constructor's body.
  ReorgRun run_{node_};

 private:
  void WriteNodeSettings() {
    TModemSettings modem = ZeroRecord<TModemSettings>();
    modem.ComIndex = 0;
    modem.BaudIndex = 9;  // no modem: the line is never opened
    modem.HangUpCommand = "ATH0";
    tree_.WriteFile(Program("TVLMODEM.001"), RecordToBytes(modem));
    std::string uarts;
    // Eight addresses 16 apart, from 3F8 to 468 hex, so that each port's record can be told from
    // the others.
    for (int i = 0; i < 8; ++i) {
      TPortAddress address = ZeroRecord<TPortAddress>();
      address.Base = static_cast<uint16_t>(0x3F8 + 0x10 * i);
      address.Irq = 4;
      uarts += RecordToBytes(address);
    }
    tree_.WriteFile(Program("ADR&IRQ.TVL"), uarts);
    TSetupRecord setup = ZeroRecord<TSetupRecord>();
    setup.BoxName = "TESTBOX";
    setup.SysopName = kSysopName;
    setup.BoardTagDefault = "XY";
    tree_.WriteFile(Program("TVL_SETUP.CFG"), RecordToBytes(setup));
    TPortRecord port = ZeroRecord<TPortRecord>();
    // Has to be the number that the constructor passes to LoadPortSettings, and the extension of
    // the modem file above.
    port.Port = "001";
    port.NodeName = "TESTBOX";
    port.Drive = "C";
    tree_.WriteFile(Program("TVLPORTS.TVL"), RecordToBytes(port));
    // An index that exists but holds no messages.
    tree_.WriteFile(Program("Tvlmail.TVL"), "");
  }
};

// A file board DATEIEN/SPIELE in C:\TORVEL\BRETTER\12 as the board in work,
// the unpacker in place and the report begun.
class FileBoardTest : public ReorgTest {
 protected:
  const std::string dir_ = BoardDir("12");

  FileBoardTest() {
    InstallUnpacker();
    // The board is set in the run alone and not written to bretter.TVL; a test that looks at the
    // stored boards has to call WriteBoards first.
    run_.Board = MakeBoard(kBoardFiles, "DATEIEN/SPIELE", "12");
    tree_.MakeDirectories(dir_);
    // A line written to a report that was not started ends in a run-time error, so it is opened
    // here for the passes under test.
    run_.Report.Start(ReportPathOf(node_));
  }
  void WriteFiles(const std::vector<std::string>& names) const {
    WriteBoardFiles(dir_, names);
  }
};

}  // namespace torvel::testing
