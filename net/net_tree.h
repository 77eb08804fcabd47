// The net as a tree of boxes: every node has one parent (its server), the
// top server is its own parent, and the point and node systems of this box
// hang below it.  The tree decides whether a box is known at all and
// through which neighbour a private message reaches its target.
//
// The files are read once into a NetTree; every question is then answered
// from its tables with the same result as the line-by-line reading of the
// files would give (the first pair of a node wins, names compare exactly).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace torvel {

inline constexpr const char* kNodeListFileName = "NODES.TVL";
inline constexpr const char* kLocalNodeListFileName = "LNL.TVL";

// What the tree is made of, in file order.
struct NetTreeFiles {
  bool HasNodeList = false;  // NODES.TVL exists
  // NODES.TVL line pairs: node, then its parent.
  std::vector<std::pair<std::string, std::string>> Pairs;
  std::vector<std::string> LocalNodes;   // LNL.TVL
  std::vector<std::string> SystemNames;  // the names of NETCALL.TVL
};

// NODES.TVL, LNL.TVL and NETCALL.TVL of a program directory (a DOS path);
// missing files give empty parts.
NetTreeFiles ReadNetTreeFiles(std::string_view programDir);

class NetTree {
 public:
  // `ownNode` is this box (POLL.TVL); `fallbackRoot` the main server of
  // POLL.TVL, the root when NODES.TVL is missing or names none.
  NetTree(NetTreeFiles files, std::string ownNode, std::string fallbackRoot);

  // `LookupParent`: the parent line of the first pair of `node`; empty
  // when there is none.
  std::string LookupParent(std::string_view node) const;
  // `FindMainServer`: the node of the first pair that names itself as its
  // parent, else the fallback root.
  const std::string& FindMainServer() const { return root_; }
  // `IsKnownNode`.
  bool IsKnownNode(std::string_view name) const;
  // `FindNextHop`: the neighbour of `own` to which a message for `target`
  // is handed.
  std::string FindNextHop(std::string_view own, std::string_view target) const;

 private:
  enum class ClimbEnd { kGoal, kOther };
  // Climbs parent by parent from `start` until `goal` or the root is
  // reached; `last` is the node before the end.  A node without parent or
  // one passed before ends the climb short of its goal.
  ClimbEnd Climb(std::string_view start, std::string_view goal,
                 std::string& last) const;
  std::string TrimmedParent(std::string_view node) const;

  NetTreeFiles files_;
  std::string own_;
  std::string root_;
  std::unordered_map<std::string, std::string> parents_;  // first pair wins
  std::unordered_set<std::string> listedNodes_;
  std::unordered_set<std::string> localNodes_;
  std::unordered_set<std::string> systems_;
};

}  // namespace torvel
