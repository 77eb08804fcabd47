#include "base/user_file.h"

#include <gtest/gtest.h>

#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

using testing::DifferingRange;
using testing::RecordFixture;

// A user as the layout table places the fields, written byte by byte.
std::string UserImage(std::string_view name) {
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
  EXPECT_EQ(RecordToBytes(user), image);
}

TEST(UserRecord, AFieldEditChangesOnlyItsBytes) {
  std::string image = UserImage("Anna");
  auto user = RecordFromBytes<TUserRecord>(image);
  user.Calls = 4712;
  EXPECT_EQ(DifferingRange(image, RecordToBytes(user)),
            (std::pair<long, long>{523, 523}));
  user = RecordFromBytes<TUserRecord>(image);
  user.Town = "X";  // shorter: the slack behind it keeps its bytes
  EXPECT_EQ(DifferingRange(image, RecordToBytes(user)),
            (std::pair<long, long>{145, 146}));
  user = RecordFromBytes<TUserRecord>(image);
  user.Signature[2] = "Tschuess";
  auto [first, last] = DifferingRange(image, RecordToBytes(user));
  EXPECT_GE(first, 1279);
  EXPECT_LE(last, 1279 + 8);
}

}  // namespace
}  // namespace torvel
