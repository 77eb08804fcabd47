// The lookups of the distribution run: boards, users, message ids of the
// board indexes, subscription lists, the registered systems, the net tree
// and the small lists of the program directory.
//
// Each has one rule, the line-by-line reading of its file.  With the
// run's tables on (NetSettings::UseCaches) a file is read once and the
// question answered from a table built so that it gives exactly that
// rule's answer; the tables follow the run's own writes (a created board,
// an appended index record, a changed subscription list) and reread a
// file that another node changed (boards, users).  Off, every question
// reads its file again: the reference the tables are tested against.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/board_file.h"
#include "base/system_file.h"
#include "mail/net_packet.h"
#include "net/board_list_file.h"
#include "net/net_settings.h"
#include "net/net_tree.h"
#include "platform/runtime/clock.h"

namespace torvel {

using LinePairs = std::vector<std::pair<std::string, std::string>>;

// The line pairs of a text file (CHANGE.TVL, EGATES.TVL); a last line
// without partner pairs with an empty one.  None when the file is missing.
LinePairs ReadLinePairs(std::string_view dosPath);

// `DoesNodeRouteBoard`'s rule for one line of a subscription list.
bool RouteLineCoversBoard(std::string_view line, std::string_view board);

class NetLookups {
 public:
  explicit NetLookups(const NetSettings& settings);
  ~NetLookups();
  NetLookups(const NetLookups&) = delete;
  NetLookups& operator=(const NetLookups&) = delete;

  // `FindBoard` (bretter.TVL of the node).
  bool FindBoard(TBoardRecord& record);
  // The run inserted a board.
  void BoardsChanged();

  // `UserExists`: some user of TVLUser.TVL has this name, upper-cased.
  bool UserExists(std::string_view name);

  // Some record of the index has the message id; nothing when the index
  // is missing.
  std::optional<bool> IndexHoldsId(const std::string& indexPath,
                                   std::string_view id);
  void IdAppended(const std::string& indexPath, std::string_view id);

  // The subscription lists \TORVEL\PROGRAMM\*.BST ("POINT.BST"), in
  // directory order.
  std::vector<std::string> SubscriptionLists();
  // `DoesNodeRouteBoard`.
  bool DoesNodeRouteBoard(std::string_view listName, std::string_view board);
  // The run changed a subscription list (a board order).
  void ListsChanged();

  const std::vector<TSystemRecord>& Systems();
  // The domains of the systems, for the packet reader.
  const std::vector<SystemDomain>& Domains();
  const NetTree& Tree();
  // AUTONET.INI, created empty when it is missing.
  const std::vector<std::string>& AutonetLines();
  const LinePairs& Deputies();  // CHANGE.TVL
  const LinePairs& Gateways();  // EGATES.TVL
  // BLISTE.TXT; nullptr when it is missing.
  const BoardList* ListedBoards();
  // `FindBoardListEntry`: the BLISTE.TVL record of exactly this board.
  std::optional<TBoardListRecord> FindBoardListEntry(std::string_view name);

 private:
  struct FileStamp {
    bool Exists = false;
    int64_t Size = 0;
    int64_t Modified = 0;
    bool operator==(const FileStamp&) const = default;
  };
  static FileStamp StampOf(const std::string& path);

  struct SubscriptionList {
    bool All = false;
    std::vector<std::string> Lines;  // kept for the patterns
    std::unordered_set<std::string> Names;
  };
  const SubscriptionList& ParsedList(std::string_view listName);

  void LoadBoards();
  void LoadUsers();

  const NetSettings& settings_;
  bool cached_;

  // bretter.TVL
  bool boardsLoaded_ = false;
  FileStamp boardStamp_;
  std::vector<TBoardRecord> boards_;
  std::unordered_map<std::string, std::size_t> boardIndex_;

  // TVLUser.TVL
  bool usersLoaded_ = false;
  FileStamp userStamp_;
  std::unordered_set<std::string> users_;

  std::unordered_map<std::string, std::unordered_set<std::string>> ids_;

  std::optional<std::vector<std::string>> listNames_;
  std::map<std::string, SubscriptionList, std::less<>> lists_;

  std::optional<std::vector<TSystemRecord>> systems_;
  std::optional<std::vector<SystemDomain>> domains_;
  std::unique_ptr<NetTree> tree_;
  std::optional<std::vector<std::string>> autonet_;
  std::optional<LinePairs> deputies_;
  std::optional<LinePairs> gateways_;
  std::optional<std::optional<BoardList>> listedBoards_;
  std::optional<std::vector<TBoardListRecord>> boardList_;
};

}  // namespace torvel
