/*
 * Answers a DOS wildcard search with one pass over a host directory. The pattern is split into
 * directory and name, the directory is resolved to its host path, and matching entries are
 * gathered in a map under their DOS names before stat sorts out their type. The map merges host
 * names that share a DOS name and gives the result its order.
 */
#include "platform/dos/find_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <map>

#include "platform/dos/dos_internal.h"
#include "platform/dos/dos_name.h"
#include "platform/dos/dos_path.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

struct Candidate {
  std::string HostName;
  bool Canonical = false;
};

// The matching DOS names of a host directory with the host entry behind
// each; a canonical spelling wins over hand-placed ones.
std::map<std::string, Candidate> MatchingEntries(const std::string& hostDir,
                                                 std::string_view pattern) {
  std::map<std::string, Candidate> found;
  DIR* dir = opendir(hostDir.c_str());
  if (!dir)
    return found;
  while (dirent* item = readdir(dir)) {
    std::string hostName = item->d_name;
    std::string dosName = DosNameOfHostName(hostName);
    if (dosName.empty() || dos_internal::IsAtomicTempName(dosName))
      continue;
    if (!MatchesDosWildcard(pattern, dosName))
      continue;
    bool canonical = Cp437ToUtf8(dosName) == hostName;
    auto [place, inserted] =
        found.emplace(dosName, Candidate{hostName, canonical});
    if (inserted)
      continue;
    // Makes the choice independent of the order readdir gives: "A.PKT" beats "a.pkt" whichever
    // comes first, and of "b.Pkt" and "b.pkt" the smaller string, "b.Pkt", is kept.
    if (canonical ||
        (!place->second.Canonical && hostName < place->second.HostName))
      place->second = Candidate{hostName, canonical};
  }
  closedir(dir);
  return found;
}

}  // namespace

DosResult<std::vector<FoundFile>> FindFiles(std::string_view dosPattern,
                                            unsigned attributes) {
  using Result = DosResult<std::vector<FoundFile>>;
  std::string dirPart = DosDirectoryPart(dosPattern);
  std::string pattern = DosNamePart(dosPattern);
  // A pattern without a name part lists the whole directory.
  if (pattern.empty())
    pattern = "*.*";
  auto dir = ResolveDosPath(dirPart.empty() ? "." : dirPart);
  if (!dir)
    return Result::Failure(dir.Error());
  struct stat info {};
  if (!dir->Exists || stat(dir->Host.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return Result::Failure(kPathNotFound);
  std::vector<FoundFile> files;
  for (const auto& [dosName, candidate] : MatchingEntries(dir->Host, pattern)) {
    std::string host = dir->Host + "/" + candidate.HostName;
    // stat follows symbolic links, so a dangling link is skipped here, as is an entry deleted
    // since the scan.
    if (stat(host.c_str(), &info) != 0)
      continue;
    bool isDirectory = S_ISDIR(info.st_mode);
    if (isDirectory && !(attributes & kAttrDirectory))
      continue;
    // Pipes, sockets and devices are left out whatever attributes were asked for.
    if (!isDirectory && !S_ISREG(info.st_mode))
      continue;
    FoundFile file;
    file.Name = dosName;
    file.IsDirectory = isDirectory;
    file.Size = isDirectory ? 0 : info.st_size;
    // Only the owner's write bit counts: mode 0444 is read-only, 0644 is not.
    file.ReadOnly = (info.st_mode & S_IWUSR) == 0;
    file.Modified = dos_internal::ModificationTime(info);
    files.push_back(std::move(file));
  }
  return files;
}

// A failed search counts as no match, and with kAttrDirectory a directory alone is enough for
// true.
bool AnyFileMatches(std::string_view dosPattern, unsigned attributes) {
  auto files = FindFiles(dosPattern, attributes);
  return files && !files->empty();
}

}  // namespace torvel
