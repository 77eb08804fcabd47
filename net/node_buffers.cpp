/*
 * Runs the outside programs around a distribution and judges their work by what they leave behind.
 * PackNodeBuffers hands each collection to PackCollection, which renames it under lock, lets LHA
 * archive it and then deletes it or returns it through PutBack. LHA gets bare file names, so the
 * current directory must be NET during the packing. The other two functions stand alone and do
 * nothing when their program is not found.
 */
#include "net/node_buffers.h"

#include <cstdio>

#include "base/install_tree.h"
#include "base/local_lines.h"
#include "base/local_screen.h"
#include "mail/packet_publish.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_lock.h"
#include "platform/dos/find_files.h"
#include "platform/exec/dos_program.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "platform/screen/screen.h"
#include "platform/text/cp437.h"
#include "platform/text/cp_literal.h"

namespace torvel {

namespace {

// Texts are held in code page 437 and are converted for stderr.
void Log(const std::string& text) {
  std::fprintf(stderr, "TVL_TOSS: %s\n", Cp437ToUtf8(text).c_str());
}

// Puts a collection taken out for the archiver back; when a new one was
// begun meanwhile, the old messages go behind the new ones, as a
// collection only grows.
void PutBack(const std::string& taken, const std::string& collection) {
  if (RenameDosFile(taken, collection) == kDosOk)
    return;
  auto bytes = ReadWholeFile(taken);
  // The taken file goes only after its bytes were appended; if reading or appending fails, it
  // stays on the disk.
  if (bytes && AppendToCollection(collection, *bytes) == kDosOk)
    DeleteDosFile(taken, DeleteMode::kEvenReadOnly);
}

void PackCollection(const FoundProgram& lha, const std::string& netDir,
                    const std::string& name) {
  std::string collection = netDir + "\\" + name;
  std::string node = ExtractBaseName(name);
  // A collection that cannot be locked is left for a later run.
  auto lock = FileLock::Acquire(collection, LockMode::kMustExist);
  if (!lock)
    return;
  // The new name lies in the same directory, so LHA can be given the name alone, and mail arriving
  // meanwhile does not change the file being packed.
  std::string taken = FreeUniqueName(netDir, "PKT");
  if (taken.empty() || RenameDosFile(collection, taken) != kDosOk)
    return;
  // The appenders that waited find the name free and begin a new file.
  FileLock released = std::move(*lock);
  std::string archive = netDir + "\\" + node + ".LZH";
  int64_t before = GetDosFileInfo(archive).Size;
  ProcessResult result =
      RunDosProgram(lha, {"A", node, std::string(DosNamePart(taken))});
  DosFileInfo after = GetDosFileInfo(archive);
  // Exit code 0 is not enough, the archive must have grown too: from 5000 to 5600 bytes counts as
  // packed, still 5000 sends the mail back.
  if (result.Ran() && result.ExitCode == 0 && after.Exists &&
      after.Size > before) {
    DeleteDosFile(taken, DeleteMode::kEvenReadOnly);
    return;
  }
  Log("LHA did not take " + name + "; it stays for the next packing");
  PutBack(taken, collection);
}

}  // namespace

void PackNodeBuffers(const NetSettings& settings) {
  if (AnyFileMatches(settings.ProgramFile("POLLI.*"))) {
    GetScreen().TextMode(kTextModeCo80);
    WriteLocalLine(
        "Daten werden später abgepackt, da zur Zeit ein Poll durchgeführt "
        "wird."_cp);
    SleepMilliseconds(4000);
    return;
  }
  std::string netDir = settings.TreeDir("NET");
  auto collections = FindFiles(netDir + "\\*.BST");
  if (!collections || collections->empty())
    return;
  auto lha = FindExactDosProgram(settings.TreeDir("PACKER") + "\\LHA.EXE");
  if (!lha) {
    Log("\\TORVEL\\PACKER\\LHA.EXE not found; the collections stay in "
        "\\TORVEL\\NET");
    return;
  }
  // Kept so that the caller's directory can be restored after the loop.
  std::string before = GetCurrentDirectory();
  if (!ChangeDirectory(netDir))
    return;
  WriteLocalLine("Pakete Daten für POINTS & NODES:"_cp);
  // 0xCD is the double horizontal line of code page 437; 32 of them underline the 32 characters of
  // the heading.
  WriteLocalLine(std::string(32, '\xCD'));
  for (const FoundFile& file : *collections)
    PackCollection(*lha, netDir, file.Name);
  ChangeDirectory(before);
}

void ResetSerialPortAfterRun(const NetSettings& settings) {
  auto uart = FindDosProgram("UART.COM");
  if (!uart)
    return;
  auto test = ResolveDosPath("TEST.");
  std::optional<OutputRedirection> output;
  // If TEST. does not resolve, UART.COM still runs, without redirection.
  if (test)
    output = OutputRedirection{test->Host, false};
  RunDosProgram(*uart, {std::to_string(settings.Node.ComNumber)}, output);
}

bool HandOverToZcon(const NetSettings& settings) {
  // Only port 001 hands over; on other ports the result is false even when mail is waiting.
  if (settings.Port() != "001" ||
      !AnyFileMatches(settings.TreeDir("ZCON\\GET") + "\\*.*"))
    return false;
  auto zcon = FindDosProgram("TVL_ZCON");
  if (!zcon) {
    // Without the ZCONNECT distributor the net mail would wait for ever.
    Log("TVL_ZCON not found; \\TORVEL\\ZCON\\GET is left as it is");
    return false;
  }
  // The outcome of the run is not looked at: true means that there was mail and the program was
  // found.
  RunDosProgram(*zcon, {settings.Port(), "VERTEIL"});
  return true;
}

}  // namespace torvel
