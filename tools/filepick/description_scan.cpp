#include "tools/filepick/description_scan.h"

#include <sys/stat.h>

#include <array>

#include "base/install_tree.h"
#include "base/launch.h"
#include "base/text_routines.h"
#include "mail/file_description.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/text_file.h"
#include "platform/exec/dos_program.h"
#include "platform/screen/screen.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

constexpr const char* kDescription = "FILE_ID.DIZ";
constexpr const char* kColouredDescription = "FILE_ID.CLR";
constexpr const char* kRequestList = "REQUEST.TVL";

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool IsArchiveName(std::string_view name) {
  return Contains(name, ".ARJ") || Contains(name, ".RAR") ||
         Contains(name, ".LZH") || Contains(name, ".ZIP");
}

std::string InProgramDir(const FilePickSession& session,
                         std::string_view name) {
  return session.ProgramDir + "\\" + std::string(name);
}

// What the unpacker left is taken only as the plain file it should be: an
// archive member that is a link would make the description of any file
// of the machine.
bool IsPlainMember(const std::string& dosPath) {
  auto path = ResolveDosPath(dosPath);
  if (!path || !path->Exists)
    return false;
  struct stat info {};
  return lstat(path->Host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void DropMembersAndOldFiles(const FilePickSession& session, std::size_t n) {
  DeleteFileIfExists(RequestFilePath(session.ProgramDir, n));
  DeleteFileIfExists(DescriptionFilePath(session.ProgramDir, n));
  for (const char* member : {kRequestList, kDescription, kColouredDescription})
    DeleteFileIfExists(InProgramDir(session, member));
}

// GUS.EXE <archive> <member> >G:\TORVEL\PROGRAMM\TEMP.TVL /N, once for
// each member, in the program directory where it leaves the member.  A
// missing unpacker gives no description, as a failing one; an archive
// name that is no plain DOS path never gets into the command line.
void RunUnpacker(const FilePickSession& session, std::string_view archive) {
  const std::string drive(1, session.UnpackerDrive);
  const std::string unpacker = drive + ":\\TORVEL\\PACKER\\GUS.EXE";
  if (!FindExactDosProgram(unpacker))
    return;
  for (const char* member :
       {kDescription, kColouredDescription, kRequestList}) {
    std::string command = unpacker;
    if (!AppendFileNameWord(command, archive))
      return;
    command += std::string(" ") + member + " >" + drive +
               ":\\TORVEL\\PROGRAMM\\TEMP.TVL /N";
    RunShellCommand(command);
  }
}

void WriteDescription(const FilePickSession& session,
                      const std::vector<std::string>& lines) {
  const std::string target = InProgramDir(session, kDescription);
  if (int error = WriteTextFileAtomic(target, lines); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(target));
}

void Rename(const std::string& from, const std::string& to) {
  if (int error = RenameDosFile(from, to); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(from) + " -> " + Cp437ToUtf8(to));
}

// A member that is no plain file is removed and counts as not there.
bool TakeMember(const std::string& dosPath) {
  if (IsPlainMember(dosPath))
    return true;
  DeleteDosFile(dosPath, DeleteMode::kEvenReadOnly);
  return false;
}

void DescribeByRules(const FilePickSession& session, const std::string& path,
                     const std::string& name) {
  if (Contains(name, ".RUL"))
    WriteDescription(session, {name + ": fidokompatibles Netz",
                               "RULES/REGELN für dieses Brett"_cp});
  if (Contains(name, ".MOD"))
    WriteDescription(session, {name + ":", ReadModuleTitle(path + name)});
}

void TakeSideDescription(const FilePickSession& session,
                         const std::string& path, const std::string& name) {
  const std::string side = path + ExtractBaseName(name) + ".TVL";
  if (!FileExists(side))
    return;
  auto lines = ReadTextLines(side);
  if (!lines)
    RaiseRunTimeError(lines.Error(), Cp437ToUtf8(side));
  WriteDescription(session, *lines);
}

void ShowScanHeader(const FilePickSession& session) {
  Screen& screen = GetScreen();
  screen.TextMode(kTextModeCo80);
  screen.TextColor(15);
  screen.TextBackground(4);
  screen.Write(" TORVEL  ");
  screen.TextColor(0);
  screen.TextBackground(7);
  screen.Write(" Dateiauswahl: Beschreibungen werden gesucht. Bitte warten...");
  screen.TextColor(14);
  screen.TextBackground(0);
  screen.Write("\r\n\r\n");
  screen.TextColor(10);
  screen.Write("Port " + session.Port + ": ");
  screen.TextColor(7);
  screen.Write("Scanne Dateien nach FILE_ID.DIZ & FILE_ID.CLR ... (Verz: " +
               session.ListDirectory + ")\r\n\r\n");
}

void ShowScanResult(bool found) {
  Screen& screen = GetScreen();
  if (found) {
    screen.TextColor(2);
    screen.Write("Beschreibung gefunden !!\r\n");
    screen.TextColor(7);
  } else {
    screen.Write("Beschreibung nicht gefunden !!\r\n");
  }
}

}  // namespace

bool DescribeFile(const FilePickSession& session, std::string_view listDir,
                  std::string_view fileName, std::size_t n) {
  ChangeDirectory(session.ProgramDir);
  DropMembersAndOldFiles(session, n);
  const std::string path = ListPathPrefix(listDir);
  const std::string name = UpperCaseText(fileName);
  if (IsArchiveName(name))
    RunUnpacker(session, path + name);
  DescribeByRules(session, path, name);

  const std::string description = InProgramDir(session, kDescription);
  const std::string coloured = InProgramDir(session, kColouredDescription);
  // The coloured description wins over the plain one.
  if (TakeMember(coloured)) {
    DeleteFileIfExists(description);
    Rename(coloured, description);
  }
  const std::string request = InProgramDir(session, kRequestList);
  if (TakeMember(request))
    Rename(request, RequestFilePath(session.ProgramDir, n));
  // A description written beside the file wins over everything.
  TakeSideDescription(session, path, name);

  const std::string target = DescriptionFilePath(session.ProgramDir, n);
  const bool found = TakeMember(description);
  if (found)
    Rename(description, target);
  else if (int error = WriteFileAtomic(target, ""); error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(target));
  ChangeDirectory(listDir);
  return found;
}

void ScanDescriptions(const FilePickSession& session) {
  ShowScanHeader(session);
  Screen& screen = GetScreen();
  for (std::size_t n = 1; n <= session.Lines.size(); ++n) {
    const TListEntry& entry = session.Lines[n - 1];
    if (entry.Kind != ListKind::kFile)
      continue;
    screen.Write("Durchsuche Datei: " + PadRight(entry.Name, 12) + "  ");
    ShowScanResult(DescribeFile(session, session.ListDirectory, entry.Name, n));
  }
}

}  // namespace torvel
