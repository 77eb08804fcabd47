// The console's CD-ROM management (command 114): the file boards whose
// files lie on a CD-ROM (file boards the reorganisation does not compare
// with their directory) with the drive this node reaches them under and
// the entries of their contents files, and the reports of the CD-ROM
// imports, kept in CDROM.TVL of \TORVEL\PROGRAMM.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One import of a CD-ROM as the start-up task hands it over, line by line.
struct TCdromImportRecord {
  PascalString<20> Name;         //   0  the CD-ROM's name
  PascalString<40> Description;  //  21
  PascalString<1> Drive;         //  62  the drive it was read from
  PascalString<8> VolumeLabel;   //  64
  PascalString<1> Kind;          //  73
  PascalString<1> Mode;          //  75
  PascalString<20> Publisher;    //  77
  U16 Boards;                    //  98  boards filled from it
  PascalString<2> FirstTag;      // 100
  PascalString<2> LastTag;       // 103
  PascalString<12> ListFile;     // 106  the CD-ROM's file list
  U16 Imports;                   // 119  times this CD-ROM was read in
};

#pragma pack(pop)

static_assert(IsRecordImage<TCdromImportRecord, 121>);
static_assert(offsetof(TCdromImportRecord, Description) == 21);
static_assert(offsetof(TCdromImportRecord, Drive) == 62);
static_assert(offsetof(TCdromImportRecord, VolumeLabel) == 64);
static_assert(offsetof(TCdromImportRecord, Kind) == 73);
static_assert(offsetof(TCdromImportRecord, Mode) == 75);
static_assert(offsetof(TCdromImportRecord, Publisher) == 77);
static_assert(offsetof(TCdromImportRecord, Boards) == 98);
static_assert(offsetof(TCdromImportRecord, FirstTag) == 100);
static_assert(offsetof(TCdromImportRecord, LastTag) == 103);
static_assert(offsetof(TCdromImportRecord, ListFile) == 106);
static_assert(offsetof(TCdromImportRecord, Imports) == 119);

inline constexpr const char* kCdromFileName = "CDROM.TVL";

// The record of the twelve report lines: each text cut to its field, the
// two numbers read as decimal (no number: 0); missing lines are empty.
TCdromImportRecord CdromRecordOf(const std::vector<std::string>& fields);

// `CdromImported`: the report appended to the node's CDROM.TVL (created
// when missing) under its lock; the start-up task tells the sysop.
void CdromImported(const NodeSettings& node,
                   const std::vector<std::string>& fields);

// A board whose files lie on a CD-ROM: a file board (BIN or NBI) whose
// files the reorganisation leaves unchecked.
bool IsCdromBoard(const TBoardRecord& board);

struct CdromBoard {
  TBoardRecord Board;
  char Drive = ' ';                    // as this node reaches it
  std::optional<std::size_t> Entries;  // none: no contents file there
};

// The CD-ROM boards of the node's bretter.TVL in file order; a missing
// board file gives none, a cut-off record at its end is left out.
std::vector<CdromBoard> ReadCdromBoards(const NodeSettings& node);

// `OpenCdromManagement`: the window "CD-ROM-VERWALTUNG:" (command 114).
void OpenCdromManagement(const NodeSettings& node);

}  // namespace torvel
