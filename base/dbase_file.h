// dBASE tables: the server's node and board lists come as dBASE III (or
// old dBASE II) files, and the box sends its own lists back in that form.
// One open table is a TDbfFile; records are read into and written from its
// record buffer, fields are got and put as text.  dBASE III and II files
// are read, dBASE III files are written.
//
// Every operation reports through the unit's result word (DbfError, DbfOk)
// and returns it; none ever ends the program.  The files come from outside,
// so a header is only taken when every field lies inside the record and the
// field list ends inside the header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos_file.h"
#include "platform/text/record_fields.h"

namespace torvel {

#pragma pack(push, 1)

// One field of a table, as the unit keeps it (and as DbfCreate takes it).
struct TDbfField {
  PascalString<10> Name;  //  0
  char Type;              // 11  C, D, L, M or N
  uint8_t Length;         // 12
  uint8_t Decimals;       // 13
  U16 Offset;             // 14  the first field at 1; 0 is the deletion flag
};

#pragma pack(pop)

static_assert(IsRecordImage<TDbfField, 16>);
static_assert(offsetof(TDbfField, Type) == 11);
static_assert(offsetof(TDbfField, Length) == 12);
static_assert(offsetof(TDbfField, Decimals) == 13);
static_assert(offsetof(TDbfField, Offset) == 14);

// TDbfFile.State.
inline constexpr uint8_t kDbfClosed = 0;
inline constexpr uint8_t kDbfOpen = 1;
// A record or the header must be written at close.
inline constexpr uint8_t kDbfChanged = 2;

// Results besides 0 and the DOS error numbers (program_exit.h).
inline constexpr uint16_t kDbfNotDbase = 128;      // or a damaged header
inline constexpr uint16_t kDbfBadFieldType = 129;  // not C, D, L, M, N
inline constexpr uint16_t kDbfNoSuchRecord = 130;  // beyond RecordCount
inline constexpr uint16_t kDbfShortRecord = 131;   // a record read short

// Version bytes.
inline constexpr uint8_t kDbaseII = 0x02;
inline constexpr uint8_t kDbaseIII = 0x03;
inline constexpr uint8_t kDbaseIIIMemo = 0x83;

// The most a header can hold here: 128 dBASE III fields.
inline constexpr std::size_t kDbfHeaderReadLimit = 4129;
inline constexpr std::size_t kDbfMaxFields = 128;

// One open table; the caller owns it, usually as a local variable.
struct TDbfFile {
  std::string Name;  // the DOS path of the file
  DosFile FileVar;
  std::array<uint8_t, 32> Header{};  // the file's first 32 bytes
  uint8_t State = kDbfClosed;
  bool HasMemo = false;  // version 83h
  std::string DateText;  // last update, MM/DD/YY
  int32_t RecordCount = 0;
  uint16_t HeaderLength = 0;  // bytes before the first record
  uint16_t RecordLength = 0;  // with the deletion flag
  uint16_t FieldCount = 0;
  std::vector<TDbfField> Fields;
  std::string RecordBuffer;  // RecordLength bytes
};

// The unit's result of the last operation.
uint16_t DbfError();
bool DbfOk();

// Opens the file named in table.Name and reads its header.
uint16_t DbfOpen(TDbfFile& table);
// The header and field list from the first bytes of a file (at most
// kDbfHeaderReadLimit of them); what DbfOpen does once it has read them.
uint16_t DbfParseHeader(TDbfFile& table, std::string_view start);

// Reads record n (1-based) into RecordBuffer; on an error the buffer keeps
// the record it held.
uint16_t DbfGoto(TDbfFile& table, int32_t n);
// Writes RecordBuffer as record n; a number beyond RecordCount appends
// exactly one record.
uint16_t DbfWrite(TDbfFile& table, int32_t n);
uint16_t DbfAppend(TDbfFile& table);

// The field of that name (upper-cased names compared; of two equal names
// the last); nullptr when the table has none.
const TDbfField* DbfFindField(const TDbfFile& table, std::string_view name);

// The field of the current record without trailing blanks; D fields as
// DD.MM.CCYY.  "" for a name the table does not have.
std::string DbfGetField(TDbfFile& table, std::string_view name);
// Stores the value left-aligned into the field, cut or padded with blanks.
void DbfPutField(TDbfFile& table, std::string_view name,
                 std::string_view value);

// A new, empty dBASE III file with these fields (their offsets are set).
uint16_t DbfCreate(TDbfFile& table, std::string_view name,
                   std::span<const TDbfField> fields);

// Writes today's date, the record count and the end mark when the table
// was changed, then closes it.
uint16_t DbfClose(TDbfFile& table);

// The number of whole records from the file's size; 0 for a missing or
// unreadable table.
int32_t DbfRecordCount(std::string_view fileName);

// CCYYMMDD -> DD.MM.CCYY; an empty date stays empty.
std::string DbfDateToText(std::string_view date);

// A field for DbfCreate.
TDbfField MakeDbfField(std::string_view name, char type, uint8_t length,
                       uint8_t decimals = 0);

}  // namespace torvel
