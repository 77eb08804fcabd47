// The command interpreter of the system (what COMSPEC names): runs "/C"
// lines and batch files of exactly the commands the programs write -
// '@', ECHO, REM, CD, drive changes, labels and GOTO, IF ERRORLEVEL,
// IF EXIST, CALL, LH/LOADHIGH, SET, DEL, '>' redirection, %0-%9 - and
// program lines.  Programs run as argv words, never through a shell.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exec/batch_line.h"
#include "platform/exec/dos_program.h"
#include "platform/exec/process.h"

namespace torvel {

// What the interpreter needs of DOS: drives, directories, files, programs
// and the environment.  DosBatchServices is the real one.
class BatchServices {
 public:
  virtual ~BatchServices() = default;
  // "C:\TORVEL\PROGRAMM": the current directory of a drive (0: the current
  // drive), with its letter.
  virtual std::string CurrentDirectory(char drive) = 0;
  virtual bool ChangeDrive(char drive) = 0;
  virtual bool ChangeDirectory(const std::string& dosPath) = 0;
  // Whether a file matches the DOS name, which may hold * and ?.
  virtual bool FileExists(const std::string& dosPattern) = 0;
  // Deletes the matching files; how many.
  virtual int DeleteFiles(const std::string& dosPattern) = 0;
  // The lines of a batch file (CP437, without line ends); empty when it
  // cannot be read.
  virtual std::optional<std::vector<std::string>> ReadBatchFile(
      const FoundProgram& batch) = 0;
  // .COM, .EXE, .BAT or the bare name, in the current directory, then
  // along the DOS search path.
  virtual std::optional<FoundProgram> FindProgram(const std::string& name) = 0;
  // The host file that "> name" writes ("NUL" included); empty when the
  // name leads nowhere.
  virtual std::optional<std::filesystem::path> OutputFile(
      const std::string& dosName) = 0;
  // Runs a program and takes over the drive and directories it left.
  virtual ProcessResult RunProgram(
      const FoundProgram& program, const std::vector<std::string>& arguments,
      const std::optional<OutputRedirection>& output) = 0;

  virtual std::optional<std::string> GetVariable(const std::string& name) = 0;
  virtual void SetVariable(const std::string& name,
                           const std::optional<std::string>& value) = 0;
  virtual std::vector<std::string> Variables() = 0;  // "NAME=value"
};

// The services on the DOS layer of this process and the host environment.
class DosBatchServices : public BatchServices {
 public:
  std::string CurrentDirectory(char drive) override;
  bool ChangeDrive(char drive) override;
  bool ChangeDirectory(const std::string& dosPath) override;
  bool FileExists(const std::string& dosPattern) override;
  int DeleteFiles(const std::string& dosPattern) override;
  std::optional<std::vector<std::string>> ReadBatchFile(
      const FoundProgram& batch) override;
  std::optional<FoundProgram> FindProgram(const std::string& name) override;
  std::optional<std::filesystem::path> OutputFile(
      const std::string& dosName) override;
  ProcessResult RunProgram(
      const FoundProgram& program, const std::vector<std::string>& arguments,
      const std::optional<OutputRedirection>& output) override;
  std::optional<std::string> GetVariable(const std::string& name) override;
  void SetVariable(const std::string& name,
                   const std::optional<std::string>& value) override;
  std::vector<std::string> Variables() override;
};

class BatchInterpreter {
 public:
  // `console` receives every line the interpreter shows (CP437, without
  // line end).
  BatchInterpreter(BatchServices& services,
                   std::function<void(std::string_view)> console);

  // COMMAND /C <line>.
  void RunCommandLine(std::string_view line);
  // COMMAND <file>.BAT [arguments]; false when the file is not found.
  bool RunBatchFile(const std::string& name,
                    const std::vector<std::string>& arguments);
  // The exit code of the last program that ran, 0 before any.
  int ErrorLevel() const { return errorLevel_; }

 private:
  struct Frame {
    std::vector<std::string> Lines;
    std::vector<std::string> Parameters;  // %0 .. %9
    std::size_t Next = 0;
  };

  void RunFrames();
  void RunBatchLine(std::string_view line);
  void Execute(std::string_view text,
               const std::optional<LineRedirection>& output);
  void RunOwnCommand(const CommandWords& words,
                     const std::optional<LineRedirection>& output);
  void RunEcho(const std::string& rest,
               const std::optional<LineRedirection>& output);
  void RunChangeDirectory(const std::string& rest,
                          const std::optional<LineRedirection>& output);
  void RunGoto(const std::string& rest);
  void RunIf(const std::string& rest,
             const std::optional<LineRedirection>& output);
  void RunSet(const std::string& rest,
              const std::optional<LineRedirection>& output);
  void RunDelete(const std::string& rest);
  void RunProgramLine(std::string_view text,
                      const std::optional<LineRedirection>& output, bool call);
  bool StartBatch(const FoundProgram& batch,
                  const std::vector<std::string>& parameters, bool call);
  std::optional<OutputRedirection> HostRedirection(
      const std::optional<LineRedirection>& output);
  void Show(std::string_view text,
            const std::optional<LineRedirection>& output = std::nullopt);

  BatchServices& services_;
  std::function<void(std::string_view)> console_;
  std::vector<Frame> frames_;
  bool echo_ = true;
  int errorLevel_ = 0;
};

}  // namespace torvel
