// For tests of the systems and user administration: the window framework
// on a fresh installation tree, node 001 on drive C:, the current
// directory the node's \TORVEL\PROGRAMM, and small record files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/port_settings.h"
#include "base/user_file.h"
#include "platform/dos/dos_state.h"
#include "platform/text/record_fields.h"
#include "tests/support/temp_tree.h"
#include "ui/ui_test_fixture.h"

namespace torvel::testing {

class SystemsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    node_.Port = "001";
    node_.NodeDrive = "C";
    ASSERT_TRUE(ChangeDirectory("C:\\TORVEL\\PROGRAMM"));
  }

  static TUserRecord User(std::string_view name, uint8_t level = 1) {
    TUserRecord user = ZeroRecord<TUserRecord>();
    user.UserName = name;
    user.Level = level;
    return user;
  }

  void WriteUsers(const std::vector<TUserRecord>& users) const {
    std::string bytes;
    for (const TUserRecord& user : users)
      bytes += RecordToBytes(user);
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL", bytes);
  }

  std::vector<TUserRecord> StoredUsers() const {
    const std::string bytes =
        tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL");
    std::vector<TUserRecord> users;
    for (std::size_t at = 0; at + sizeof(TUserRecord) <= bytes.size();
         at += sizeof(TUserRecord))
      users.push_back(RecordFromBytes<TUserRecord>(bytes.substr(at)));
    return users;
  }

  std::string Program(std::string_view name) const {
    return tree_.ReadFile("C:\\TORVEL\\PROGRAMM\\" + std::string(name));
  }
  bool ProgramHas(std::string_view name) const {
    return tree_.Exists("C:\\TORVEL\\PROGRAMM\\" + std::string(name));
  }

  // The permission bits of a file of the tree.
  std::filesystem::perms Permissions(std::string_view dosPath) const {
    return std::filesystem::status(tree_.HostPath(dosPath)).permissions() &
           std::filesystem::perms::all;
  }

  // Some snapshot showed `text` (UTF-8, as the screen dump gives it).
  bool SnapshotShows(std::string_view text) const {
    return std::any_of(app_->Snapshots.begin(), app_->Snapshots.end(),
                       [&](const std::string& shot) {
                         return shot.find(text) != std::string::npos;
                       });
  }

  TempTree tree_;
  NodeSettings node_;
};

}  // namespace torvel::testing
