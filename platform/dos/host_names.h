// Internal to platform/dos: finding the host entry of a canonical DOS
// name in a host directory.
//
// The canonical host name is tried first with one lstat: that is the hot
// path (the distributor creates a file per message). Only when it is
// missing is the directory's list of hand-placed names consulted, names
// whose host spelling is not the canonical one ("tvlmail.tvl", a long
// name). That list is built by one directory scan and kept while the
// directory's change stamp (inode, mtime, ctime) stays the same. Changes
// made through this layer move the stamp on in the cache when nobody else
// changed the directory in between, so creating many files in one
// directory costs no rescans and stays linear.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

namespace torvel::dos_internal {

// The host name of the entry for `dosName` in `hostDir`; empty when there
// is none.
std::optional<std::string> FindHostEntry(const std::string& hostDir,
                                         const std::string& dosName);

// Wrap every change this layer makes inside a host directory (create,
// delete, rename, mkdir) in one of these, so the cache keeps up.
class OwnDirectoryChange {
 public:
  explicit OwnDirectoryChange(std::string hostDir);
  ~OwnDirectoryChange();
  OwnDirectoryChange(const OwnDirectoryChange&) = delete;
  OwnDirectoryChange& operator=(const OwnDirectoryChange&) = delete;

  // The entry `hostName` is gone from the directory.
  void Removed(const std::string& hostName);

 private:
  std::string hostDir_;
  bool cached_ = false;
  struct stat before_ {};
};

// How many directory scans the cache made so far (for tests).
size_t DirectoryScanCount();
// Forgets every cached directory.
void ForgetDirectoryCache();

// The host directory of a host path and the last name in it.
std::string HostParent(const std::string& hostPath);
std::string HostLeaf(const std::string& hostPath);

}  // namespace torvel::dos_internal
