/*
 * Runs one file-picking session between two programs that talk through small files in the program
 * directory. RunFilePicker reads the task file, removes the SYSOP flag and fills a session; the
 * browser works on that session, and its directory and marks are then written back into the task
 * file. The flag is written after the task file, so whoever waits for it finds the finished
 * result. DOS errors while reading or writing these files are raised as run-time errors.
 */
#include "tools/filepick/file_picker.h"

#include <array>

#include "base/install_tree.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "platform/dos/text_file.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"
#include "tools/common/tool_port.h"
#include "tools/filepick/file_browser.h"

namespace torvel {

namespace {

constexpr std::size_t kTaskLinesKept = 5;
using TaskLines = std::array<std::string, kTaskLinesKept>;

// The drive of the unpacker: the second argument's first character; the
// node's drive when it names none.
char UnpackerDrive(const ProgramContext& context, const NodeSettings& node) {
  // "d:" gives 'D'. A missing argument becomes '\0', which fails the range test below and so falls
  // back to the node's drive.
  const std::string word = context.Argument(2);
  const char letter = word.empty() ? '\0' : UpperCaseChar(word[0]);
  if (letter >= 'A' && letter <= 'Z')
    return letter;
  return node.NodeDrive.empty() ? 'C' : node.NodeDrive[0];
}

TaskLines ReadTaskLines(const std::string& taskFile) {
  TaskLines lines;
  auto reader = TextReader::Open(taskFile);
  if (!reader)
    RaiseRunTimeError(reader.Error(), Cp437ToUtf8(taskFile));
  // A task file with fewer than five lines is accepted: the lines it lacks become empty, so later
  // code can index all five.
  for (std::string& line : lines)
    if (!reader->ReadLine(line))
      line.clear();
  return lines;
}

void WriteTaskFile(const FilePickSession& session, const TaskLines& task) {
  std::vector<std::string> lines = {task[0], task[1], task[2],
                                    session.ListDirectory, task[4]};
  for (std::string& picked : PickedFileLines(session))
    lines.push_back(std::move(picked));
  const std::string path = session.ProgramDir + "\\TVLT." + session.Port;
  if (int error = WriteTextFileAtomic(path, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path));
}

void WriteSysopFlag(const FilePickSession& session) {
  const std::string path = session.ProgramDir + "\\SYSOP." + session.Port;
  if (int error = WriteTextFileAtomic(path, {"Sysop laden..."});
      error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path));
}

// Runs the browser and hands its result over.  SYSOP.<port> is gone by
// now; every way out writes it again, so that the node comes back to the
// console and not to the online mailbox.
void BrowseAndHandOver(FilePickSession& session, const TaskLines& task) {
  try {
    // When the list could not be written, the task file stays as it was and just the flag is
    // restored.
    if (RunFileBrowser(session, task[3]) == BrowseEnd::kListFailed) {
      WriteSysopFlag(session);
      return;
    }
    WriteTaskFile(session, task);
  } catch (const RunTimeError&) {
    // Writing the task file lies inside the try block too, so its failure also restores the flag
    // before the same error goes on to the caller.
    WriteSysopFlag(session);
    throw;
  }
  WriteSysopFlag(session);
}

}  // namespace

std::vector<std::string> PickedFileLines(const FilePickSession& session) {
  std::vector<std::string> lines;
  lines.reserve(session.Lines.size());
  // Unmarked entries add an empty string instead of being skipped; otherwise the picks would move
  // up and name the wrong list lines.
  for (const TListEntry& entry : session.Lines)
    lines.push_back(entry.Marked && IsPickableFile(entry) ? NameColumns(entry)
                                                          : std::string());
  return lines;
}

int RunFilePicker(ProgramContext& context) {
  ChangeToProgramDir("\\TORVEL\\PROGRAMM");
  NodeSettings& node = context.Node;
  const std::string port = ToolPortFromArgument(context.Argument(1));
  LoadPortSettings(node, port);
  // Without a task there is nothing to pick: the run ends with code 0 and leaves the SYSOP flag
  // alone.
  if (!FileExists("TVLT." + port)) {
    ChangeToProgramDir(ProgramDirectoryOf(node));
    return 0;
  }
  // Read before the flag is deleted, so an unreadable task file raises its error while the flag
  // still stands.
  const TaskLines task = ReadTaskLines("TVLT." + port);
  DeleteFileIfExists("SYSOP." + port);

  FilePickSession session;
  session.Port = port;
  session.ProgramDir = ProgramDirectoryOf(node);
  session.UnpackerDrive = UnpackerDrive(context, node);
  BrowseAndHandOver(session, task);
  ChangeToProgramDir(session.ProgramDir);
  return 0;
}

}  // namespace torvel
