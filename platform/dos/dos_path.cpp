/*
 * Turns DOS path text into canonical components and then into a host path. Parsing works on the
 * text and on the drive table and current directories in Environment(), without looking at the
 * disk; FullDosPath stops there. Resolving then walks the components from the drive's host root
 * and asks the disk for each name. Errors come back as DOS error numbers in DosResult. The
 * splitting and joining helpers at the end work on text alone.
 */
#include "platform/dos/dos_path.h"

#include <sys/stat.h>

#include "platform/dos/dos_internal.h"
#include "platform/dos/host_names.h"
#include "platform/text/cp437.h"

namespace torvel {

using dos_internal::Environment;
using dos_internal::UpperDriveLetter;

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasDrivePrefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && UpperDriveLetter(path[0]) != 0;
}

// Applies the components of `rest` to `components`.
int ApplyComponents(std::string_view rest,
                    std::vector<std::string>& components) {
  while (!rest.empty()) {
    size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end]))
      ++end;
    std::string_view part = rest.substr(0, end);
    rest = end < rest.size() ? rest.substr(end + 1) : std::string_view();
    // Leading, doubled and trailing separators produce empty parts, which are skipped like ".".
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      if (components.empty())
        return kPathNotFound;
      components.pop_back();
      continue;
    }
    std::string name = CanonicalDosName(part);
    if (name.empty())
      return kPathNotFound;
    components.push_back(std::move(name));
  }
  return kDosOk;
}

// Strips trailing separators and nothing else; a path made of separators alone comes back empty.
std::string CanonicalPathText(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && IsSeparator(path[end - 1]))
    --end;
  return std::string(path.substr(0, end));
}

}  // namespace

std::string DosPath::ToString() const {
  std::string out{Drive, ':'};
  if (Components.empty())
    return out + "\\";
  for (const std::string& name : Components)
    out += "\\" + name;
  return out;
}

DosResult<DosPath> ParseDosPath(std::string_view dosPath) {
  if (dosPath.empty())
    return DosResult<DosPath>::Failure(kFileNotFound);
  auto& env = Environment();
  DosPath path;
  std::string_view rest = dosPath;
  if (HasDrivePrefix(dosPath)) {
    path.Drive = UpperDriveLetter(dosPath[0]);
    rest = dosPath.substr(2);
  } else {
    path.Drive = env.CurrentDrive;
  }
  if (path.Drive == 0 || !env.Roots.contains(path.Drive))
    return DosResult<DosPath>::Failure(kInvalidDrive);
  // A relative path starts from a copy of that drive's current directory, so ".." shortens the
  // copy and not the stored state. With D: in \DATEN, "D:..\Y" starts as [DATEN] and ends as [Y].
  if (rest.empty() || !IsSeparator(rest.front()))
    path.Components = env.Directories[path.Drive];
  if (int error = ApplyComponents(rest, path.Components); error != kDosOk)
    return DosResult<DosPath>::Failure(error);
  return path;
}

DosResult<ResolvedPath> ResolveParsedPath(const DosPath& path) {
  auto root = Environment().Roots.find(path.Drive);
  if (root == Environment().Roots.end())
    return DosResult<ResolvedPath>::Failure(kInvalidDrive);
  ResolvedPath out;
  out.Dos = path;
  // Device names count in the last position only. The return comes before the walk, so the
  // directories in front of NUL are not looked up.
  if (!path.Components.empty() && IsDosDeviceName(path.Components.back())) {
    // IsDosDeviceName has already matched, so three letters are enough to tell NUL.TXT from the
    // other devices.
    if (CanonicalDosName(path.Components.back()).substr(0, 3) != "NUL")
      return DosResult<ResolvedPath>::Failure(kPathNotFound);
    out.Host = "/dev/null";
    out.Exists = out.IsDevice = true;
    return out;
  }
  std::string host = root->second;
  for (size_t i = 0; i < path.Components.size(); ++i) {
    bool last = i + 1 == path.Components.size();
    std::string dir = host;
    auto entry = dos_internal::FindHostEntry(dir, path.Components[i]);
    // An entry found on disk keeps its own host spelling; a missing one gets the UTF-8 form of its
    // canonical name. A root of "/" is left out so that the path does not begin with two slashes.
    host = (dir == "/" ? "" : dir) + "/" +
           (entry ? *entry : Cp437ToUtf8(path.Components[i]));
    if (last) {
      // A missing last component is no error, because the caller may be about to create it.
      out.Exists = entry.has_value();
      break;
    }
    struct stat info {};
    if (!entry || stat(host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return DosResult<ResolvedPath>::Failure(kPathNotFound);
  }
  // For a drive root the loop never runs, so existence is tested here.
  if (path.Components.empty()) {
    struct stat info {};
    out.Exists = stat(host.c_str(), &info) == 0;
  }
  out.Host = host;
  return out;
}

DosResult<ResolvedPath> ResolveDosPath(std::string_view dosPath) {
  auto parsed = ParseDosPath(dosPath);
  if (!parsed)
    return DosResult<ResolvedPath>::Failure(parsed.Error());
  return ResolveParsedPath(*parsed);
}

std::string FullDosPath(std::string_view dosPath) {
  auto parsed = ParseDosPath(dosPath);
  return parsed ? parsed->ToString() : std::string();
}

std::string JoinPlainName(std::string_view dosDir, std::string_view name) {
  if (!IsPlainDosFileName(name))
    return {};
  std::string dir = CanonicalPathText(dosDir);
  // A directory of "\" was stripped to nothing; without this case it would look like an empty one
  // and the name would become relative.
  if (dir.empty() && !dosDir.empty())
    return "\\" + std::string(name);
  if (dir.empty() || (dir.size() == 2 && dir[1] == ':'))
    return dir + std::string(name);
  return dir + "\\" + std::string(name);
}

std::string DosDirectoryPart(std::string_view dosPath) {
  size_t last = dosPath.find_last_of("\\/");
  if (last == std::string_view::npos)
    return HasDrivePrefix(dosPath) ? std::string(dosPath.substr(0, 2)) : "";
  // The separator of a root stays, since "C:" without it means the current directory: "C:\X.TVL"
  // gives "C:\".
  if (last == 0 || (last == 2 && HasDrivePrefix(dosPath)))
    return std::string(dosPath.substr(0, last + 1));
  return std::string(dosPath.substr(0, last));
}

std::string DosNamePart(std::string_view dosPath) {
  size_t last = dosPath.find_last_of("\\/");
  if (last != std::string_view::npos)
    return std::string(dosPath.substr(last + 1));
  return HasDrivePrefix(dosPath) ? std::string(dosPath.substr(2))
                                 : std::string(dosPath);
}

}  // namespace torvel
