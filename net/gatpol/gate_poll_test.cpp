/*
 * Checks the address rewriting in both directions and the program's start-up on a temporary DOS
 * tree, without a modem. GatePollTest calls the two conversion functions directly and reads back
 * what they wrote, for outgoing mail by unpacking the real archive. GatePollProgram adds the
 * settings files and runs RunGatePoll, in both of its tests with EINGANG, so that it returns
 * before the port is opened.
 */
#include "net/gatpol/gate_poll.h"

#include <gtest/gtest.h>

#include "net/poll/lzh_listing.h"
#include "net/poll/poll_test_support.h"
#include "platform/dos/dos_state.h"
#include "tests/support/exit_code.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::MessagesOf;
using testing::PacketOf;
using testing::PollLibraryTest;
using testing::ReadMessage;
using testing::TestMessage;

class GatePollTest : public PollLibraryTest {
 protected:
  GatePollTest() {
    net_.Poll.PollServer = "GATE2";
    net_.Tree().MakeDirectories("C:\\TORVEL\\SEND");
  }

  static TestMessage Private(const std::string& to, const std::string& from) {
    TestMessage m;
    m.Recipient = to;
    m.Sender = from;
    m.Route = "FERN";
    // The length is given because the text holds a zero byte, which would otherwise end it: 4
    // letters, 2 control bytes and CR LF make 8. The zero and 0x1A, the DOS end-of-file mark, show
    // that a body passes through byte for byte.
    m.Body = std::string("Text\x00\x1A\r\n", 8);
    return m;
  }
  // A board name has no @ part, so gating must leave the recipient alone and rewrite just the
  // sender.
  static TestMessage Board(const std::string& from) {
    TestMessage m;
    m.Recipient = "GATE/BRETT";
    m.Sender = from;
    m.Route = "FERN";
    return m;
  }

  // The messages packed for the second server.
  std::vector<ReadMessage> Packed() {
    fs::path dir = net_.Tree().Root() / "unpacked";
    fs::create_directories(dir);
    std::string archive =
        net_.Tree().HostPath("C:\\TORVEL\\GATE2\\PUFFER.LZH").string();
    EXPECT_EQ(testing::RunHostLha(dir, {"e", archive}), 0);
    std::vector<ReadMessage> all;
    // Directory order is not defined, but the outgoing mail is one packet, so the messages keep
    // their order and the tests may index them.
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string bytes = testing::ReadHostFile(entry.path());
      for (ReadMessage& m : MessagesOf(bytes))
        all.push_back(std::move(m));
    }
    return all;
  }

  // The text is set to fit the flag, since only RunGatePoll derives one from the other. The result
  // refers to poll_ and must not outlive the fixture.
  GatePoll Gate(bool gating) {
    return GatePoll{poll_, "GATE2", gating, gating ? "JA" : "NEIN"};
  }
};

TEST_F(GatePollTest, OutgoingMailIsGatedForTheSecondServer) {
  net_.Tree().WriteFile(
      "C:\\TORVEL\\SEND\\A.PKT",
      PacketOf({Private("HANS%FERN@GATE2", "ANNA@OWN"), Board("ANNA@OWN")}));
  // RunGatePoll makes this change before the call; GateOutgoingMail does not do it itself.
  ChangeDirectory("C:\\TORVEL\\SEND");
  GateOutgoingMail(Gate(true));
  // Empty means two things: the conversion removed A.PKT, and the new packet was deleted because
  // LHA had taken it.
  EXPECT_TRUE(testing::NetTestTree::Names("C:\\TORVEL\\SEND\\*.*").empty());
  auto out = Packed();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].Header.Recipient, "HANS@FERN");
  // The user's own node appears twice: once folded into the name, once as the node the other net
  // replies to.
  EXPECT_EQ(out[0].Header.Sender, "ANNA%OWN@OWN");
  EXPECT_EQ(out[0].Header.Route, "FERN OWN");
  EXPECT_EQ(out[0].Body, std::string("Text\x00\x1A\r\n", 8));
  EXPECT_EQ(out[1].Header.Recipient, "GATE/BRETT");
  EXPECT_EQ(out[1].Header.Sender, "ANNA%OWN@OWN");
}

TEST_F(GatePollTest, IncomingMailLooksLikeMailOfOneNode) {
  net_.Tree().WriteFile(
      "C:\\TORVEL\\TEMPPKT\\IN.PKT",
      PacketOf({Private("ANNA%BOX@OWN", "HANS@FERN"), Board("EVA@FERN")}));
  GateIncomingMail(Gate(true));
  // The distribution is held back only while the conversion runs, so the flag must be gone
  // afterwards.
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\STOP.TVL"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\TEMPPKT\\IN.PKT"));
  auto in = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\POLLDAT.001");
  ASSERT_EQ(in.size(), 2u);
  EXPECT_EQ(in[0].Header.Recipient, "ANNA@BOX");
  // The sender now seems to live on GATE2, which is how the whole foreign net looks like one node.
  EXPECT_EQ(in[0].Header.Sender, "HANS%FERN@GATE2");
  EXPECT_EQ(in[0].Header.Route, "FERN OWN");
  EXPECT_EQ(in[1].Header.Recipient, "GATE/BRETT");
  EXPECT_EQ(in[1].Header.Sender, "EVA%FERN@GATE2");
}

// With gating off the mail still takes the same path through conversion and packing; only the
// addresses stay.
TEST_F(GatePollTest, WithoutGatingEveryAddressStays) {
  net_.Tree().WriteFile("C:\\TORVEL\\TEMPPKT\\IN.PKT",
                        PacketOf({Private("ANNA%BOX@OWN", "HANS@FERN")}));
  net_.Tree().WriteFile("C:\\TORVEL\\SEND\\A.PKT",
                        PacketOf({Private("HANS%FERN@GATE2", "ANNA@OWN")}));
  GateIncomingMail(Gate(false));
  ChangeDirectory("C:\\TORVEL\\SEND");
  GateOutgoingMail(Gate(false));
  auto in = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\POLLDAT.001");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].Header.Recipient, "ANNA%BOX@OWN");
  EXPECT_EQ(in[0].Header.Sender, "HANS@FERN");
  auto out = Packed();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Header.Recipient, "HANS%FERN@GATE2");
  EXPECT_EQ(out[0].Header.Sender, "ANNA@OWN");
}

class GatePollProgram : public GatePollTest {
 protected:
  GatePollProgram() {
    net_.Write("POLL.TVL", RecordToBytes(net_.Poll));
    // Ten lines in the order ReadGatePollIni expects; the sixth, 001, is the one it passes over.
    net_.Write("GATPOL.INI",
               "OWN\r\n3\r\n0815\r\nGATE2\r\n38400\r\n001\r\nATZ\r\nATDT\r\n"
               "GEHEIM\r\nJA\r\n");
    // RunGatePoll opens GATPOL.INI by its bare name, so the directory must be this one.
    ChangeDirectory("C:\\TORVEL\\PROGRAMM");
  }
  int Run(const std::vector<std::string>& words) {
    ProgramContext context;
    context.Arguments = words;
    context.Port = PortFromArgument(words.empty() ? "" : words[0]);
    int code = -1;
    // The program may halt or return. A halt gives a code of 0 or more, which wins; otherwise the
    // value returned counts.
    int halted = testing::ExitCodeOf([&] { code = RunGatePoll(context); });
    return halted >= 0 ? halted : code;
  }
};

TEST_F(GatePollProgram, IncomingModeConvertsWithoutDialling) {
  net_.AddSystem("GATE2");
  net_.Tree().WriteFile("C:\\TORVEL\\TEMPPKT\\IN.PKT",
                        PacketOf({Private("ANNA%BOX@OWN", "HANS@FERN")}));
  EXPECT_EQ(Run({"001", "EINGANG"}), 0);
  auto in = net_.MessagesIn("C:\\TORVEL\\NET_TMP\\POLLDAT.001");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].Header.Sender, "HANS%FERN@GATE2");
  // MUL.001 is written shortly before dialling, so its absence shows the run never got that far.
  EXPECT_FALSE(net_.Has("MUL.001"));
}

TEST_F(GatePollProgram, AServerNotEnteredAsSystemIsNotPolled) {
  // GATE2 from GATPOL.INI would pass the check, so a refusal proves that the third word took its
  // place.
  net_.AddSystem("GATE2");
  net_.Tree().WriteFile("C:\\TORVEL\\TEMPPKT\\IN.PKT",
                        PacketOf({Private("ANNA%BOX@OWN", "HANS@FERN")}));
  // Answers the wait for a key after the refusal; the help does not wait when arguments are given.
  PushKeys("Enter");
  // The third word names another server, which NETCALL.TVL lacks.
  EXPECT_EQ(Run({"001", "EINGANG", "ANDERER"}), 0);
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\TEMPPKT\\IN.PKT"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\POLLDAT.001"));
}

}  // namespace
}  // namespace torvel
