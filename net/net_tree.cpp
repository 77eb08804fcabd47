/*
 * Turns the node lists into lookup tables and answers from them which neighbour takes a message.
 * ReadNetTreeFiles gathers the raw lists, the NetTree constructor indexes them once, and
 * FindNextHop asks IsKnownNode and then climbs the parents, first from the target, then from own.
 * The tables stay as built, so changed files need a new NetTree.
 */
#include "net/net_tree.h"

#include "base/system_file.h"
#include "base/text_routines.h"
#include "net/text_lines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/text_file.h"

namespace torvel {

namespace {

std::string InDirectory(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != ':')
    path += '\\';
  return path + std::string(name);
}

}  // namespace

NetTreeFiles ReadNetTreeFiles(std::string_view programDir) {
  NetTreeFiles files;
  std::string nodes = InDirectory(programDir, kNodeListFileName);
  files.HasNodeList = GetDosFileInfo(nodes).Exists;
  std::vector<std::string> lines = TextLinesIfPresent(nodes);
  // A last node without a parent line gets an empty parent.
  for (std::size_t i = 0; i < lines.size(); i += 2)
    files.Pairs.emplace_back(lines[i],
                             i + 1 < lines.size() ? lines[i + 1] : "");
  files.LocalNodes =
      TextLinesIfPresent(InDirectory(programDir, kLocalNodeListFileName));
  for (const TSystemRecord& system :
       ReadSystemRecords(InDirectory(programDir, kSystemFileName)))
    files.SystemNames.push_back(system.Name.Get());
  return files;
}

NetTree::NetTree(NetTreeFiles files, std::string ownNode,
                 std::string fallbackRoot)
    : files_(std::move(files)), own_(std::move(ownNode)) {
  bool rootFound = false;
  for (const auto& [node, parent] : files_.Pairs) {
    // emplace keeps the first entry of a repeated node. The root test still sees later pairs: N/R
    // followed by N/N leaves N the parent R, yet can make N the root.
    parents_.emplace(node, parent);
    listedNodes_.insert(node);
    if (!rootFound && node == parent) {
      root_ = node;
      rootFound = true;
    }
  }
  if (!rootFound)
    root_ = std::move(fallbackRoot);
  localNodes_.insert(files_.LocalNodes.begin(), files_.LocalNodes.end());
  systems_.insert(files_.SystemNames.begin(), files_.SystemNames.end());
}

std::string NetTree::LookupParent(std::string_view node) const {
  auto found = parents_.find(std::string(node));
  return found == parents_.end() ? std::string() : found->second;
}

bool NetTree::IsKnownNode(std::string_view name) const {
  std::string key(name);
  if (systems_.count(key) != 0)
    return true;
  // Without NODES.TVL even this box and the names of LNL.TVL are unknown.
  if (!files_.HasNodeList)
    return false;
  return listedNodes_.count(key) != 0 || key == own_ ||
         localNodes_.count(key) != 0;
}

std::string NetTree::TrimmedParent(std::string_view node) const {
  return TrimRight(LookupParent(node));
}

// With B below A and C below B, a climb from C to A sees B, then A, and leaves B in last: the
// neighbour of A on the way down.
NetTree::ClimbEnd NetTree::Climb(std::string_view start, std::string_view goal,
                                 std::string& last) const {
  std::unordered_set<std::string> passed;
  std::string current(start);
  for (;;) {
    last = current;
    passed.insert(current);
    current = TrimmedParent(current);
    // The goal is tested first: from the root itself as own, a climb that
    // reaches the root has reached its goal.
    if (current == goal)
      return ClimbEnd::kGoal;
    // The passed nodes end a loop: with X and Y each other's parent the climb would otherwise
    // never stop.
    if (current == root_ || current.empty() || passed.count(current) != 0)
      return ClimbEnd::kOther;
  }
}

std::string NetTree::FindNextHop(std::string_view own,
                                 std::string_view target) const {
  if (!IsKnownNode(target))
    return root_;
  std::string last;
  if (Climb(target, own, last) == ClimbEnd::kGoal)
    return last;
  if (Climb(own, target, last) == ClimbEnd::kGoal)
    return TrimmedParent(own);
  if (LookupParent(own) == own)
    return std::string(own);
  // Neither climb met its goal, so the message goes up; the result is empty when own has no
  // parent.
  return TrimmedParent(own);
}

}  // namespace torvel
