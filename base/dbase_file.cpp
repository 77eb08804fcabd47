/*
 * Reads and writes dBASE II and III tables, one record at a time. Opening or creating a table
 * fills a TDbfFile; after that DbfGoto loads a record into its RecordBuffer, DbfGetField and
 * DbfPutField work on that buffer by field name, and DbfWrite or DbfAppend stores it. A write only
 * marks the table as changed: the header's date and count and the end mark reach the disk in
 * DbfClose. The outcome of an operation is kept in one variable shared by all tables, which
 * DbfError and DbfOk report.
 */
#include "base/dbase_file.h"

#include <algorithm>
#include <functional>

#include "base/text_routines.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"

namespace torvel {

namespace {

// Not kept per table: the next operation on another table overwrites it, so it has to be asked for
// right after the call it concerns.
uint16_t lastResult = 0;

uint16_t SetResult(int code) {
  lastResult = static_cast<uint16_t>(code);
  return lastResult;
}

// A file error raised by the file layer becomes the unit's result.
uint16_t Guarded(const std::function<uint16_t()>& step) {
  // Only RunTimeError becomes a result code; other exceptions pass through and leave the last
  // result as it was.
  try {
    return SetResult(step());
  } catch (const RunTimeError& error) {
    return SetResult(error.Code());
  }
}

// char may be signed: without the cast a byte FFh would become -1 and spoil the OR and shift steps
// in WordAt and LongAt.
uint8_t ByteAt(std::string_view bytes, std::size_t offset) {
  return static_cast<uint8_t>(bytes[offset]);
}

// Low byte first: the bytes 61h 01h give 0161h = 353. The caller makes sure that both bytes exist.
uint16_t WordAt(std::string_view bytes, std::size_t offset) {
  return static_cast<uint16_t>(ByteAt(bytes, offset) |
                               (ByteAt(bytes, offset + 1) << 8));
}

int32_t LongAt(std::string_view bytes, std::size_t offset) {
  uint32_t value = 0;
  // Runs i = 3, 2, 1, 0, so the highest byte is shifted in first. The value is unsigned while
  // shifting, and FFFFFFFFh comes out as -1.
  for (std::size_t i = 4; i-- > 0;)
    value = (value << 8) | ByteAt(bytes, offset + i);
  return static_cast<int32_t>(value);
}

void PutWord(std::string& bytes, std::size_t offset, uint32_t value) {
  bytes[offset] = static_cast<char>(value & 0xFFu);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFFu);
}

void PutLong(std::string& bytes, std::size_t offset, uint32_t value) {
  PutWord(bytes, offset, value & 0xFFFFu);
  PutWord(bytes, offset + 2, value >> 16);
}

// The remainder cuts the year to two digits: 2024 is held as 124 and shows as "24".
std::string TwoDigits(unsigned value) {
  return FormatTwoDigits(static_cast<int>(value % 100));
}

std::string DateTextOf(unsigned month, unsigned day, unsigned yearSince1900) {
  return TwoDigits(month) + "/" + TwoDigits(day) + "/" +
         TwoDigits(yearSince1900);
}

bool IsKnownFieldType(char type) {
  return type == 'C' || type == 'D' || type == 'L' || type == 'M' ||
         type == 'N';
}

// Pascal's Copy(text, position, count): parts beyond the end are left out.
std::string CopyText(std::string_view text, std::size_t position,
                     std::size_t count) {
  // Positions count from 1. The test comes first because substr throws for a start beyond the end,
  // and short dates do ask for such parts.
  if (position < 1 || position > text.size())
    return std::string();
  return std::string(text.substr(position - 1, count));
}

struct DescriptorLayout {
  std::size_t First;     // offset of the first descriptor
  std::size_t Size;      // bytes per descriptor
  std::size_t LengthAt;  // offset of the length byte in a descriptor
  std::size_t DecimalsAt;
};

constexpr DescriptorLayout kDbaseIIILayout{32, 32, 16, 17};
constexpr DescriptorLayout kDbaseIILayout{8, 16, 12, 15};
// 8 leading bytes, 32 descriptors of 16 bytes and the closing 0Dh: 8 + 512 + 1 = 521.
constexpr uint16_t kDbaseIIHeaderLength = 521;

TDbfField ParseField(std::string_view descriptor,
                     const DescriptorLayout& layout) {
  auto field = ZeroRecord<TDbfField>();
  std::string_view name = descriptor.substr(0, 11);
  // A name that fills all 11 bytes has no NUL; find then returns npos, and min brings it back to
  // 11.
  field.Name = name.substr(0, std::min(name.find('\0'), name.size()));
  // The type is at byte 11 in both layouts, so DescriptorLayout has no entry for it.
  field.Type = descriptor[11];
  field.Length = ByteAt(descriptor, layout.LengthAt);
  field.Decimals = ByteAt(descriptor, layout.DecimalsAt);
  return field;
}

// Name, HeaderLength and RecordLength are left alone: DbfOpen opens by Name after this call, and
// DbfRecordCount still calculates with both lengths.
void Abandon(TDbfFile& table) {
  table.FileVar = DosFile();
  table.State = kDbfClosed;
  table.Fields.clear();
  table.RecordBuffer.clear();
  table.FieldCount = 0;
}

// The field descriptors up to the 0Dh that ends them.  The list must end
// inside the header and every field must lie inside the record: a damaged
// file from outside is refused here rather than read beyond its buffers.
uint16_t ParseFields(TDbfFile& table, std::string_view header,
                     const DescriptorLayout& layout) {
  std::vector<TDbfField> fields;
  std::size_t position = layout.First;
  // Byte 0 of a record is its deletion mark, so fields start at 1: lengths 10 and 5 get offsets 1
  // and 11 and need a record of at least 16 bytes.
  uint32_t offset = 1;
  for (;;) {
    if (position >= header.size())
      return kDbfNotDbase;
    if (ByteAt(header, position) == 0x0D)
      break;
    if (position + layout.Size > header.size())
      return kDbfNotDbase;
    TDbfField field = ParseField(header.substr(position, layout.Size), layout);
    if (!IsKnownFieldType(field.Type))
      return kDbfBadFieldType;
    // The limit keeps the 16-bit offset from wrapping. The true sum goes on in 32 bits, so a list
    // that gets this far fails the record length test below.
    field.Offset = static_cast<uint16_t>(std::min<uint32_t>(offset, 0xFFFF));
    offset += field.Length;
    fields.push_back(field);
    position += layout.Size;
  }
  // DbfGetField and DbfPutField index the record buffer on the strength of this test. As offset is
  // at least 1, a record length of 0 is refused too, and DbfRecordCount can divide by it.
  if (offset > table.RecordLength)
    return kDbfNotDbase;
  // Stored only after the whole list has passed, so a refused header leaves no partial field list.
  table.Fields = std::move(fields);
  table.FieldCount = static_cast<uint16_t>(table.Fields.size());
  return kDosOk;
}

uint16_t ParseDbaseIII(TDbfFile& table, std::string_view start) {
  // The fixed header bytes read below lie within these first 32.
  if (start.size() < kDbaseIIILayout.First)
    return kDbfNotDbase;
  table.HasMemo = ByteAt(start, 0) == kDbaseIIIMemo;
  table.DateText =
      DateTextOf(ByteAt(start, 2), ByteAt(start, 3), ByteAt(start, 1));
  table.RecordCount = LongAt(start, 4);
  table.HeaderLength = WordAt(start, 8);
  // substr would silently shorten a header that claims more bytes than were read, so it is refused
  // here.
  if (start.size() < table.HeaderLength)
    return kDbfNotDbase;
  table.RecordLength = WordAt(start, 10);
  return ParseFields(table, start.substr(0, table.HeaderLength),
                     kDbaseIIILayout);
}

uint16_t ParseDbaseII(TDbfFile& table, std::string_view start) {
  table.HasMemo = false;
  table.HeaderLength = kDbaseIIHeaderLength;
  if (start.size() < table.HeaderLength)
    return kDbfNotDbase;
  // dBASE II keeps month, day, year at bytes 3 to 5, dBASE III year, month, day at bytes 1 to 3;
  // DateText has the month first for both.
  table.DateText =
      DateTextOf(ByteAt(start, 3), ByteAt(start, 4), ByteAt(start, 5));
  // The count is a 16-bit word here, while dBASE III has four bytes for it.
  table.RecordCount = WordAt(start, 1);
  table.RecordLength = WordAt(start, 6);
  return ParseFields(table, start.substr(0, table.HeaderLength),
                     kDbaseIILayout);
}

// Records count from 1: with a header of 97 and a record length of 16, record 3 starts at 97 + 2 *
// 16 = 129. The product is formed in 64 bits, since it can exceed 32. RecordCount + 1 gives the
// place right behind the last record, used for appending and for the end mark.
int64_t RecordOffset(const TDbfFile& table, int32_t n) {
  return static_cast<int64_t>(table.HeaderLength) +
         static_cast<int64_t>(n - 1) * table.RecordLength;
}

bool IsDbaseII(const TDbfFile& table) {
  return table.Header[0] == kDbaseII;
}

// Today's date and the record count into the header copy.
void StampHeader(TDbfFile& table) {
  DateTime today = GetClock().Now();
  auto year = static_cast<uint8_t>(today.Year - 1900);
  auto month = static_cast<uint8_t>(today.Month);
  auto day = static_cast<uint8_t>(today.Day);
  auto count = static_cast<uint32_t>(table.RecordCount);
  if (IsDbaseII(table)) {
    table.Header[1] = static_cast<uint8_t>(count & 0xFFu);
    table.Header[2] = static_cast<uint8_t>((count >> 8) & 0xFFu);
    table.Header[3] = month;
    table.Header[4] = day;
    table.Header[5] = year;
  } else {
    table.Header[1] = year;
    table.Header[2] = month;
    table.Header[3] = day;
    for (std::size_t i = 0; i < 4; ++i)
      table.Header[4 + i] = static_cast<uint8_t>((count >> (8 * i)) & 0xFFu);
  }
}

uint16_t OpenFile(TDbfFile& table) {
  auto file = DosFile::Open(table.Name, OpenMode::kReadWrite);
  // A list the server sent read-only can still be read.
  if (!file && file.Error() == kFileAccessDenied)
    file = DosFile::Open(table.Name, OpenMode::kRead);
  if (!file)
    return static_cast<uint16_t>(file.Error());
  table.FileVar = std::move(*file);
  return kDosOk;
}

}  // namespace

uint16_t DbfError() {
  return lastResult;
}

bool DbfOk() {
  return lastResult == 0;
}

// On a refused header State, Header and RecordBuffer keep their old contents, but counts and
// lengths may already be overwritten; DbfOpen therefore abandons the table on an error.
uint16_t DbfParseHeader(TDbfFile& table, std::string_view start) {
  table.Fields.clear();
  table.FieldCount = 0;
  if (start.empty())
    return SetResult(kDbfNotDbase);
  uint16_t result = kDbfNotDbase;
  switch (ByteAt(start, 0)) {
    case kDbaseII:
      result = ParseDbaseII(table, start);
      break;
    case kDbaseIII:
    case kDbaseIIIMemo:
      result = ParseDbaseIII(table, start);
      break;
    default:
      break;
  }
  if (result != kDosOk)
    return SetResult(result);
  // Cleared first, so that a start shorter than the copy leaves no bytes of an earlier table
  // behind.
  std::fill(table.Header.begin(), table.Header.end(), uint8_t{0});
  std::copy_n(start.begin(), std::min(start.size(), table.Header.size()),
              table.Header.begin());
  // A blank record, so that fields can be put and appended without a DbfGoto before.
  table.RecordBuffer.assign(table.RecordLength, ' ');
  table.State = kDbfOpen;
  return SetResult(kDosOk);
}

uint16_t DbfOpen(TDbfFile& table) {
  return Guarded([&]() -> uint16_t {
    // A table that is still open is dropped here without its header being updated, so a changed
    // one has to go through DbfClose first.
    Abandon(table);
    if (uint16_t error = OpenFile(table); error != kDosOk)
      return error;
    std::string start = table.FileVar.Read(kDbfHeaderReadLimit);
    uint16_t result = DbfParseHeader(table, start);
    if (result != kDosOk)
      Abandon(table);
    return result;
  });
}

uint16_t DbfGoto(TDbfFile& table, int32_t n) {
  return Guarded([&]() -> uint16_t {
    if (table.State == kDbfClosed)
      return kFileNotOpen;
    if (n < 1 || n > table.RecordCount)
      return kDbfNoSuchRecord;
    // Read into a local string: after a short read the buffer still holds the previous record.
    std::string record(table.RecordLength, ' ');
    std::size_t got = table.FileVar.ReadAt(RecordOffset(table, n),
                                           record.data(), record.size());
    if (got < record.size())
      return kDbfShortRecord;
    table.RecordBuffer = std::move(record);
    return kDosOk;
  });
}

uint16_t DbfWrite(TDbfFile& table, int32_t n) {
  return Guarded([&]() -> uint16_t {
    if (table.State == kDbfClosed)
      return kFileNotOpen;
    if (n < 1)
      return kDbfNoSuchRecord;
    // A number beyond the end becomes the next free one, so no gap arises: with 5 records, writing
    // 9 stores record 6.
    if (n > table.RecordCount)
      n = table.RecordCount + 1;
    table.FileVar.WriteAt(RecordOffset(table, n), table.RecordBuffer);
    table.RecordCount = std::max(table.RecordCount, n);
    table.State = kDbfChanged;
    return kDosOk;
  });
}

uint16_t DbfAppend(TDbfFile& table) {
  return DbfWrite(table, table.RecordCount + 1);
}

// The pointer leads into table.Fields and becomes invalid when the table is closed, reopened or
// created anew.
const TDbfField* DbfFindField(const TDbfFile& table, std::string_view name) {
  const std::string wanted = UpperCaseText(name);
  const TDbfField* found = nullptr;
  for (const TDbfField& field : table.Fields)
    if (UpperCaseText(field.Name.Get()) == wanted)
      found = &field;  // the last of two equal names counts
  return found;
}

// An unknown name gives "" with the result still kDosOk; DbfFindField tells a missing field from a
// blank one.
std::string DbfGetField(TDbfFile& table, std::string_view name) {
  SetResult(kDosOk);
  const TDbfField* field = DbfFindField(table, name);
  if (field == nullptr || table.RecordBuffer.size() < table.RecordLength)
    return std::string();
  std::string value =
      TrimRight(std::string_view(table.RecordBuffer)
                    .substr(field->Offset.Get(), field->Length));
  // "20240517" becomes "17.05.2024". A blank date is already trimmed to nothing here and stays
  // empty, without the two dots.
  if (field->Type == 'D')
    value = TrimRight(DbfDateToText(value));
  return value;
}

void DbfPutField(TDbfFile& table, std::string_view name,
                 std::string_view value) {
  SetResult(kDosOk);
  const TDbfField* field = DbfFindField(table, name);
  if (field == nullptr || table.RecordBuffer.size() < table.RecordLength)
    return;
  constexpr std::size_t kPaddedValue = 80;
  // The value is cut or padded to 80 characters, then widened with blanks for a longer field. A
  // field of 10 takes the first 10 of these, one of 100 gets 20 more blanks. Exactly Length bytes
  // are exchanged, so the fields behind it do not move.
  std::string padded = PadRight(value.substr(0, kPaddedValue), kPaddedValue);
  padded.resize(std::max<std::size_t>(field->Length, kPaddedValue), ' ');
  table.RecordBuffer.replace(field->Offset.Get(), field->Length, padded, 0,
                             field->Length);
}

uint16_t DbfCreate(TDbfFile& table, std::string_view name,
                   std::span<const TDbfField> fields) {
  return Guarded([&]() -> uint16_t {
    Abandon(table);
    if (fields.size() > kDbfMaxFields)
      return kDbfNotDbase;
    std::vector<TDbfField> copy(fields.begin(), fields.end());
    // 32 bytes of fixed header, 32 per field and one for the closing 0Dh: two fields give 97.
    const std::size_t headerLength = 32 * (copy.size() + 1) + 1;
    std::string header(headerLength, '\0');
    header[headerLength - 1] = '\x0D';
    uint32_t recordLength = 1;
    bool hasMemo = false;
    for (std::size_t i = 0; i < copy.size(); ++i) {
      TDbfField& field = copy[i];
      if (!IsKnownFieldType(field.Type))
        return kDbfBadFieldType;
      if (field.Type != 'N')
        field.Decimals = 0;
      hasMemo = hasMemo || field.Type == 'M';
      field.Offset = static_cast<uint16_t>(recordLength);
      recordLength += field.Length;
      std::string descriptor(32, '\0');
      // Overwrites as many NULs as the name has characters, so the descriptor stays 32 bytes long
      // and the NUL that ParseField looks for remains behind a short name.
      descriptor.replace(0, field.Name.Size(), field.Name.Get());
      descriptor[11] = field.Type;
      descriptor[16] = static_cast<char>(field.Length);
      descriptor[17] = static_cast<char>(field.Decimals);
      header.replace(32 * (i + 1), 32, descriptor);
    }
    header[0] = static_cast<char>(hasMemo ? kDbaseIIIMemo : kDbaseIII);
    PutWord(header, 8, static_cast<uint32_t>(headerLength));
    PutWord(header, 10, recordLength);
    PutLong(header, 4, 0);

    // Opened only after the fields have passed, so a bad field type creates no file.
    auto file = DosFile::Open(name, OpenMode::kCreate);
    if (!file)
      return static_cast<uint16_t>(file.Error());
    file->Write(header + '\0');  // the first record or the end mark follows
    table.FileVar = std::move(*file);
    table.Name = std::string(name);
    table.HasMemo = hasMemo;
    // Counts as changed from the start, so that closing writes the date and the end mark even when
    // no record was added.
    table.State = kDbfChanged;
    table.RecordCount = 0;
    table.HeaderLength = static_cast<uint16_t>(headerLength);
    table.RecordLength = static_cast<uint16_t>(recordLength);
    std::copy_n(header.begin(), table.Header.size(), table.Header.begin());
    table.DateText = "  /  /  ";
    table.RecordBuffer.assign(recordLength, ' ');
    table.Fields = std::move(copy);
    table.FieldCount = static_cast<uint16_t>(table.Fields.size());
    return kDosOk;
  });
}

uint16_t DbfClose(TDbfFile& table) {
  return Guarded([&]() -> uint16_t {
    if (table.State == kDbfChanged) {
      StampHeader(table);
      // The first 8 bytes hold the date and the count in both formats; the descriptors behind them
      // do not change after creation.
      table.FileVar.WriteAt(
          0, std::string_view(
                 reinterpret_cast<const char*>(table.Header.data()), 8));
      // The first record appended took the place of the old end mark, so a new one goes behind the
      // last record.
      table.FileVar.WriteAt(RecordOffset(table, table.RecordCount + 1), "\x1A");
    }
    if (table.FileVar.IsOpen())
      table.FileVar.Close();
    // Not reached when a write above raises an error: the table then stays open and marked as
    // changed.
    Abandon(table);
    return kDosOk;
  });
}

int32_t DbfRecordCount(std::string_view fileName) {
  // A missing file is 0 records with a good result; a file that cannot be opened is also 0, but
  // DbfError then holds the reason.
  if (!GetDosFileInfo(fileName).Exists) {
    SetResult(kDosOk);
    return 0;
  }
  TDbfFile table;
  table.Name = std::string(fileName);
  if (DbfOpen(table) != kDosOk)
    return 0;
  int64_t size = table.FileVar.Size();
  Abandon(table);  // closed without writing
  // Counts from the file size, not from the header's count. With a header of 97, records of 16 and
  // an end mark, 146 bytes give 49 / 16 = 3.
  int64_t count = (size - table.HeaderLength) / table.RecordLength;
  return static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT32_MAX));
}

std::string DbfDateToText(std::string_view date) {
  if (date.empty())
    return std::string();
  // Parts beyond the end are left out but the dots stay: "2024" gives "..2024".
  return CopyText(date, 7, 2) + "." + CopyText(date, 5, 2) + "." +
         CopyText(date, 1, 4);
}

// Offset is not set here; DbfCreate works it out from the order and lengths of the fields.
TDbfField MakeDbfField(std::string_view name, char type, uint8_t length,
                       uint8_t decimals) {
  auto field = ZeroRecord<TDbfField>();
  field.Name = name;
  field.Type = type;
  field.Length = length;
  field.Decimals = decimals;
  return field;
}

}  // namespace torvel
