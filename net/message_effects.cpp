// The effects of the message in hand, each noted in the journal before it
// is made, and made only once however often the message is handled.
#include <algorithm>

#include "base/text_routines.h"
#include "mail/packet_publish.h"
#include "net/distributor.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp437.h"

namespace torvel {

namespace {

constexpr int kPublishAttempts = 100;

// The last note of an output: a name found taken was followed by another.
const JournalAction* FindAction(const std::vector<JournalAction>& actions,
                                char kind, int number) {
  for (auto action = actions.rbegin(); action != actions.rend(); ++action)
    if (action->Kind == kind && action->Number == number)
      return &*action;
  return nullptr;
}

bool IndexNamesBody(const std::string& indexPath, const std::string& bodyPath,
                    const std::string& messageId) {
  std::string body = DosNamePart(bodyPath);
  for (const TMailIndexRecord& record : ReadMailIndex(indexPath))
    if (record.FileName == body && record.MessageId == messageId)
      return true;
  return false;
}

}  // namespace

void Distributor::StartMessageEffects(std::vector<JournalAction> replay) {
  replay_ = std::move(replay);
  outputNumber_ = 0;
  copyNumber_ = 0;
}

Distributor::StoredBody Distributor::StoreBody(const std::string& dir,
                                               const std::string& indexPath,
                                               std::string_view bytes) {
  // A body a killed run wrote: either its index record is there (the
  // message was stored) or it is an orphan nobody names, and goes.
  for (const JournalAction& action : replay_) {
    if (action.Kind != 'B')
      continue;
    if (IndexNamesBody(action.Index, action.Path,
                       message_.MessageId.substr(0, 80)))
      return {DosNamePart(action.Path), true};
    DeleteDosFile(action.Path, DeleteMode::kEvenReadOnly);
  }
  int32_t number = numbers_->Reserve();
  auto name =
      StoreMessageBody(dir, number, "", bytes, [&](const std::string& path) {
        if (journal_)
          journal_->Note({'B', 0, 0, indexPath, path});
      });
  if (!name)
    RaiseRunTimeError(name.Error(), Cp437ToUtf8(dir) + ": body not written");
  numbers_->Used(number);
  return {*name, false};
}

void Distributor::AppendIndex(const std::string& indexPath,
                              const TMailIndexRecord& record,
                              bool alreadyIndexed) {
  if (alreadyIndexed)
    return;
  int error = AppendMailIndexRecord(indexPath, record);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(indexPath) + ": cannot append");
  lookups_->IdAppended(indexPath, record.MessageId.Get());
}

std::string Distributor::PublishOutput(
    std::string_view bytes, const std::function<std::string()>& choosePath) {
  int number = ++outputNumber_;
  if (const JournalAction* noted = FindAction(replay_, 'O', number)) {
    if (GetDosFileInfo(noted->Path).Exists)
      return noted->Path;
    if (PublishFileAs(noted->Path, bytes) == kDosOk)
      return noted->Path;
  }
  for (int attempt = 0; attempt < kPublishAttempts; ++attempt) {
    std::string path = choosePath();
    if (path.empty())
      RaiseRunTimeError(kPathNotFound, "no free name for an output");
    if (journal_)
      journal_->Note({'O', number, 0, "", path});
    int error = PublishFileAs(path, bytes);
    if (error == kDosOk)
      return path;
    // Taken between the choice and the rename: another name.
    if (error != kFileAccessDenied)
      RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
  }
  RaiseRunTimeError(kFileAccessDenied, "no free name for an output");
}

std::string Distributor::PublishPacketOutput(const std::string& dir,
                                             std::string_view bytes,
                                             std::string_view extension) {
  return PublishOutput(bytes, [&] { return FreeUniqueName(dir, extension); });
}

void Distributor::CopyToCollection(const std::string& path,
                                   std::string_view bytes) {
  int number = ++copyNumber_;
  auto open = collections_.find(path);
  if (open == collections_.end()) {
    auto locked = LockedCollection::Lock(path);
    if (!locked)
      RaiseRunTimeError(locked.Error(), Cp437ToUtf8(path));
    open = collections_.emplace(path, std::move(*locked)).first;
  }
  LockedCollection* collection = &open->second;
  std::string_view rest = bytes;
  const JournalAction* noted = FindAction(replay_, 'C', number);
  bool resumed = false;
  if (noted && noted->Path == path && collection->Size() >= noted->SizeBefore) {
    // What a killed run appended already: the copy whole, or a first part
    // of it at the end, which is completed rather than followed by a
    // second copy.
    std::string there = collection->ReadFrom(noted->SizeBefore, bytes.size());
    if (there == bytes)
      return;
    if (noted->SizeBefore + static_cast<int64_t>(there.size()) ==
            collection->Size() &&
        bytes.substr(0, there.size()) == there) {
      rest = bytes.substr(there.size());
      resumed = true;
    }
  }
  if (!resumed && journal_)
    journal_->Note({'C', number, collection->Size(), "", path});
  if (rest.empty())
    return;
  int error = collection->Append(rest);
  if (error != kDosOk)
    RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot append");
}

void Distributor::SyncCollections() {
  for (auto& [path, collection] : collections_) {
    int error = collection.Sync();
    if (error != kDosOk)
      RaiseRunTimeError(error, Cp437ToUtf8(path) + ": cannot write");
  }
  collections_.clear();
}

}  // namespace torvel
