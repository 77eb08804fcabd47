/*
 * Checks NetTree on small nets written out by hand, then on random nets against LiteralTree, which
 * answers the same questions by scanning the pairs without any tables. A last test reads real
 * files through ReadNetTreeFiles. A rule changed in NetTree must be changed in LiteralTree too, or
 * the comparison fails.
 */
#include "net/net_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "base/system_file.h"
#include "platform/text/record_fields.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

// The tree of the net's own example: TOP at the root, A below it, B below
// A, C below B.
NetTreeFiles ExampleTree() {
  NetTreeFiles files;
  files.HasNodeList = true;
  files.Pairs = {{"TOP", "TOP"}, {"A", "TOP"}, {"B", "A"}, {"C", "B"}};
  return files;
}

TEST(NetTree, NextHopFollowsTheTree) {
  struct Case {
    const char* own;
    const char* target;
    const char* hop;
  };
  // For TOP to C the climb from C passes B and A before it meets TOP, so the hop is A. For C to
  // TOP the first climb fails and the second, from C, succeeds, which gives the parent of C, B.
  const Case cases[] = {
      {"A", "C", "B"},   {"A", "B", "B"},   {"A", "TOP", "TOP"},
      {"B", "A", "A"},   {"TOP", "C", "A"}, {"TOP", "A", "A"},
      {"C", "TOP", "B"}, {"B", "C", "C"},
  };
  for (const Case& c : cases) {
    // The fallback root differs from every node of the example, so an answer taken from it by
    // mistake would show.
    NetTree tree(ExampleTree(), c.own, "POLLMAIN");
    EXPECT_EQ(tree.FindNextHop(c.own, c.target), c.hop)
        << c.own << " -> " << c.target;
  }
}

TEST(NetTree, KnownNodesComeFromTheListsAndTheSystems) {
  NetTreeFiles files = ExampleTree();
  files.LocalNodes = {"LOCAL"};
  files.SystemNames = {"POINT"};
  NetTree tree(files, "OWN", "POLLMAIN");
  // OWN stands in none of the lists; it is known only as the tree's own node, and only because
  // HasNodeList is set.
  for (const char* known : {"TOP", "C", "LOCAL", "POINT", "OWN"})
    EXPECT_TRUE(tree.IsKnownNode(known)) << known;
  // "c" and "Top" differ from listed nodes in case alone, which is enough to make them unknown.
  for (const char* unknown : {"c", "Top", "OTHER", ""})
    EXPECT_FALSE(tree.IsKnownNode(unknown)) << unknown;
}

TEST(NetTree, WithoutNodeListOnlyTheSystemsAreKnownAndTheRootIsTheMainServer) {
  NetTreeFiles files;
  files.LocalNodes = {"LOCAL"};
  files.SystemNames = {"POINT"};
  NetTree tree(files, "OWN", "POLLMAIN");
  EXPECT_TRUE(tree.IsKnownNode("POINT"));
  EXPECT_FALSE(tree.IsKnownNode("LOCAL"));
  EXPECT_FALSE(tree.IsKnownNode("OWN"));
  EXPECT_EQ(tree.FindMainServer(), "POLLMAIN");
  // An unknown target goes to the root without any climb, so it does not matter that OWN has no
  // parent here.
  EXPECT_EQ(tree.FindNextHop("OWN", "ELSEWHERE"), "POLLMAIN");
}

TEST(NetTree, ALocalNodeWithoutParentIsReachedThroughTheParentOfOwn) {
  NetTreeFiles files = ExampleTree();
  files.LocalNodes = {"LOCAL"};
  NetTree tree(files, "B", "POLLMAIN");
  // LOCAL is known but has no pair, so the climb from it ends at once on an empty parent. The
  // climb from B runs to TOP without meeting LOCAL, and the parent of B remains.
  EXPECT_EQ(tree.FindNextHop("B", "LOCAL"), "A");
}

TEST(NetTree, BrokenListsEndTheClimb) {
  NetTreeFiles files;
  files.HasNodeList = true;
  // No root at all, and X and Y each other's parent.
  files.Pairs = {{"X", "Y"}, {"Y", "X"}, {"OWN", "UP  "}, {"UP", "X"}};
  NetTree tree(files, "OWN", "MAIN");
  EXPECT_EQ(tree.FindMainServer(), "MAIN");
  // From X the climb sees Y, then X again, and gives up. From OWN it sees UP, with the blanks cut
  // off, and then X, so the hop is the trimmed parent of OWN.
  EXPECT_EQ(tree.FindNextHop("OWN", "X"), "UP");
  EXPECT_EQ(tree.FindNextHop("OWN", "Y"), "UP");
}

TEST(NetTree, TheFirstPairOfANodeCounts) {
  NetTreeFiles files;
  files.HasNodeList = true;
  files.Pairs = {{"R", "R"}, {"N", "R"}, {"N", "Q"}, {"Q", "Q"}};
  NetTree tree(files, "N", "MAIN");
  EXPECT_EQ(tree.LookupParent("N"), "R");
  // Q is its own parent as well, but R comes first in the list.
  EXPECT_EQ(tree.FindMainServer(), "R");
  EXPECT_EQ(tree.LookupParent("NONE"), "");
}

// The routines as the files describe them, pair by pair, to check the
// tables of NetTree against.
struct LiteralTree {
  NetTreeFiles files;
  std::string own;
  std::string fallback;

  std::string Parent(const std::string& node) const {
    for (const auto& [n, p] : files.Pairs)
      if (n == node)
        return p;
    // Empty stands for a node without a pair, as in LookupParent, and ends a climb.
    return "";
  }
  std::string Root() const {
    for (const auto& [n, p] : files.Pairs)
      if (n == p)
        return n;
    return fallback;
  }
  bool Known(const std::string& name) const {
    for (const auto& s : files.SystemNames)
      if (s == name)
        return true;
    if (!files.HasNodeList)
      return false;
    for (const auto& [n, p] : files.Pairs)
      if (n == name)
        return true;
    if (name == own)
      return true;
    for (const auto& l : files.LocalNodes)
      if (l == name)
        return true;
    return false;
  }
  // Blanks are the only padding the random nets put behind a name, so nothing else needs cutting
  // here.
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ')
      s.pop_back();
    return s;
  }
  // true when the climb from `start` reached `goal`; `prev` the node
  // before the end.
  bool Climb(const std::string& start, const std::string& goal,
             std::string& prev) const {
    std::string root = Root();
    std::vector<std::string> passed;
    std::string cur = start;
    for (;;) {
      prev = cur;
      passed.push_back(cur);
      cur = Trim(Parent(cur));
      // The order of the tests counts: when the goal is the root itself, testing for the root
      // first would report a failed climb.
      if (cur == goal)
        return true;
      if (cur == root || cur.empty())
        return false;
      for (const auto& p : passed)
        if (p == cur)
          return false;
    }
  }
  std::string NextHop(const std::string& target) const {
    if (!Known(target))
      return Root();
    std::string prev;
    if (Climb(target, own, prev))
      return prev;
    if (Climb(own, target, prev))
      return Trim(Parent(own));
    if (Parent(own) == own)
      return own;
    return Trim(Parent(own));
  }
};

TEST(NetTree, TablesGiveTheAnswersOfTheLineByLineRules) {
  // The fixed seed lets a failing round be met again on the next run.
  std::mt19937 random(1234);
  const std::vector<std::string> names = {"N0", "N1", "N2", "N3", "N4",
                                          "N5", "N6", "N7", "N8", "N9"};
  auto pick = [&] { return names[random() % names.size()]; };
  for (int round = 0; round < 300; ++round) {
    NetTreeFiles files;
    // About one round in eight has no node list but may still hold pairs. Root and parents are
    // then taken from the pairs, while the known nodes shrink to the systems.
    files.HasNodeList = random() % 8 != 0;
    // Up to 13 pairs over ten names bring repeated nodes, loops and nets without a root.
    int pairs = static_cast<int>(random() % 14);
    // About one parent in five ends in a blank. The pair "N3", "N3 " names no root, since the
    // untrimmed names differ, yet a climb from N3 comes straight back to N3 and must stop there.
    for (int i = 0; i < pairs; ++i)
      files.Pairs.emplace_back(pick(),
                               random() % 5 == 0 ? pick() + " " : pick());
    if (random() % 2)
      files.LocalNodes.push_back(pick());
    if (random() % 2)
      files.SystemNames.push_back(pick());
    std::string own = pick();
    LiteralTree literal{files, own, "MAIN"};
    NetTree tree(files, own, "MAIN");
    // ASSERT stops at the first difference, as one wrong root would bring a flood of later
    // failures.
    ASSERT_EQ(tree.FindMainServer(), literal.Root());
    for (const std::string& target : names) {
      ASSERT_EQ(tree.IsKnownNode(target), literal.Known(target));
      ASSERT_EQ(tree.LookupParent(target), literal.Parent(target));
      ASSERT_EQ(tree.FindNextHop(own, target), literal.NextHop(target))
          << "round " << round << " target " << target;
    }
  }
}

TEST(NetTree, FilesAreReadFromTheProgramDirectory) {
  TempTree tree;
  // Five lines make two full pairs and a node ODD whose parent line is missing.
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NODES.TVL",
                 "TOP\r\nTOP\r\nA\r\nTOP\r\nODD\r\n");
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\LNL.TVL", "LOCAL\r\n");
  auto system = ZeroRecord<TSystemRecord>();
  system.Name = "POINT";
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL", RecordToBytes(system));
  NetTreeFiles files = ReadNetTreeFiles("C:\\TORVEL\\PROGRAMM");
  EXPECT_TRUE(files.HasNodeList);
  using Pair = std::pair<std::string, std::string>;
  EXPECT_EQ(files.Pairs,
            (std::vector<Pair>{{"TOP", "TOP"}, {"A", "TOP"}, {"ODD", ""}}));
  EXPECT_EQ(files.LocalNodes, std::vector<std::string>{"LOCAL"});
  EXPECT_EQ(files.SystemNames, std::vector<std::string>{"POINT"});

  // The second TempTree takes over the DOS paths while the first still exists, so the same
  // directory now has no files.
  TempTree empty;
  NetTreeFiles none = ReadNetTreeFiles("C:\\TORVEL\\PROGRAMM");
  EXPECT_FALSE(none.HasNodeList);
  EXPECT_TRUE(none.Pairs.empty());
}

}  // namespace
}  // namespace torvel
