#include "base/new_user_insert.h"

#include <gtest/gtest.h>

#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

TUserRecord User(std::string_view name, std::string_view company = "-") {
  TUserRecord user = ZeroRecord<TUserRecord>();
  user.UserName = name;
  user.CompanyName = company;
  user.Password = "PW";
  return user;
}

TEST(InsertNewUserRecord, RefusesATakenNameAndLeavesTheFile) {
  testing::TempTree tree;
  ASSERT_TRUE(InsertNewUserRecord(User("MEIER")));
  ASSERT_TRUE(InsertNewUserRecord(User("ANNA", "APFEL GMBH")));
  const std::string before = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL");
  EXPECT_FALSE(InsertNewUserRecord(User("Meier")));
  EXPECT_FALSE(InsertNewUserRecord(User("apfel gmbh")));
  EXPECT_EQ(tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL"), before);
  ASSERT_TRUE(InsertNewUserRecord(User("BERT")));
  const std::string after = tree.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL");
  ASSERT_EQ(after.size(), 3 * sizeof(TUserRecord));
  EXPECT_EQ(after.substr(1, 4), "ANNA");
  EXPECT_EQ(after.substr(sizeof(TUserRecord) + 1, 4), "BERT");
  EXPECT_EQ(after.substr(2 * sizeof(TUserRecord) + 1, 5), "MEIER");
}

}  // namespace
}  // namespace torvel
