// dBASE files for tests, written byte by byte from the file layout (not by
// the unit under test): the header, one descriptor per field, the 0Dh end
// of the field list, the records and the 1Ah end mark.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvel::testing {

struct DbfFieldSpec {
  std::string Name;
  char Type = 'C';
  uint8_t Length = 10;
  uint8_t Decimals = 0;
};

// One record: the values in field order, each padded with blanks or cut to
// its field; `Deleted` writes '*' as the deletion flag.
struct DbfRecordSpec {
  std::vector<std::string> Values;
  bool Deleted = false;
};

inline void PutLittleEndian(std::string& bytes, std::size_t offset,
                            uint32_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i)
    bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

inline std::size_t RecordLengthOf(const std::vector<DbfFieldSpec>& fields) {
  std::size_t length = 1;
  for (const DbfFieldSpec& field : fields)
    length += field.Length;
  return length;
}

inline std::string RecordBytesOf(const std::vector<DbfFieldSpec>& fields,
                                 const DbfRecordSpec& record) {
  std::string bytes(1, record.Deleted ? '*' : ' ');
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::string value = i < record.Values.size() ? record.Values[i] : "";
    value.resize(fields[i].Length, ' ');
    bytes += value;
  }
  return bytes;
}

// A dBASE III table of 20 July 2001 (version 03h, or 83h with a memo
// field).  `declaredCount` < 0 writes the real number of records.
inline std::string DbaseIIIBytes(const std::vector<DbfFieldSpec>& fields,
                                 const std::vector<DbfRecordSpec>& records,
                                 long declaredCount = -1) {
  const std::size_t headerLength = 32 * (fields.size() + 1) + 1;
  std::string bytes(headerLength, '\0');
  bool memo = false;
  for (const DbfFieldSpec& field : fields)
    memo = memo || field.Type == 'M';
  bytes[0] = static_cast<char>(memo ? 0x83 : 0x03);
  bytes[1] = static_cast<char>(101);  // 2001
  bytes[2] = 7;
  bytes[3] = 20;
  PutLittleEndian(bytes, 4,
                  static_cast<uint32_t>(declaredCount < 0
                                            ? static_cast<long>(records.size())
                                            : declaredCount),
                  4);
  PutLittleEndian(bytes, 8, static_cast<uint32_t>(headerLength), 2);
  PutLittleEndian(bytes, 10, static_cast<uint32_t>(RecordLengthOf(fields)), 2);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::size_t at = 32 * (i + 1);
    bytes.replace(at, fields[i].Name.size(), fields[i].Name);
    bytes[at + 11] = fields[i].Type;
    bytes[at + 16] = static_cast<char>(fields[i].Length);
    bytes[at + 17] = static_cast<char>(fields[i].Decimals);
  }
  bytes[headerLength - 1] = '\x0D';
  for (const DbfRecordSpec& record : records)
    bytes += RecordBytesOf(fields, record);
  return bytes + '\x1A';
}

// A dBASE II table of 24 December 1998: 16-byte descriptors from byte 8,
// the header 521 bytes long.
inline std::string DbaseIIBytes(const std::vector<DbfFieldSpec>& fields,
                                const std::vector<DbfRecordSpec>& records) {
  std::string bytes(521, '\0');
  bytes[0] = 0x02;
  PutLittleEndian(bytes, 1, static_cast<uint32_t>(records.size()), 2);
  bytes[3] = 12;
  bytes[4] = 24;
  bytes[5] = 98;
  PutLittleEndian(bytes, 6, static_cast<uint32_t>(RecordLengthOf(fields)), 2);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::size_t at = 8 + 16 * i;
    bytes.replace(at, fields[i].Name.size(), fields[i].Name);
    bytes[at + 11] = fields[i].Type;
    bytes[at + 12] = static_cast<char>(fields[i].Length);
    bytes[at + 15] = static_cast<char>(fields[i].Decimals);
  }
  bytes[8 + 16 * fields.size()] = '\x0D';
  for (const DbfRecordSpec& record : records)
    bytes += RecordBytesOf(fields, record);
  return bytes + '\x1A';
}

}  // namespace torvel::testing
