// Programs the DOS way: found by name as the command interpreter finds
// them, and run so that the drive and directories a program leaves behind
// become ours, as DOS keeps one current directory for a program and the
// children it starts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exec/process.h"

namespace torvel {

// A program, found the DOS way.
struct FoundProgram {
  std::string DosName;  // the full DOS path, as %0 shows it
  std::filesystem::path HostPath;
  bool IsBatchFile = false;
};

// Whether a file name from outside (a caller, a packet, an archive) may
// stand as one word of a command line: every component a plain DOS name
// (IsPlainDosFileName), a drive letter in front at most.  A name with ';',
// '$', a blank, '>' or ".." never gets into a line, where it would split
// into more words, redirect the output or leave its directory.
bool IsPlainCommandFileName(std::string_view dosPath);

// Appends " " + name to a command line under construction; false, and
// the line unchanged, when the name is not plain.
bool AppendFileNameWord(std::string& commandLine, std::string_view dosPath);

// A name without extension tries .COM, .EXE, .BAT and then the bare name
// (our programs and the stand-ins for outside ones may carry none); a name
// with an extension is taken as it stands.  A name with a drive or a
// directory is looked for there only; a plain name in the current
// directory and then in the directories of the DOS search path (PATH
// entries separated by ';' that are DOS paths; a host PATH is no such
// list and is passed over).
std::optional<FoundProgram> FindDosProgram(std::string_view name);

// DOS EXEC: exactly the named file, no search and no extension added.
std::optional<FoundProgram> FindExactDosProgram(std::string_view name);

// Runs a host program with the DOS state handed over through the file
// that TORVEL_DOSSTATE names, and takes back what the child left.
ProcessResult RunDosProgram(
    const FoundProgram& program, const std::vector<std::string>& arguments,
    const std::optional<OutputRedirection>& output = std::nullopt);

// The command interpreter COMSPEC names (a host path, or a DOS path); when
// it is unset, the COMMAND program beside the running one.
std::optional<FoundProgram> FindCommandInterpreter();

// COMSPEC /C <line>; kDosFileNotFound when there is no interpreter.
ProcessResult RunCommandInterpreter(std::string_view commandLine);

}  // namespace torvel
