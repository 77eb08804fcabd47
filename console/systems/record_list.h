// A record file shown as the console's list window with insert, edit and
// delete; every change rewrites the file whole.  The file is read as far
// as it holds whole records, so a damaged one is shown, never stops the
// console, and stays as it is until the sysop changes something.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "base/whole_records.h"
#include "console/systems/list_window.h"
#include "platform/dos/record_file.h"
#include "platform/text/cp_literal.h"
#include "ui/message_box.h"
#include "ui/views.h"

namespace torvel {

// Writes a file whole (temp file, then rename); a failure is the run-time
// error.
void WriteRecordBytesOrRaise(const std::string& path, const std::string& bytes);

// A record file shown as a list with insert, edit and delete; every change
// rewrites the file whole.  `Edit` gets the records the edited one must
// differ from.
template <typename Record>
struct RecordListEditor {
  std::string Path;
  std::string Title;
  std::string Header;
  std::function<std::string(const Record&)> Line;
  std::function<Record(const std::vector<Record>&)> New;
  std::function<bool(Record&, const std::vector<Record>&)> Edit;
  std::function<std::string(const Record&)> DeleteQuestion;
};

template <typename Record>
std::vector<Record> AllBut(const std::vector<Record>& records,
                           std::size_t index) {
  std::vector<Record> others;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (i != index)
      others.push_back(records[i]);
  return others;
}

template <typename Record>
void EditRecordList(const RecordListEditor<Record>& list) {
  enum : int { kEdit = 1, kInsert = 2, kDelete = 3, kBack = 4 };
  while (true) {
    std::vector<Record> records = WholeRecordsIfPresent<Record>(list.Path);
    std::vector<std::string> lines;
    for (const Record& record : records)
      lines.push_back(list.Line(record));
    const ListWindowResult result =
        RunListWindow(list.Title, list.Header, lines,
                      {{"Bearbeiten", 3, kEdit},
                       {"Einfügen"_cp, 18, kInsert},
                       {"Löschen"_cp, 31, kDelete},
                       {"Zurück"_cp, 44, kBack}});
    if (result.Escaped || result.Button == kBack)
      return;
    const bool selected =
        result.Selected >= 0 &&
        static_cast<std::size_t>(result.Selected) < records.size();
    const auto index = static_cast<std::size_t>(result.Selected);
    if (result.Button == kInsert) {
      Record record = list.New(records);
      if (list.Edit(record, records)) {
        records.push_back(record);
        WriteRecordBytesOrRaise(list.Path, BytesOfRecords(records));
      }
    } else if (result.Button == kEdit && selected) {
      if (list.Edit(records[index], AllBut(records, index)))
        WriteRecordBytesOrRaise(list.Path, BytesOfRecords(records));
    } else if (result.Button == kDelete && selected &&
               MessageBox(list.DeleteQuestion(records[index]),
                          mfConfirmation | mfOKCancel) == cmOK) {
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(index));
      WriteRecordBytesOrRaise(list.Path, BytesOfRecords(records));
    }
  }
}

}  // namespace torvel
