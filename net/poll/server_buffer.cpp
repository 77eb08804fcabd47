/*
 * Moves the waiting packets of NET into the server's PUFFER.LZH and deletes a packet only when its
 * name is found in the archive afterwards. Names are therefore made distinct before LHA runs. When
 * LHA is not found or its update fails, the packets stay in NET.
 */
#include "net/poll/server_buffer.h"

#include <cstdio>
#include <set>

#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/progress.h"
#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/poll/lzh_listing.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/find_files.h"
#include "platform/exec/dos_program.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

void Log(const std::string& text) {
  LogPollNote(text);
}

// An archive that cannot be read or listed gives an empty set, like one without entries. After the
// update that means no packet is deleted. Names are in capitals for the comparison.
std::set<std::string> NamesInArchive(const std::string& archive) {
  std::set<std::string> names;
  auto bytes = ReadWholeFile(archive);
  if (!bytes)
    return names;
  auto entries = ListLzhEntries(*bytes);
  if (entries)
    for (const LzhEntry& entry : *entries)
      names.insert(UpperCaseText(entry.Name));
  return names;
}

}  // namespace

void PackServerBuffer(const PollNode& poll) {
  const std::string net = poll.TreeDir("NET");
  const std::string archive = poll.TreeDir("SERVER") + "\\PUFFER.LZH";
  auto packets = FindFiles(net + "\\*.PKT");
  if (!packets || packets->empty())
    return;
  auto lha = FindExactDosProgram(poll.TreeDir("PACKER") + "\\LHA.EXE");
  if (!lha) {
    Log("\\TORVEL\\PACKER\\LHA.EXE not found; the packets stay in "
        "\\TORVEL\\NET");
    return;
  }
  std::set<std::string> held = NamesInArchive(archive);
  std::vector<std::string> names;
  for (const FoundFile& file : *packets) {
    std::string name = file.Name;
    // LHA's U command replaces an entry of the same name, so a new packet must not share a name
    // with one already held. The loop repeats because the fresh name may be held as well.
    while (held.contains(name)) {
      std::string fresh = FreeUniqueName(net, "PKT");
      if (fresh.empty() || RenameDosFile(net + "\\" + name, fresh) != kDosOk)
        break;
      name = ExtractFileName(fresh);
    }
    names.push_back(name);
  }
  int64_t before = GetDosFileInfo(archive).Size;
  ProcessResult result = RunDosProgram(*lha, {"U", archive, net + "\\*.PKT"});
  std::set<std::string> now = NamesInArchive(archive);
  // The exit code alone is not enough: an archive that did not grow, say 4000 bytes before and
  // after, also counts as not updated.
  if (!result.Ran() || result.ExitCode != 0 ||
      GetDosFileInfo(archive).Size <= before) {
    Log("LHA did not update " + archive + "; the packets stay in " + net);
    return;
  }
  ShowWaitBox("Sichere Server-Puffer nach \\TORVEL\\TVL\\SERVER.LZH");
  CopyFile(archive, poll.TreeDir("TVL") + "\\SERVER.LZH", false);
  // Goes by the names collected before LHA ran, so a packet that reached NET later is not deleted.
  for (const std::string& name : names)
    if (now.contains(name))
      DeleteDosFile(net + "\\" + name, DeleteMode::kEvenReadOnly);
}

}  // namespace torvel
