/*
 * Tests the byte layout of the user record and the operations on the user file. Expected records
 * come from an image written by offset, and the stored file is read back directly from the temp
 * tree, so neither side depends on the functions under test. Most file tests write a starting
 * file, call one operation and compare the bytes or names that result. Two tests fork processes
 * that write at the same time, to show that the lock covers the whole cycle of reading, changing
 * and replacing.
 */
#include "base/user_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "base/port_settings.h"
#include "base/settings_test_fixture.h"
#include "base/text_routines.h"
#include "platform/dos/dos_file.h"
#include "platform/dos/dos_state.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/record_fixture.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::DifferingRange;
using testing::RecordFixture;
using testing::TempTree;

// An absolute path, so the helpers reach the file even after a test has changed the current
// directory.
constexpr const char* kUsers = "C:\\TORVEL\\PROGRAMM\\TVLUser.TVL";

// A user as the layout table places the fields, written byte by byte.
std::string UserImage(std::string_view name) {
  // The offsets are written out instead of taken from the struct, so a shifted field shows up as a
  // difference. A string takes its maximum length plus a length byte: 30 characters at offset 0
  // put the next field at 31.
  RecordFixture f(1330);
  f.String(0, 30, name)
      .String(31, 30, "-")
      .String(62, 20, "geheim")
      .String(83, 30, "Anna Meier")
      .String(114, 30, "Hauptstr. 1")
      .String(145, 30, "12345 Dorf")
      .String(176, 10, "01.02.1970")
      .String(187, 40, "0123/456")
      .String(228, 40, "0123/457")
      .String(269, 20, "0123/458")
      .String(311, 10, "Frau")
      .String(322, 30, "Lehrerin")
      .String(353, 30, "Lesen")
      .Byte(384, 5)
      .Integer(385, 4, 3600)
      .Integer(389, 4, 0xFFFFFF85)  // -123
      .Integer(393, 2, 2)
      .String(395, 30, "K-77")
      .String(426, 20, "EINTASTEN")
      .String(447, 30, "Telix")
      .String(478, 40, "Zeitung")
      .Integer(519, 4, 500000)
      .Integer(523, 2, 4711)
      .String(526, 10, "03.04.1995")
      .String(537, 30, "AT 386")
      .String(568, 30, "USR 14400")
      .String(599, 30, "nichts")
      .String(630, 10, "05.06.1996")
      .String(641, 8, "12:34:56")
      .String(650, 10, "ZMODEM")
      .String(661, 40, "Dateien")
      .String(702, 15, "LHA")
      .String(722, 78, "1.234.567")
      .String(801, 78, "89")
      .String(959, 50, "anna@example.org")
      .String(1010, 30, "0170/1")
      .String(1041, 50, "Sparkasse")
      .String(1092, 30, "123456")
      .String(1123, 30, "10020030")
      .String(1154, 20, "03.04.1995 / 10:11")
      .Integer(1175, 2, 42)
      .String(1177, 50, "Gruss")
      .String(1228, 50, "Anna")
      .String(1279, 50, "");
  return f.Bytes();
}

TEST(UserRecord, FieldsSitWhereTheLayoutPutsThem) {
  std::string image = UserImage("Anna");
  auto user = RecordFromBytes<TUserRecord>(image);
  EXPECT_EQ(user.UserName.Get(), "Anna");
  EXPECT_EQ(user.CompanyName.Get(), "-");
  EXPECT_EQ(user.Password.Get(), "geheim");
  EXPECT_EQ(user.Town.Get(), "12345 Dorf");
  EXPECT_EQ(user.MailboxNumber.Get(), "0123/458");
  EXPECT_EQ(user.Salutation.Get(), "Frau");
  EXPECT_EQ(user.Level, 5);
  EXPECT_EQ(user.DailyTime.Get(), 3600);
  // The image holds 0xFFFFFF85, which is 2^32 - 123, so this fails if the field is read as
  // unsigned.
  EXPECT_EQ(user.RemainingTime.Get(), -123);
  EXPECT_EQ(user.TariffZone.Get(), 2);
  EXPECT_EQ(user.Interface.Get(), "EINTASTEN");
  EXPECT_EQ(user.Ratio.Get(), 500000);
  EXPECT_EQ(user.Calls.Get(), 4711);
  EXPECT_EQ(user.LastCallTime.Get(), "12:34:56");
  EXPECT_EQ(user.Protocol.Get(), "ZMODEM");
  EXPECT_EQ(user.Packer.Get(), "LHA");
  EXPECT_EQ(user.UploadedBytes.Get(), "1.234.567");
  EXPECT_EQ(user.BankCode.Get(), "10020030");
  EXPECT_EQ(user.ApplicationStamp.Get(), "03.04.1995 / 10:11");
  EXPECT_EQ(user.UserNumber.Get(), 42);
  EXPECT_EQ(user.Signature[1].Get(), "Anna");
  EXPECT_TRUE(user.Signature[2].Empty());
  // The round trip also covers the fields that no line above reads, the reserved ones among them.
  EXPECT_EQ(RecordToBytes(user), image);
}

TEST(UserRecord, AFieldEditChangesOnlyItsBytes) {
  std::string image = UserImage("Anna");
  auto user = RecordFromBytes<TUserRecord>(image);
  user.Calls = 4712;
  // 4711 is 0x1267 and 4712 is 0x1268. With the low byte stored first, offset 523 alone changes
  // and 524 stays.
  EXPECT_EQ(DifferingRange(image, RecordToBytes(user)),
            (std::pair<long, long>{523, 523}));
  user = RecordFromBytes<TUserRecord>(image);
  user.Town = "X";  // shorter: the slack behind it keeps its bytes
  // The length byte at 145 goes from 10 to 1 and the first character at 146 from "1" to "X".
  EXPECT_EQ(DifferingRange(image, RecordToBytes(user)),
            (std::pair<long, long>{145, 146}));
  user = RecordFromBytes<TUserRecord>(image);
  user.Signature[2] = "Tschuess";
  auto [first, last] = DifferingRange(image, RecordToBytes(user));
  // The third signature starts at 1177 + 2 * 51 = 1279. Its length byte and eight letters end at
  // 1287.
  EXPECT_GE(first, 1279);
  EXPECT_LE(last, 1279 + 8);
}

// A user whose every field is made from the name, so a record that lost
// or swapped bytes is seen.
TUserRecord MakeUser(std::string_view name) {
  // The same name gives the same record, so a test can rebuild the expected bytes from a stored
  // name alone.
  std::string image = UserImage(name);
  auto user = RecordFromBytes<TUserRecord>(image);
  std::string tag(name);
  user.RealName = "Real " + tag;
  user.Password = "pw-" + tag;
  user.Signature[2] = "sig " + tag;
  // The hash is cut to 16 bits and may collide; it has to repeat within one test run, and nothing
  // compares it with a fixed number.
  user.UserNumber = static_cast<uint16_t>(std::hash<std::string>{}(tag));
  return user;
}

std::vector<TUserRecord> StoredUsers(const TempTree& tree) {
  std::string bytes = tree.ReadFile(kUsers);
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. The loop below then skips an incomplete tail.
  EXPECT_EQ(bytes.size() % sizeof(TUserRecord), 0u);
  std::vector<TUserRecord> users;
  for (std::size_t at = 0; at + sizeof(TUserRecord) <= bytes.size();
       at += sizeof(TUserRecord))
    users.push_back(RecordFromBytes<TUserRecord>(
        std::string_view(bytes).substr(at, sizeof(TUserRecord))));
  return users;
}

std::vector<std::string> StoredNames(const TempTree& tree) {
  std::vector<std::string> names;
  for (const TUserRecord& user : StoredUsers(tree))
    names.push_back(user.UserName.Get());
  return names;
}

// Writes the records in the order given, without sorting. A test that depends on the file order
// has to pass them sorted.
void WriteUsers(const TempTree& tree, const std::vector<TUserRecord>& users) {
  std::string bytes;
  for (const TUserRecord& user : users)
    bytes += RecordToBytes(user);
  tree.WriteFile(kUsers, bytes);
}

// Checks the order with a comparison of its own instead of the one used by the insert. Equal keys
// may follow each other in either order.
bool IsSortedByUpperCasedName(const std::vector<std::string>& names) {
  return std::is_sorted(names.begin(), names.end(),
                        [](const std::string& a, const std::string& b) {
                          std::string x = UpperCaseText(a);
                          std::string y = UpperCaseText(b);
                          return std::lexicographical_compare(
                              x.begin(), x.end(), y.begin(), y.end(),
                              [](char l, char r) {
                                // Plain char may be signed, and then 0x81 would sort before "Z"
                                // (0x5A) instead of behind it.
                                return static_cast<unsigned char>(l) <
                                       static_cast<unsigned char>(r);
                              });
                        });
}

// The fixture supplies the temp tree, the node settings, the screen and the clock used below.
// Inserts, lookups and deletes go by the current directory, so these tests rely on starting in the
// PROGRAMM directory.
class UserFile : public testing::SettingsTest {};

TEST_F(UserFile, InsertKeepsTheUpperCasedOrder) {
  struct Case {
    std::vector<std::string> before;
    std::string inserted;
    std::vector<std::string> after;
  };
  // "Anna" goes behind "ANNA" because their keys are equal, and "Ann" before "Anna" because a
  // prefix sorts first. The literal with \x9A is split because the "b" and "e" that follow would
  // otherwise be read as further hex digits.
  const Case cases[] = {
      {{}, "Anna", {"Anna"}},
      {{"ANNA", "Bert"}, "Anna", {"ANNA", "Anna", "Bert"}},
      {{"Bert", "Carl"}, "anton", {"anton", "Bert", "Carl"}},
      {{"Bert", "Carl"}, "zoe", {"Bert", "Carl", "zoe"}},
      {{"Anna", "Bert"}, "Ann", {"Ann", "Anna", "Bert"}},
      // CP437 letters stay as they are and sort as unsigned bytes.
      {{"Zora", "\x81mit"},
       "\x9A"
       "ber",
       {"Zora", "\x81mit",
        "\x9A"
        "ber"}},
      {{"MZ", "M\x81ller"}, "m\x81ller", {"MZ", "M\x81ller", "m\x81ller"}},
  };
  for (const Case& c : cases) {
    std::vector<TUserRecord> users;
    for (const std::string& name : c.before)
      users.push_back(MakeUser(name));
    // An empty start means no file at all, not a file of length zero, so the first case also
    // covers creating it.
    if (c.before.empty())
      DeleteDosFile(kUsers);
    else
      WriteUsers(tree_, users);
    InsertUserRecord(MakeUser(c.inserted));
    EXPECT_EQ(StoredNames(tree_), c.after) << c.inserted;
  }
}

TEST_F(UserFile, ThreeHundredRandomInsertsStaySortedAndIntact) {
  std::vector<std::string> names;
  // 7919 shares no factor with 1000, so the 300 numbers all differ: 0, 919, 838 and so on. Every
  // third name is in lower case, so a plain byte order would not pass the check below.
  for (int i = 0; i < 300; ++i)
    names.push_back((i % 3 == 0 ? "user" : "USER") +
                    std::to_string(i * 7919 % 1000));
  // The fixed seed repeats the same insertion order from run to run.
  std::mt19937 shuffle(42);
  std::shuffle(names.begin(), names.end(), shuffle);
  for (const std::string& name : names)
    InsertUserRecord(MakeUser(name));

  std::vector<TUserRecord> stored = StoredUsers(tree_);
  ASSERT_EQ(stored.size(), 300u);
  std::vector<std::string> storedNames;
  for (const TUserRecord& user : stored) {
    storedNames.push_back(user.UserName.Get());
    // Compares the whole record, so a name that ended up with another user's data is noticed.
    EXPECT_EQ(RecordToBytes(user),
              RecordToBytes(MakeUser(user.UserName.Get())));
  }
  EXPECT_TRUE(IsSortedByUpperCasedName(storedNames));
  // Both lists are sorted the same way, so the comparison finds lost, doubled and altered names
  // whatever their place in the file.
  std::sort(names.begin(), names.end());
  std::sort(storedNames.begin(), storedNames.end());
  EXPECT_EQ(storedNames, names);
}

// Each insert rewrites the file, so two processes starting from the same old contents would lose
// one of the two records. Names from "node0-0" to "node3-99" are distinct, and 400 records must
// remain.
TEST_F(UserFile, FourProcessesInsertingAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kEach = 100;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        for (int i = 0; i < kEach; ++i)
          InsertUserRecord(
              MakeUser("node" + std::to_string(p) + "-" + std::to_string(i)));
      } catch (...) {
        code = 1;
      }
      // A child must not return into the test runner. _exit skips destructors and exit handlers,
      // so the child does not tear down the fixture that the parent still uses; a caught exception
      // reaches the parent as the exit code.
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<TUserRecord> stored = StoredUsers(tree_);
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kProcesses * kEach));
  std::vector<std::string> names;
  for (const TUserRecord& user : stored) {
    names.push_back(user.UserName.Get());
    EXPECT_EQ(RecordToBytes(user),
              RecordToBytes(MakeUser(user.UserName.Get())));
  }
  EXPECT_TRUE(IsSortedByUpperCasedName(names));
  // No temp file of a rewrite is left behind.
  EXPECT_EQ(tree_.HostNames("C:\\TORVEL\\PROGRAMM"),
            std::vector<std::string>{"TVLUSER.TVL"});
}

// Processes 0 and 1 insert new0 to new49 and new100 to new149, while 2 and 3 save Saver0 and
// Saver1 over and over. The new names sort before the savers, so each insert moves the saver
// records; a save has to look up its position under the same lock with which it writes.
TEST_F(UserFile, SavesAndInsertsOfSeveralNodesAtOnceLoseNothing) {
  WriteUsers(tree_, {MakeUser("Saver0"), MakeUser("Saver1")});
  constexpr int kRounds = 50;
  std::vector<pid_t> children;
  for (int p = 0; p < 4; ++p) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      int code = 0;
      try {
        for (int i = 0; i < kRounds; ++i) {
          if (p < 2) {
            InsertUserRecord(MakeUser("new" + std::to_string(p * 100 + i)));
          } else {
            TUserRecord saver = MakeUser("Saver" + std::to_string(p - 2));
            saver.Calls = static_cast<uint16_t>(i + 1);
            // A failed save is remembered and the loop goes on; the parent sees it as a nonzero
            // exit code.
            if (SaveUserRecord(node_, saver) != SaveUserResult::kSaved)
              code = 2;
          }
        }
      } catch (...) {
        code = 1;
      }
      _exit(code);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<TUserRecord> stored = StoredUsers(tree_);
  // Two savers and 2 * 50 inserted users make 102 records; saving adds none.
  ASSERT_EQ(stored.size(), 2u + 2 * kRounds);
  for (const TUserRecord& user : stored) {
    if (user.UserName.Get().starts_with("Saver")) {
      // Each saver has a single writer, whose last round stores 50. A smaller number would mean
      // that an insert had written back an older copy of the record.
      EXPECT_EQ(user.Calls.Get(), kRounds) << user.UserName.Get();
    }
  }
}

TEST_F(UserFile, SavingAnnaLeavesANNAUntouched) {
  WriteUsers(tree_, {MakeUser("ANNA"), MakeUser("Anna"), MakeUser("Bert")});
  std::string before = tree_.ReadFile(kUsers);
  TUserRecord anna = MakeUser("Anna");
  anna.Calls = 99;
  EXPECT_EQ(SaveUserRecord(node_, anna), SaveUserResult::kSaved);
  std::vector<TUserRecord> stored = StoredUsers(tree_);
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(RecordToBytes(stored[0]), RecordToBytes(MakeUser("ANNA")));
  EXPECT_EQ(stored[1].Calls.Get(), 99);
  EXPECT_EQ(RecordToBytes(stored[2]), RecordToBytes(MakeUser("Bert")));
  // Calls goes from 4711 (0x1267) to 99 (0x0063), so both of its bytes change. They belong to the
  // second record, which starts at 1330; the rest of the file must be identical.
  EXPECT_EQ(DifferingRange(before, tree_.ReadFile(kUsers)),
            (std::pair<long, long>{1330 + 523, 1330 + 524}));
}

TEST_F(UserFile, SaveWithoutExactNameTakesTheUpperCasedMatch) {
  WriteUsers(tree_, {MakeUser("Meier"), MakeUser("Zander")});
  TUserRecord meier = MakeUser("meier");
  meier.Level = 9;
  EXPECT_EQ(SaveUserRecord(node_, meier), SaveUserResult::kSaved);
  std::vector<TUserRecord> stored = StoredUsers(tree_);
  // The stored name takes the caller's spelling, as the whole record is replaced.
  EXPECT_EQ(stored[0].UserName.Get(), "meier");
  EXPECT_EQ(stored[0].Level, 9);
  EXPECT_EQ(RecordToBytes(stored[1]), RecordToBytes(MakeUser("Zander")));
}

TEST_F(UserFile, NamesThatAreNeverSavedWriteNothing) {
  WriteUsers(tree_, {MakeUser("GAST"), MakeUser("Gast")});
  std::string before = tree_.ReadFile(kUsers);
  // Leaves the directory of the user file, so a save has to find it through the node settings. The
  // later checks show that the directory is still the same after the call.
  ASSERT_TRUE(ChangeDirectory("C:\\TORVEL"));
  for (const char* name : {"", "GAST", "GUEST", "KEIN LOGIN"}) {
    TUserRecord user = MakeUser(name);
    // Differs from the stored 4711, so a write to the GAST record would show in the file
    // comparison.
    user.Calls = 1;
    EXPECT_EQ(SaveUserRecord(node_, user), SaveUserResult::kNeverSaved);
  }
  EXPECT_EQ(tree_.ReadFile(kUsers), before);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL");
  // Compared exactly: "Gast" is an ordinary name.
  TUserRecord gast = MakeUser("Gast");
  gast.Calls = 2;
  EXPECT_EQ(SaveUserRecord(node_, gast), SaveUserResult::kSaved);
  EXPECT_EQ(GetCurrentDirectory(), "C:\\TORVEL");
  // Index 1 is "Gast"; the record in front of it is "GAST", which an upper-cased search would have
  // met first.
  EXPECT_EQ(StoredUsers(tree_)[1].Calls.Get(), 2);
}

TEST_F(UserFile, SaveOfAnUnknownUserShowsTheLineAndChangesNothing) {
  WriteUsers(tree_, {MakeUser("Bert")});
  std::string before = tree_.ReadFile(kUsers);
  EXPECT_EQ(SaveUserRecord(node_, MakeUser("Carla")),
            SaveUserResult::kNotFound);
  EXPECT_EQ(tree_.ReadFile(kUsers), before);
  EXPECT_EQ(Row(1), "*** USER: Carla nicht gefunden ***");
  EXPECT_EQ(screen_.BellCount(), 1);
  // The pause makes up 3,000,000 of these microseconds and the beep the other 300,000.
  EXPECT_EQ(clock_.SleptMicros(), 3300000);  // the beep and the 3 s
}

TEST_F(UserFile, NameTakenByUserOrCompany) {
  TUserRecord firm = MakeUser("Karl");
  firm.CompanyName = "Acme";
  WriteUsers(tree_, {firm, MakeUser("Zander")});
  EXPECT_TRUE(UserNameTaken("ACME"));
  EXPECT_TRUE(UserNameTaken("karl"));
  EXPECT_TRUE(UserNameTaken("ZANDER"));
  // Zander's company is "-", so the candidate does equal a stored field and is turned down by the
  // special case alone.
  EXPECT_FALSE(UserNameTaken("-"));  // "-" is no company
  EXPECT_FALSE(UserNameTaken("Otto"));
  // A missing file means that no name is taken; it is not an error.
  DeleteDosFile(kUsers);
  EXPECT_FALSE(UserNameTaken("Karl"));
}

TEST_F(UserFile, LookUpAndDelete) {
  WriteUsers(tree_, {MakeUser("ANNA"), MakeUser("Anna"), MakeUser("Bert")});
  auto found = FindUserRecord("Anna");
  ASSERT_TRUE(found);
  EXPECT_EQ(RecordToBytes(*found), RecordToBytes(MakeUser("Anna")));
  found = FindUserRecord("bert");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->UserName.Get(), "Bert");
  EXPECT_FALSE(FindUserRecord("Otto"));

  EXPECT_TRUE(DeleteUserRecord(MakeUser("Anna")));
  EXPECT_EQ(StoredNames(tree_), (std::vector<std::string>{"ANNA", "Bert"}));
  // Deleting needs the exact name. "ANNA" is still stored and FindUserRecord would return it for
  // "anna", but it must survive here.
  EXPECT_FALSE(DeleteUserRecord(MakeUser("anna")));
  EXPECT_EQ(RecordToBytes(StoredUsers(tree_)[0]),
            RecordToBytes(MakeUser("ANNA")));
}

TEST_F(UserFile, ANewFileIsReadableByOwnerAndGroupOnly) {
  InsertUserRecord(MakeUser("Anna"));
  struct stat info {};
  ASSERT_EQ(stat(tree_.HostPath(kUsers).c_str(), &info), 0);
  // The last octal digit holds the rights of others, none of which may be set. The next check
  // requires read and write for the owner.
  EXPECT_EQ(info.st_mode & 0007, 0u);
  EXPECT_EQ(info.st_mode & 0600, 0600u);
}

TEST_F(UserFile, ADamagedFileIsRefusedAndLeftAsItIs) {
  // One whole record and seven more bytes make 1337, which is not a multiple of 1330.
  std::string damaged = RecordToBytes(MakeUser("Anna")) + "partial";
  tree_.WriteFile(kUsers, damaged);
  for (int step = 0; step < 3; ++step) {
    try {
      if (step == 0)
        InsertUserRecord(MakeUser("Bert"));
      if (step == 1)
        SaveUserRecord(node_, MakeUser("Anna"));
      if (step == 2)
        DeleteUserRecord(MakeUser("Anna"));
      // Reached when the call of this step did not throw. Steps 0, 1 and 2 try the insert, the
      // save and the delete in turn.
      ADD_FAILURE() << "step " << step << " accepted a damaged file";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.Code(), kDiskReadError);
      // Upper-cased before the search, so the message may spell the file name in either case.
      EXPECT_NE(UpperCaseText(error.what()).find("TVLUSER.TVL"),
                std::string::npos)
          << error.what();
    }
    // Checked after each step, so the next one starts from the same damaged file.
    EXPECT_EQ(tree_.ReadFile(kUsers), damaged);
  }
}

TEST_F(UserFile, AFixtureFileKeepsEveryByteThroughAnInsert) {
  std::vector<TUserRecord> users = {MakeUser("Anna"), MakeUser("Carl"),
                                    MakeUser("Dora")};
  WriteUsers(tree_, users);
  std::string before = tree_.ReadFile(kUsers);
  InsertUserRecord(MakeUser("Bert"));
  std::string after = tree_.ReadFile(kUsers);
  ASSERT_EQ(after.size(), 4 * sizeof(TUserRecord));
  // Bert lands at index 1. Anna stays at offset 0, and the block of Carl and Dora moves unchanged
  // from 1330 to 2660.
  EXPECT_EQ(after.substr(0, 1330), before.substr(0, 1330));
  EXPECT_EQ(after.substr(2 * 1330), before.substr(1330));
}

}  // namespace
}  // namespace torvel
