/*
 * Finds the host entry behind a DOS name, first by its canonical spelling and then through a
 * cached list of the other spellings in that directory. A cached list holds as long as the
 * directory's identity and times equal the stamp stored with it. OwnDirectoryChange is put around
 * a change the program makes itself: it checks the list beforehand and moves the stamp on
 * afterwards, which saves a rescan. All of this shares one static cache.
 */
#include "platform/dos/host_names.h"

#include <dirent.h>

#include <map>
#include <unordered_map>

#include "platform/dos/dos_name.h"
#include "platform/text/cp437.h"

namespace torvel::dos_internal {

namespace {

struct CachedDirectory {
  struct stat Stamp {};
  // DOS name -> host name, only for entries whose host name is not the
  // canonical one.
  std::map<std::string, std::string> HandPlaced;
};

struct DirectoryCache {
  std::unordered_map<std::string, CachedDirectory> Directories;
  // Counts on when the cache is emptied, so compare two readings rather than expect a fixed
  // number.
  size_t Scans = 0;
};

DirectoryCache& Cache() {
  static DirectoryCache cache;
  return cache;
}

// Adding, removing or renaming an entry changes the directory's times; device and inode notice
// another directory put under the same path.
bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
         a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

bool ScanDirectory(const std::string& hostDir, CachedDirectory& entry) {
  DIR* dir = opendir(hostDir.c_str());
  if (!dir)
    return false;
  ++Cache().Scans;
  entry.HandPlaced.clear();
  while (dirent* item = readdir(dir)) {
    std::string hostName = item->d_name;
    std::string dosName = DosNameOfHostName(hostName);
    // Canonical names are left out because FindHostEntry finds them with a single lstat.
    if (dosName.empty() || Cp437ToUtf8(dosName) == hostName)
      continue;
    auto [place, inserted] = entry.HandPlaced.emplace(dosName, hostName);
    // Two hand-placed names for one DOS name: the same one every time.
    if (!inserted && hostName < place->second)
      place->second = hostName;
  }
  closedir(dir);
  return true;
}

// The cache entry of a directory, rescanned when the directory changed.
const CachedDirectory* CurrentEntry(const std::string& hostDir) {
  struct stat now {};
  if (stat(hostDir.c_str(), &now) != 0)
    return nullptr;
  CachedDirectory& entry = Cache().Directories[hostDir];
  // A new entry has a zeroed stamp, which does not match a real directory, so the first look
  // scans.
  if (SameStamp(entry.Stamp, now))
    return &entry;
  if (!ScanDirectory(hostDir, entry)) {
    // Drops the entry just made, so that a directory that cannot be read leaves nothing behind.
    Cache().Directories.erase(hostDir);
    return nullptr;
  }
  // This stamp was read before the scan. If the directory changes meanwhile, its newer times cause
  // another scan at the next look; a stamp read afterwards could hide the change.
  entry.Stamp = now;
  return &entry;
}

bool EntryExists(const std::string& hostPath) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link still counts as an entry.
  return lstat(hostPath.c_str(), &info) == 0;
}

}  // namespace

std::optional<std::string> FindHostEntry(const std::string& hostDir,
                                         const std::string& dosName) {
  std::string canonical = Cp437ToUtf8(dosName);
  if (EntryExists(hostDir + "/" + canonical))
    return canonical;
  const CachedDirectory* entry = CurrentEntry(hostDir);
  if (!entry)
    return std::nullopt;
  auto found = entry->HandPlaced.find(dosName);
  if (found == entry->HandPlaced.end())
    return std::nullopt;
  return found->second;
}

// Must be constructed before the change is made, since it compares the cached stamp with the
// directory as it stands now. A list that is already out of date is dropped at once.
OwnDirectoryChange::OwnDirectoryChange(std::string hostDir)
    : hostDir_(std::move(hostDir)) {
  auto found = Cache().Directories.find(hostDir_);
  if (found == Cache().Directories.end())
    return;
  cached_ = stat(hostDir_.c_str(), &before_) == 0 &&
            SameStamp(found->second.Stamp, before_);
  if (!cached_)
    Cache().Directories.erase(found);
}

void OwnDirectoryChange::Removed(const std::string& hostName) {
  if (!cached_)
    return;
  auto& handPlaced = Cache().Directories[hostDir_].HandPlaced;
  // The map is keyed by DOS name, so the host name has to be searched for. If "b.Pkt" and "b.pkt"
  // both exist, only "b.Pkt" is listed; once it is removed the list knows nothing of the other, so
  // it must be given up.
  for (auto it = handPlaced.begin(); it != handPlaced.end(); ++it) {
    if (it->second == hostName) {
      // Another hand-placed spelling of the same DOS name may remain.
      cached_ = false;
      break;
    }
  }
}

OwnDirectoryChange::~OwnDirectoryChange() {
  if (!cached_) {
    Cache().Directories.erase(hostDir_);
    return;
  }
  struct stat after {};
  if (stat(hostDir_.c_str(), &after) != 0) {
    Cache().Directories.erase(hostDir_);
    return;
  }
  // Takes over the times that the program's own change left, so CurrentEntry goes on using the
  // list.
  Cache().Directories[hostDir_].Stamp = after;
}

size_t DirectoryScanCount() {
  return Cache().Scans;
}

void ForgetDirectoryCache() {
  Cache().Directories.clear();
}

// "/a/b" gives "/a", "/a" gives "/", and a name without a slash gives ".".
std::string HostParent(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return hostPath.substr(0, slash);
}

std::string HostLeaf(const std::string& hostPath) {
  size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

}  // namespace torvel::dos_internal
