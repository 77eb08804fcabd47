/*
 * Checks the system file reader, and the net board defaults with it, on files built byte by byte
 * in a temporary tree. SystemImage places the fields through PutString at explicit offsets, so a
 * field moved in the struct shows up as a wrong value. The damaged files are the same images cut
 * short.
 */
#include "base/system_file.h"

#include <gtest/gtest.h>

#include "base/net_board_defaults.h"
#include "platform/runtime/program_exit.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

using testing::TempTree;

// string[n] at `offset` of an image.
void PutString(std::string& image, std::size_t offset, std::string_view text) {
  // The length byte comes first, then the text; bytes behind the text keep what the image held.
  // The text must fit its field, since nothing is cut here.
  image[offset] = static_cast<char>(text.size());
  image.replace(offset + 1, text.size(), text);
}

std::string SystemImage(std::string_view name, std::string_view domain,
                        std::string_view level, uint16_t rights) {
  // A filler other than zero fills the unused string tails and unset fields, so the write-back
  // check notices when one of them is cleared.
  std::string image(199, '\x5A');
  PutString(image, 0, name);
  PutString(image, 9, "Beschreibung");
  PutString(image, 30, "POINTUSER");
  PutString(image, 51, "GEHEIM");
  PutString(image, 82, domain);
  PutString(image, 189, level);
  image[191] = 1;
  image[192] = 0;
  // Rights are stored low byte first: 0x0025 becomes 0x25, then 0x00.
  image[193] = static_cast<char>(rights & 0xFF);
  image[194] = static_cast<char>(rights >> 8);
  return image;
}

TEST(SystemFile, RecordsReadFieldByFieldFromTheirOffsets) {
  TempTree tree;
  // 0x0025 sets bits 0, 2 and 5 and 0x0002 only bit 1, so the two records differ in the rights
  // checked below.
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL",
                 SystemImage("ALPHA", "DE", "3", 0x0025) +
                     SystemImage("BETA", "", "0", 0x0002));
  auto systems = ReadSystemRecords("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL");
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_EQ(systems[0].Name.Get(), "ALPHA");
  EXPECT_EQ(systems[0].Description.Get(), "Beschreibung");
  EXPECT_EQ(systems[0].UserName.Get(), "POINTUSER");
  EXPECT_EQ(systems[0].Domain.Get(), "DE");
  EXPECT_EQ(systems[0].Level.Get(), "3");
  EXPECT_EQ(systems[0].MailerType.Get(), 1);
  EXPECT_TRUE(HasSystemRight(systems[0], kRightInternetMail));
  EXPECT_TRUE(HasSystemRight(systems[0], kRightOrderBoards));
  EXPECT_TRUE(HasSystemRight(systems[0], kRightCreateBoards));
  EXPECT_FALSE(HasSystemRight(systems[0], kRightGateMail));
  EXPECT_TRUE(HasSystemRight(systems[1], kRightGateMail));
  EXPECT_FALSE(HasSystemRight(systems[1], kRightOrderBoards));

  EXPECT_EQ(FindSystemRecord(systems, "BETA")->Name.Get(), "BETA");
  // The lookup does not fold case; the caller must pass the stored form.
  EXPECT_FALSE(FindSystemRecord(systems, "beta"));
  // A record read and written back keeps every byte.
  EXPECT_EQ(RecordToBytes(systems[0]), SystemImage("ALPHA", "DE", "3", 0x25));
}

TEST(SystemFile, MissingFileHasNoSystemsAndACutRecordIsAnError) {
  TempTree tree;
  EXPECT_TRUE(ReadSystemRecords("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL").empty());
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL",
                 SystemImage("ALPHA", "DE", "3", 0).substr(0, 150));
  try {
    ReadSystemRecords("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL");
    // Without this line a read that raises nothing would pass the test.
    FAIL() << "a cut record was read";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kDiskReadError);
  }
}

TEST(NetBoardDefaults, RecordIsReadWholeAndMissingGivesEmptyDefaults) {
  TempTree tree;
  const char* path = "C:\\TORVEL\\PROGRAMM\\NET_STAND.TVL";
  TNetBoardDefaults none = ReadNetBoardDefaults(path);
  EXPECT_TRUE(none.Drive.Empty());
  EXPECT_EQ(DefaultLevel(none.ReadLevel), 0);

  // One string of two characters and four of one, each with its length byte: 3 + 4 * 2 = 11 bytes.
  std::string image(11, '\0');
  PutString(image, 0, "30");
  PutString(image, 3, "2");
  PutString(image, 5, "5");
  PutString(image, 7, "1");
  PutString(image, 9, "D");
  tree.WriteFile(path, image);
  TNetBoardDefaults defaults = ReadNetBoardDefaults(path);
  EXPECT_EQ(defaults.DeleteDays.Get(), "30");
  EXPECT_EQ(DefaultLevel(defaults.ContentLevel), 2);
  EXPECT_EQ(DefaultLevel(defaults.WriteLevel), 5);
  EXPECT_EQ(DefaultLevel(defaults.ReadLevel), 1);
  EXPECT_EQ(defaults.Drive.Get(), "D");

  // Ten bytes lose the drive letter; a short record raises, unlike a missing file.
  tree.WriteFile(path, image.substr(0, 10));
  EXPECT_THROW(ReadNetBoardDefaults(path), RunTimeError);
}

}  // namespace
}  // namespace torvel
