#include "mail/packet_publish.h"

#include "base/install_tree.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_lock.h"

namespace torvel {

namespace {

constexpr int kNameAttempts = 1000;

// Gives the finished temp file its final name; a name taken meanwhile is
// never replaced.
DosResult<std::string> RenameToUniqueName(const std::string& tempPath,
                                          std::string_view dosDir,
                                          std::string_view extension) {
  int error = kFileAccessDenied;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string name =
        TrimRight(MakeUniqueFileName()) + "." + std::string(extension);
    std::string target = JoinPlainName(dosDir, name);
    if (target.empty())
      return DosResult<std::string>::Failure(kPathNotFound);
    error = RenameDosFile(tempPath, target);
    if (error == kDosOk)
      return FullDosPath(target);
    if (error != kFileAccessDenied)
      break;
  }
  return DosResult<std::string>::Failure(error);
}

}  // namespace

DosResult<std::string> PublishPacket(std::string_view dosDir,
                                     std::string_view bytes,
                                     std::string_view extension) {
  auto temp = CreateUniqueFile(dosDir, "TMP");
  if (!temp)
    return DosResult<std::string>::Failure(temp.Error());
  try {
    temp->File.Write(bytes);
    temp->File.Sync();
    temp->File.Close();
  } catch (const RunTimeError& error) {
    DeleteDosFile(temp->DosPath, DeleteMode::kEvenReadOnly);
    return DosResult<std::string>::Failure(error.Code());
  }
  auto published = RenameToUniqueName(temp->DosPath, dosDir, extension);
  if (!published)
    DeleteDosFile(temp->DosPath, DeleteMode::kEvenReadOnly);
  return published;
}

int AppendToCollection(std::string_view dosPath, std::string_view bytes) {
  auto lock = FileLock::Acquire(dosPath, LockMode::kCreateWhenMissing);
  if (!lock)
    return lock.Error();
  auto file = DosFile::Open(dosPath, OpenMode::kAppend);
  if (!file)
    return file.Error();
  try {
    file->Write(bytes);
    file->Sync();
    file->Close();
  } catch (const RunTimeError& error) {
    return error.Code();
  }
  return kDosOk;
}

}  // namespace torvel
