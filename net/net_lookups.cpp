/*
 * Answers the distribution run's questions about boards, users, message ids, subscription lists
 * and the small net files. `cached_`, fixed at construction, decides the way: off, the file is
 * read for the question; on, a member is filled at the first question and serves the later ones.
 * Misses on boards and users compare file stamps, and `BoardsChanged`, `IdAppended` and
 * `ListsChanged` carry over the run's own writes; the other tables, once filled, stay. Returned
 * references and pointers lead into the members, so with the tables off the next call of the same
 * method replaces what they refer to.
 */
#include "net/net_lookups.h"

#include "base/install_tree.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "mail/mail_index.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/find_files.h"
#include "platform/dos/text_file.h"

namespace torvel {

namespace {

std::string WithoutLeadingSlash(std::string name) {
  if (!name.empty() && name[0] == '/')
    name.erase(0, 1);
  return name;
}

std::string BoardSearchKey(const TBoardRecord& record) {
  return UpperCaseText(WithoutLeadingSlash(BoardNameOf(record)));
}

std::string ListKey(std::string_view text) {
  return UpperCaseText(TrimRight(text));
}

// The pattern of a '*' line: its first and last character removed.
std::string PatternOf(std::string_view line) {
  if (line.size() < 2)
    return std::string();
  return std::string(line.substr(1, line.size() - 2));
}

}  // namespace

LinePairs ReadLinePairs(std::string_view dosPath) {
  LinePairs pairs;
  std::vector<std::string> lines = TextLinesIfPresent(dosPath);
  for (std::size_t i = 0; i < lines.size(); i += 2)
    pairs.emplace_back(lines[i], i + 1 < lines.size() ? lines[i + 1] : "");
  return pairs;
}

bool RouteLineCoversBoard(std::string_view line, std::string_view board) {
  if (!line.empty() && line[0] == '*') {
    // The search respects case and may hit anywhere in the name: *TEST* covers TVL-NET/TEST but
    // not tvl-net/test. A line that misses here still goes on to the comparison of whole names.
    std::string pattern = PatternOf(line);
    if (!pattern.empty() && board.find(pattern) != std::string_view::npos)
      return true;
  }
  if (line == "#ALL#")
    return true;
  return ListKey(line) == ListKey(board);
}

NetLookups::NetLookups(const NetSettings& settings)
    : settings_(settings), cached_(settings.UseCaches) {}

NetLookups::~NetLookups() = default;

NetLookups::FileStamp NetLookups::StampOf(const std::string& path) {
  DosFileInfo info = GetDosFileInfo(path);
  FileStamp stamp;
  stamp.Exists = info.Exists;
  stamp.Size = info.Size;
  // One hundredth is 10000 microseconds, so 37 hundredths add 370000, and two writes within the
  // same second can still differ.
  stamp.Modified =
      EpochMicrosFromDateTime(info.Modified) + info.Modified.Hundredths * 10000;
  return stamp;
}

void NetLookups::LoadBoards() {
  std::string path = settings_.ProgramFile(kBoardFileName);
  boardsLoaded_ = true;
  // The stamp is taken before the read. A write in between leaves an older stamp here, so the next
  // miss rereads the file; the other order would hide that write.
  boardStamp_ = StampOf(path);
  boards_ = ReadRecordsIfPresent<TBoardRecord>(path);
  boardIndex_.clear();
  // `emplace` keeps the first entry of a key, so of two boards with the same upper-cased name the
  // earlier record answers.
  for (std::size_t i = 0; i < boards_.size(); ++i)
    boardIndex_.emplace(UpperCaseText(BoardNameOf(boards_[i])), i);
}

bool NetLookups::FindBoard(TBoardRecord& record) {
  if (!cached_)
    return torvel::FindBoard(settings_.Node, record);
  if (!boardsLoaded_)
    LoadBoards();
  // Without a board file there is no table to ask; the direct lookup answers until `BoardsChanged`
  // leads to a new load.
  if (!boardStamp_.Exists)
    return torvel::FindBoard(settings_.Node, record);
  std::string key = BoardSearchKey(record);
  auto found = boardIndex_.find(key);
  // Only a miss costs a look at the file. `LoadBoards` clears the index and so invalidates the
  // iterator, which is why the search is repeated after it.
  if (found == boardIndex_.end() &&
      !(StampOf(settings_.ProgramFile(kBoardFileName)) == boardStamp_)) {
    LoadBoards();
    found = boardIndex_.find(key);
  }
  if (found == boardIndex_.end())
    return false;
  // The slash is put back in a copy, so `boards_` keeps the name as stored. On a miss the caller's
  // record is left as it was.
  TBoardRecord stored = boards_[found->second];
  if (stored.Name.Size() > 0 && stored.Name.Chars[0] == kSlashMark)
    stored.Name.Chars[0] = '/';
  record = stored;
  return true;
}

void NetLookups::BoardsChanged() {
  // Only the flag falls here; the next `FindBoard` does the reading, so several inserts in a row
  // cost one reread.
  boardsLoaded_ = false;
}

void NetLookups::LoadUsers() {
  std::string path = settings_.ProgramFile(kUserFileName);
  usersLoaded_ = true;
  userStamp_ = StampOf(path);
  users_.clear();
  for (const TUserRecord& user : ReadRecordsIfPresent<TUserRecord>(path))
    users_.insert(UpperCaseText(user.UserName.Get()));
}

bool NetLookups::UserExists(std::string_view name) {
  std::string key = UpperCaseText(name);
  if (!cached_) {
    for (const TUserRecord& user : ReadRecordsIfPresent<TUserRecord>(
             settings_.ProgramFile(kUserFileName)))
      if (UpperCaseText(user.UserName.Get()) == key)
        return true;
    return false;
  }
  if (!usersLoaded_)
    LoadUsers();
  if (users_.count(key) != 0)
    return true;
  // A user who applied on another node while the run went on.
  if (!(StampOf(settings_.ProgramFile(kUserFileName)) == userStamp_)) {
    LoadUsers();
    return users_.count(key) != 0;
  }
  return false;
}

std::optional<bool> NetLookups::IndexHoldsId(const std::string& indexPath,
                                             std::string_view id) {
  if (cached_) {
    auto known = ids_.find(indexPath);
    if (known != ids_.end())
      return known->second.count(std::string(id)) != 0;
  }
  // A missing index gets no entry in `ids_`, so it is looked for again at the next question and
  // read once it exists. An empty entry would turn "missing" into a lasting "not held".
  if (!GetDosFileInfo(indexPath).Exists)
    return std::nullopt;
  std::vector<TMailIndexRecord> records = ReadMailIndex(indexPath);
  if (!cached_) {
    for (const TMailIndexRecord& record : records)
      if (record.MessageId == id)
        return true;
    return false;
  }
  std::unordered_set<std::string>& set = ids_[indexPath];
  for (const TMailIndexRecord& record : records)
    set.insert(record.MessageId.Get());
  return set.count(std::string(id)) != 0;
}

void NetLookups::IdAppended(const std::string& indexPath, std::string_view id) {
  // An index not asked about yet gets no set: one holding just this id would pass for the whole
  // index. With the tables off `ids_` stays empty and nothing happens.
  auto known = ids_.find(indexPath);
  if (known != ids_.end())
    known->second.insert(std::string(id));
}

std::vector<std::string> NetLookups::SubscriptionLists() {
  if (cached_ && listNames_)
    return *listNames_;
  std::vector<std::string> names;
  auto found = FindFiles(settings_.ProgramFile("*.BST"));
  if (found)
    for (const FoundFile& file : *found)
      names.push_back(file.Name);
  if (cached_)
    listNames_ = names;
  return names;
}

const NetLookups::SubscriptionList& NetLookups::ParsedList(
    std::string_view listName) {
  // Entries of a `std::map` do not move when others are added, so the returned reference holds
  // until `ListsChanged` clears the map.
  auto known = lists_.find(listName);
  if (known != lists_.end())
    return known->second;
  SubscriptionList list;
  for (const std::string& line :
       TextLinesIfPresent(settings_.ProgramFile(listName))) {
    if (line == "#ALL#")
      list.All = true;
    else if (!line.empty() && line[0] == '*')
      list.Lines.push_back(line);
    // Pattern lines and #ALL# go in as well, because `RouteLineCoversBoard` also compares such a
    // line as a plain name and the table must give the same answer.
    list.Names.insert(ListKey(line));
  }
  return lists_.emplace(std::string(listName), std::move(list)).first->second;
}

bool NetLookups::DoesNodeRouteBoard(std::string_view listName,
                                    std::string_view board) {
  if (!cached_) {
    for (const std::string& line :
         TextLinesIfPresent(settings_.ProgramFile(listName)))
      if (RouteLineCoversBoard(line, board))
        return true;
    return false;
  }
  const SubscriptionList& list = ParsedList(listName);
  if (list.All || list.Names.count(ListKey(board)) != 0)
    return true;
  // What is left can match only by pattern, so just the '*' lines run through the full rule.
  for (const std::string& line : list.Lines)
    if (RouteLineCoversBoard(line, board))
      return true;
  return false;
}

void NetLookups::ListsChanged() {
  // The names must go along with the parsed lists, or a new .BST file would stay unseen.
  listNames_.reset();
  lists_.clear();
}

const std::vector<TSystemRecord>& NetLookups::Systems() {
  if (!cached_ || !systems_)
    systems_ = ReadSystemRecords(settings_.ProgramFile(kSystemFileName));
  return *systems_;
}

const std::vector<SystemDomain>& NetLookups::Domains() {
  if (!cached_ || !domains_) {
    std::vector<SystemDomain> domains;
    for (const TSystemRecord& system : Systems())
      domains.push_back({system.Name.Get(), system.Domain.Get()});
    domains_ = std::move(domains);
  }
  return *domains_;
}

const NetTree& NetLookups::Tree() {
  // Own node and main server are taken from the settings at this moment; with the tables on, a
  // later change of either does not reach the tree.
  if (!cached_ || !tree_)
    tree_ = std::make_unique<NetTree>(
        ReadNetTreeFiles(ProgramDirectoryOf(settings_.Node)),
        settings_.OwnNode(), settings_.Poll.MainServer.Get());
  return *tree_;
}

const std::vector<std::string>& NetLookups::AutonetLines() {
  if (!cached_ || !autonet_) {
    std::string path = settings_.ProgramFile("AUTONET.INI");
    if (!GetDosFileInfo(path).Exists) {
      int error = WriteFileAtomic(path, "");
      if (error != kDosOk)
        RaiseRunTimeError(error, "AUTONET.INI: cannot create");
    }
    autonet_ = TextLinesIfPresent(path);
  }
  return *autonet_;
}

const LinePairs& NetLookups::Deputies() {
  if (!cached_ || !deputies_)
    deputies_ = ReadLinePairs(settings_.ProgramFile("CHANGE.TVL"));
  return *deputies_;
}

const LinePairs& NetLookups::Gateways() {
  if (!cached_ || !gateways_)
    gateways_ = ReadLinePairs(settings_.ProgramFile("EGATES.TVL"));
  return *gateways_;
}

const BoardList* NetLookups::ListedBoards() {
  // The outer optional is empty until the file was looked for, the inner one when it was missing.
  // That way a missing file is remembered too and not looked for at each call.
  if (!cached_ || !listedBoards_) {
    std::string path = settings_.ProgramFile(kBoardListTextName);
    if (GetDosFileInfo(path).Exists)
      listedBoards_ =
          std::optional<BoardList>(BoardList(TextLinesIfPresent(path)));
    else
      listedBoards_ = std::optional<BoardList>();
  }
  return listedBoards_->has_value() ? &**listedBoards_ : nullptr;
}

std::optional<TBoardListRecord> NetLookups::FindBoardListEntry(
    std::string_view name) {
  if (!cached_ || !boardList_)
    boardList_ = ReadRecordsIfPresent<TBoardListRecord>(
        settings_.ProgramFile(kBoardListFileName));
  // The first equal record in file order wins. It is returned as a copy, so it outlives a reread
  // of the table.
  for (const TBoardListRecord& entry : *boardList_)
    if (entry.NetBoard == name)
      return entry;
  return std::nullopt;
}

}  // namespace torvel
