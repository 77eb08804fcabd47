#include "base/mailbox_database.h"

#include <gtest/gtest.h>

#include "tests/support/record_fixture.h"

namespace torvel {
namespace {

TEST(MailboxRecord, ReadsTheTwelveFieldsAtTheirOffsets) {
  testing::RecordFixture image(612);
  const char* const texts[12] = {
      "Alpha-Box",  "Hans Meier",   "Eva",        "TVL-NET, Z-NETZ",
      "0421 12345", "28195 Bremen", "28800",      "rund um die Uhr",
      "PC, Amiga",  "Spiele",       "01.01.1993", "TORVEL"};
  for (std::size_t i = 0; i < 12; ++i)
    image.String(51 * i, 50, texts[i]);
  auto record = RecordFromBytes<TMailboxRecord>(image.Bytes());
  const PascalString<50>* fields[12] = {
      &record.Name,     &record.SysopName,   &record.CoSysop,
      &record.Networks, &record.Phone,       &record.Place,
      &record.MaxBaud,  &record.OnlineTimes, &record.Computers,
      &record.Specials, &record.OnlineSince, &record.Software};
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(fields[i]->Get(), texts[i]) << i;
  EXPECT_EQ(RecordToBytes(record), image.Bytes());
}

}  // namespace
}  // namespace torvel
