// Feeds arbitrary bytes to the dBASE header parser, then reads every
// record behind the header field by field: a table from outside must never
// make the unit read or write beyond its record buffer.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/dbase_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace torvel;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string start = bytes.substr(0, kDbfHeaderReadLimit);
  TDbfFile table;
  if (DbfParseHeader(table, start) != 0) {
    if (table.State != kDbfClosed || !table.Fields.empty())
      std::abort();
    return 0;
  }
  if (table.RecordBuffer.size() != table.RecordLength)
    std::abort();
  std::size_t at = table.HeaderLength;
  for (int n = 0; n < 64 && at + table.RecordLength <= bytes.size(); ++n) {
    table.RecordBuffer = bytes.substr(at, table.RecordLength);
    at += table.RecordLength;
    for (const TDbfField& field : table.Fields) {
      // Of two fields of one name the last is read; a date gains two dots.
      const TDbfField* read = DbfFindField(table, field.Name.Get());
      std::string value = DbfGetField(table, field.Name.Get());
      if (read == nullptr || value.size() > read->Length + 2u)
        std::abort();
      DbfPutField(table, field.Name.Get(), value + "xyz");
      if (table.RecordBuffer.size() != table.RecordLength)
        std::abort();
    }
  }
  return 0;
}
