#include "install/installation.h"

#include <gtest/gtest.h>

#include "base/board_file.h"
#include "base/port_settings.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/find_files.h"
#include "platform/dos/record_file.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

TEST(Installation, DemoTreeHoldsUsersBoardsAndWaitingMail) {
  testing::TempTree tree;  // restores the process's DOS state afterwards
  testing::TempDirectory target;
  InstallOptions options;
  options.Demo = true;
  options.ProgramDirectory = TORVEL_BIN_DIR;
  auto report = InstallOnHostDirectory(target.Path(), options);
  ASSERT_TRUE(report.Ok()) << report.Errors.front();
  // The outside programs the poll starts by their DOS names.
  for (const char* program :
       {"C:\\TORVEL\\PACKER\\LHA.EXE", "C:\\TORVEL\\PROTOS\\ZM.EXE",
        "C:\\TORVEL\\PROGRAMM\\KOLBURT.EXE"})
    EXPECT_TRUE(GetDosFileInfo(program).Exists) << program;
  // The package's own programs are the built ones, under their DOS names.
  for (const char* program : {"TORVEL", "TVL_TOSS", "checker", "CALLSTAT"}) {
    auto host = ResolveDosPath("C:\\TORVEL\\PROGRAMM\\" +
                               UpperCaseText(program) + ".EXE");
    ASSERT_TRUE(host && host->Exists) << program;
    // canonical() follows the link, so equal paths show that the DOS name leads to the built file
    // itself and not to a copy.
    EXPECT_EQ(std::filesystem::canonical(host->Host),
              std::filesystem::canonical(std::filesystem::path(TORVEL_BIN_DIR) /
                                         program))
        << program;
  }
  // The net password lies in POLL.TVL: the file is the owner's alone.
  auto status =
      std::filesystem::status(target.Path() / "TORVEL/PROGRAMM/POLL.TVL");
  EXPECT_EQ(status.permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);

  NodeSettings node;
  LoadPortSettings(node, "001");
  EXPECT_EQ(node.NodeDrive, "C");
  EXPECT_TRUE(node.NoModem);
  EXPECT_EQ(node.Setup.IdNode.Get(), "TVLDEMO");

  auto users = ReadAllRecords<TUserRecord>("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL");
  ASSERT_TRUE(users);
  ASSERT_EQ(users->Records.size(), 3u);
  // SYSOP was added first yet stands last: the records come back in name order, with BERND MUSTER
  // between the two.
  EXPECT_EQ(users->Records[0].UserName.Get(), "ANNA BEISPIEL");
  EXPECT_EQ(users->Records[2].UserName.Get(), "SYSOP");

  auto boards =
      ReadAllRecords<TBoardRecord>("C:\\TORVEL\\PROGRAMM\\bretter.TVL");
  ASSERT_TRUE(boards);
  ASSERT_EQ(boards->Records.size(), 2u);
  // PLAUDEREI likewise stands before TVL-NET/ALLGEMEIN, which was created first.
  EXPECT_EQ(boards->Records[0].Name.Get(), "PLAUDEREI");
  std::string dir = boards->Records[0].Directory.Get();
  EXPECT_TRUE(
      GetDosFileInfo("C:\\TORVEL\\BRETTER\\" + dir + "\\Tvlmail.TVL").Exists);
  EXPECT_EQ(FindFiles("C:\\TORVEL\\NET_TMP\\*.PKT").Value().size(), 1u);
}

TEST(Installation, MissingStandInsAreReported) {
  testing::TempTree tree;
  testing::TempDirectory target;
  testing::TempDirectory empty;
  InstallOptions options;
  options.ProgramDirectory = empty.Path().string();
  auto report = InstallOnHostDirectory(target.Path(), options);
  // LHA.EXE and ZM.EXE, in the order of the installer's table. The package programs are missing
  // too but add no error, since LinkPackagePrograms leaves out what was not built.
  ASSERT_EQ(report.Errors.size(), 2u);
  EXPECT_NE(report.Errors[0].find("LHA.EXE"), std::string::npos);
}

TEST(Installation, RunningAgainChangesNothingThatIsThere) {
  testing::TempTree tree;
  testing::TempDirectory target;
  InstallOptions options;
  options.Demo = true;
  options.ProgramDirectory = TORVEL_BIN_DIR;
  ASSERT_TRUE(InstallOnHostDirectory(target.Path(), options).Ok());
  std::string users =
      testing::ReadHostFile(target.Path() / "TORVEL/PROGRAMM/TVLUSER.TVL");
  auto again = InstallOnHostDirectory(target.Path(), options);
  EXPECT_TRUE(again.Ok());
  // This covers the mail too: the first run's packet still waits in NET_TMP, so no second one is
  // written.
  EXPECT_TRUE(again.Created.empty());
  EXPECT_EQ(
      testing::ReadHostFile(target.Path() / "TORVEL/PROGRAMM/TVLUSER.TVL"),
      users);
}

}  // namespace
}  // namespace torvel
