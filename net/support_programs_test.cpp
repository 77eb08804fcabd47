/*
 * Runs both programs through their main routines on a test tree and checks exit codes, packets and
 * the quarantine directory. The checker tests prepare a PAKET mark by hand and see whether it and
 * its packet survive; the TXT2PKT tests read the published packet back from NET_TMP.
 */
#include "net/support_programs.h"

#include <gtest/gtest.h>

#include "net/net_test_fixture.h"
#include "platform/runtime/program_exit.h"
#include "platform/text/cp_literal.h"

namespace torvel {
namespace {

using testing::MessagesOf;
using testing::NetTest;
using testing::NetTestTree;

// The port comes from the first word, as the checker needs it. For TXT2PKT that word is the source
// file.
ProgramContext Context(const std::vector<std::string>& words) {
  ProgramContext context;
  context.Arguments = words;
  context.Port = PortFromArgument(words.empty() ? "" : words[0]);
  return context;
}

TEST(Checker, PassesFromExactlyTheNeededFreeBlock) {
  EXPECT_TRUE(IsEnoughMemory(454226));
  EXPECT_FALSE(IsEnoughMemory(454225));
  // 8 GB does not fit in 32 bits, so this fails if the sum is ever narrowed.
  EXPECT_TRUE(IsEnoughMemory(8LL << 30));
}

class SupportPrograms : public NetTest {
 protected:
  std::vector<testing::ReadMessage> Packets() const {
    return net_.MessagesIn("C:\\TORVEL\\NET_TMP\\*.PKT");
  }
};

TEST_F(SupportPrograms, CheckerLeavesACutRunAndQuarantinesABadPacket) {
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\IN.PKT", "packet");
  const std::string mark = "C:\\TORVEL\\NET_TMP\\PAKET";
  // The second number of the progress line counts the runs that died at this message. At 0002 the
  // packet is left for the distributor to resume; at 0003 it has reached the limit.
  net_.Tree().WriteFile(mark, "IN.PKT\r\n000000000010 0002\r\n");
  ProgramContext one = Context({"001"});
  EXPECT_EQ(RunChecker(one), 0);
  EXPECT_TRUE(net_.Tree().Exists(mark));
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\IN.PKT"));

  net_.Tree().WriteFile(mark, "IN.PKT\r\n000000000010 0003\r\n");
  // The packet is bad by now, but only port 001 starts the quarantine.
  ProgramContext two = Context({"002"});
  EXPECT_EQ(RunChecker(two), 0);
  EXPECT_TRUE(net_.Tree().Exists(mark));

  EXPECT_EQ(RunChecker(one), 0);
  EXPECT_FALSE(net_.Tree().Exists(mark));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\IN.PKT"));
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\SCHROTT\\IN.PKT"), "packet");
  // One pause of 8 seconds in total: only the call that moved the packet slept, and no memory
  // warning added its 2 seconds.
  EXPECT_EQ(clock_.SleptMicros(), 8000000);
}

TEST_F(SupportPrograms, CheckerNeverFollowsAPathOutOfThePacketMark) {
  const std::string mark = "C:\\TORVEL\\NET_TMP\\PAKET";
  net_.Tree().WriteFile("C:\\TORVEL\\PROGRAMM\\WICHTIG.TVL", "keep");
  // A mark without a progress line counts as crashed, so this name does reach the move. It is
  // refused there because it is no plain file name, yet the move reports success and the mark is
  // removed.
  net_.Tree().WriteFile(mark, "..\\PROGRAMM\\WICHTIG.TVL\r\n");
  ProgramContext one = Context({"001"});
  EXPECT_EQ(RunChecker(one), 0);
  EXPECT_FALSE(net_.Tree().Exists(mark));
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\PROGRAMM\\WICHTIG.TVL"), "keep");
  // A mark naming a packet that is gone is only removed.
  net_.Tree().WriteFile(mark, "WEG.PKT\r\n");
  EXPECT_EQ(RunChecker(one), 0);
  EXPECT_FALSE(net_.Tree().Exists(mark));
  EXPECT_TRUE(NetTestTree::Names("C:\\TORVEL\\SCHROTT\\*.*").empty());
}

TEST_F(SupportPrograms, TextToPacketNeedsFiveWords) {
  ProgramContext context = Context({"A.TXT", "Hans", "Meier@OWN", "X@Y"});
  EXPECT_EQ(RunTextToPacket(context), 0);
  EXPECT_TRUE(Packets().empty());
}

TEST_F(SupportPrograms, TextToPacketWritesOneMessageOfTheFile) {
  // The literal is split after \x1A because a hex escape takes in every hex digit that follows,
  // and the 1 would become part of it.
  net_.Tree().WriteFile("C:\\TORVEL\\PROGRAMM\\LISTE.TXT",
                        "Zeile\x1A"
                        "1\x1A\r\n" +
                            std::string(300, 'L') + "\r\nohne Ende");
  ProgramContext context =
      Context({"C:\\TORVEL\\PROGRAMM\\LISTE.TXT", "Hans", "Meier@ALPHA",
               "anna$b$c@own", "Neue", "Liste"});
  EXPECT_EQ(RunTextToPacket(context), 0);
  auto packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  const auto& m = packets[0];
  // RunTextToPacket passes the names on as typed; the upper case comes from the packet side, and
  // the subject is spared from it.
  EXPECT_EQ(m.Header.Recipient, "ANNA%B$C@OWN");
  EXPECT_EQ(m.Header.Sender, "HANS MEIER@ALPHA");
  EXPECT_EQ(m.Header.Subject, "Neue Liste");
  EXPECT_EQ(m.Header.DateStamp, "2403151000");
  EXPECT_EQ(m.Header.Route, "");
  // Only the date and time are compared, 10 + 8 characters, because a random number follows.
  EXPECT_EQ(m.Header.MessageId.substr(0, 18), "15.03.202410:00:00");
  EXPECT_NE(m.Header.MessageId.find("@TVL2PKT_MAILER"), std::string::npos);
  // The first 1Ah of the line became a blank and the second stayed. The last line had no line end
  // in the file and gets one.
  EXPECT_EQ(m.Body,
            "Zeile 1\x1A\r\n" + std::string(300, 'L') + "\r\nohne Ende\r\n");
  EXPECT_EQ(m.Header.Length, std::to_string(m.Body.size()));

  // Five words are the fewest that work. The first packet is still there, so the loop searches for
  // the new one by its subject.
  ProgramContext oneWord = Context({"C:\\TORVEL\\PROGRAMM\\LISTE.TXT", "Hans",
                                    "Meier@ALPHA", "X@Y", "Wort"});
  EXPECT_EQ(RunTextToPacket(oneWord), 0);
  bool found = false;
  for (const auto& p : Packets())
    found = found || p.Header.Subject == "Wort";
  EXPECT_TRUE(found);
}

TEST_F(SupportPrograms, TextToPacketWithoutItsSourceEndsWithTheRunTimeError) {
  ProgramContext context = Context(
      {"C:\\TORVEL\\PROGRAMM\\NIX.TXT", "Hans", "Meier@ALPHA", "X@Y", "Wort"});
  // Caught by hand because the error code matters, not just the type; FAIL covers a call that
  // returns.
  try {
    RunTextToPacket(context);
    FAIL();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.Code(), kFileNotFound);
  }
  EXPECT_TRUE(Packets().empty());
}

TEST(TextToPacket, BodyLinesEndWithCrLfAndLoseTheEndMark) {
  EXPECT_EQ(TextFileBody(""), "");
  EXPECT_EQ(TextFileBody("a\r\nb"), "a\r\nb\r\n");
  // A bare LF ends a line too, and the lone 1Ah at the end leaves no empty line behind.
  EXPECT_EQ(TextFileBody("a\nb\r\n\x1A"), "a\r\nb\r\n");
  // Here the marks share the line with text, so the line is kept and only its first mark turns
  // into a blank.
  EXPECT_EQ(TextFileBody("\x1A\x1Ax\r\n"), " \x1Ax\r\n");
}

}  // namespace
}  // namespace torvel
