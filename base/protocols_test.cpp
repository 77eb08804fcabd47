#include "base/protocols.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

ProtocolMacroValues Com2At38400(bool fossil) {
  ProtocolMacroValues values;
  values.BaudRate = 38400;
  values.ComNumber = 2;
  values.FossilInUse = fossil;
  return values;
}

TEST(ProtocolMacros, ExpandTable) {
  struct Case {
    const char* line;
    bool fossil;
    const char* file;
    const char* uploads;
    const char* expected;
  };
  const Case cases[] = {
      {"ZM $fossil -c$port sz $dateiname", true, "C:\\X.ZIP", "",
       "ZM -f -c2 sz C:\\X.ZIP"},
      // Without FOSSIL the macro goes, the blanks on both sides stay.
      {"ZM $fossil -c$port sz $dateiname", false, "C:\\X.ZIP", "",
       "ZM  -c2 sz C:\\X.ZIP"},
      {"ZM $fossil -c$port rz $uploadverz", false, "", "C:\\TORVEL\\GET",
       "ZM  -c2 rz C:\\TORVEL\\GET"},
      {"X -b$BAUD -p$Port", false, "", "", "X -b38400 -p2"},
      // Each macro at its first place only.
      {"X $PORT $PORT", false, "", "", "X 2 $PORT"},
      // Values are inserted as they are, never expanded again.
      {"X $DATEINAME $FOSSIL", true, "C:\\$FOSSIL.ZIP", "",
       "X C:\\$FOSSIL.ZIP -f"},
      {"X $DATEINAME -c$PORT", false, "D:\\UP\\$PORT.ZIP", "",
       "X D:\\UP\\$PORT.ZIP -c2"},
      {"X $UPLOADVERZ $BAUD", false, "", "C:\\$BAUD", "X C:\\$BAUD 38400"},
      {"no macros here", true, "F", "U", "no macros here"},
      {"", true, "F", "U", ""},
      // A macro that ends the line, and one not quite spelt out.
      {"rz $uploadver", false, "", "C:\\U", "rz $uploadver"},
      {"sz$dateiname", false, "A.B", "", "szA.B"},
  };
  for (const Case& c : cases) {
    ProtocolMacroValues values = Com2At38400(c.fossil);
    values.FileName = c.file;
    values.UploadDirectory = c.uploads;
    EXPECT_EQ(ExpandProtocolMacros(c.line, values), c.expected) << c.line;
  }
}

TEST(ProtocolMacros, ReplaceAtWorksLikeDeleteAndInsert) {
  std::string text = "abcdef";
  ReplaceAt(text, "XY", 2, 3);
  EXPECT_EQ(text, "aXYef");
  ReplaceAt(text, "!", 6, 10);  // past the end: appended
  EXPECT_EQ(text, "aXYef!");
  ReplaceAt(text, "-", 1, 0);
  EXPECT_EQ(text, "-aXYef!");
}

TEST(ProtocolMacros, FindProtocolIgnoresCaseAndTrailingBlanks) {
  TProtocolRecord zmodem = DefaultProtocolRecord();
  auto ymodem = ZeroRecord<TProtocolRecord>();
  ymodem.ProtocolName = "Ymodem  ";
  std::vector<TProtocolRecord> protocols = {ymodem, zmodem};
  auto found = FindProtocol(protocols, "zmodem ");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->ProtocolName.Get(), "ZMODEM");
  EXPECT_TRUE(FindProtocol(protocols, "YMODEM"));
  EXPECT_FALSE(FindProtocol(protocols, "KERMIT"));
  EXPECT_FALSE(FindProtocol({}, "ZMODEM"));
}

TEST(ProtocolMacros, DefaultRecordIsTheZmodemEntry) {
  TProtocolRecord record = DefaultProtocolRecord();
  EXPECT_EQ(record.ProtocolName.Get(), "ZMODEM");
  EXPECT_EQ(record.SendCommand.Get(), "ZM $fossil -c$port sz $dateiname");
  EXPECT_EQ(record.ReceiveCommand.Get(), "ZM $fossil -c$port rz $uploadverz");
}

TEST(ProtocolMacros, LocalDownloadTargetCutsADriveRoot) {
  EXPECT_EQ(LocalDownloadTarget("D:\\", "C:\\TORVEL\\BRETTER\\7\\X.ZIP"),
            "D:\\X.ZIP");
  EXPECT_EQ(LocalDownloadTarget("D:\\DL", "C:\\FILES\\A.TXT"), "D:\\DL\\A.TXT");
  EXPECT_EQ(LocalDownloadTarget("A:", "NAME.EXT"), "A:\\NAME.EXT");
}

}  // namespace
}  // namespace torvel
