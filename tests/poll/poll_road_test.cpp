// One poll of the server on real parts: TVL_TOSS's flow in this process
// dials the modem simulator on a pseudo-terminal, logs in, sends its
// buffer with the real sz through the tree's ZM stand-in and the upload
// batch (COMMAND, KOLBURT), receives the server's buffer with the real
// rz, unpacks it with the real lha into NET_TMP; the next run puts the
// mail into the boards.  And the ways a poll fails, each leaving the
// buffer for the next poll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "base/protocols.h"
#include "base/serial_driver.h"
#include "install/installation.h"
#include "net/net_program.h"
#include "net/net_test_fixture.h"
#include "net/packet_filter.h"
#include "net/poll/lzh_listing.h"
#include "net/poll/poll_test_support.h"
#include "platform/exec/process.h"
#include "platform/text/cp_literal.h"
#include "tests/support/exit_code.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/paced_clock.h"
#include "tests/support/poll_server_simulator.h"
#include "tests/support/temp_directory.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::ExitCodeOf;
using testing::ModemSimulator;
using testing::NetTest;
using testing::PacedVirtualClock;
using testing::PollServerSimulator;
using testing::TempDirectory;
using testing::TestMessage;
using Ending = PollServerSimulator::Ending;

std::string ReadHost(const fs::path& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      bytes.append(buffer, got);
    std::fclose(file);
  }
  return bytes;
}

void WriteHost(const fs::path& path, std::string_view bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The real archiver, as a server would pack its buffer.
int Lha(const fs::path& directory, std::vector<std::string> arguments) {
  return testing::RunHostLha(directory, std::move(arguments));
}

std::vector<std::string> EntryNames(const std::string& archive) {
  std::vector<std::string> names;
  auto entries = ListLzhEntries(archive);
  if (entries)
    for (const LzhEntry& entry : *entries)
      names.push_back(entry.Name);
  return names;
}

class PollRoad : public NetTest {
 protected:
  static constexpr const char* kServerBuffer = "C:\\TORVEL\\SERVER\\PUFFER.LZH";

  PollRoad() : modem_(line_.Path() / "com1") {}

  void SetUp() override {
    setenv("TORVEL_COM1", modem_.Device().c_str(), 1);
    setenv("COMSPEC", (fs::path(TORVEL_BIN_DIR) / "COMMAND").c_str(), 1);
    InitSerialUnit();
    net_.AddUsers({"ANNA"});
    // A board that goes to the server, so the outgoing filter the poll
    // runs first (DBF2TVL NETMAILS) lets this box's message pass.
    TBoardRecord board = net_.AddBoard("TVL-NET/TEST", 5);
    board.Switches = static_cast<uint16_t>(kBoardActiveBit |
                                           (1u << (kBoardFlagToServer - 1)));
    net_.Write("bretter.TVL", RecordToBytes(board));
    WriteNodeFiles();
    InstallOptions options;
    options.ProgramDirectory = TORVEL_BIN_DIR;
    InstallReport report = InstallTree(options);
    ASSERT_TRUE(report.Ok()) << report.Errors.front();
    net_.Write("POLL.001", "");
    // The mail of this box for the server.
    net_.Tree().WriteFile("C:\\TORVEL\\NET\\X.PKT",
                          testing::PacketOf({Outgoing()}));
    fs::create_directories(serverIn_.Path());
    MakeServerBuffer();
  }

  void TearDown() override {
    ClosePort();
    InitSerialUnit();
    unsetenv("TORVEL_COM1");
    unsetenv("COMSPEC");
  }

  void WriteNodeFiles() {
    auto port = ZeroRecord<TPortRecord>();
    port.Port = "001";
    port.NodeName = "Testbox";
    port.Drive = "C";
    net_.Write("TVLPORTS.TVL", RecordToBytes(port));
    auto modem = ZeroRecord<TModemSettings>();
    modem.ComIndex = 0;
    modem.BaudIndex = 6;
    modem.ResetCommand = "ATZ";
    modem.HangUpCommand = "ATH0";
    net_.Write("TVLMODEM.001", RecordToBytes(modem));
    std::string table;
    for (int i = 0; i < 8; ++i) {
      auto address = ZeroRecord<TPortAddress>();
      address.Base = 0x3F8;
      address.Irq = 4;
      table += RecordToBytes(address);
    }
    net_.Write("ADR&IRQ.TVL", table);
    net_.Setup.NetProtocol = "ZMODEM";
    net_.Write("TVL_SETUP.CFG", RecordToBytes(net_.Setup));
    net_.Write("TVLPROT.TVL", RecordToBytes(DefaultProtocolRecord()));
    net_.Poll.PhoneNumber = "0815";
    net_.Poll.LoginName = "OWNLOGIN";
    net_.Poll.Password = "GEHEIM";
    net_.Poll.InitString = "AT&F";
    net_.Poll.DialCommand = "ATDT";
    net_.Poll.BaudText = "38400";
    net_.Poll.Switches = static_cast<uint16_t>(1u << kPollAcceptEveryBoard);
    net_.Write("POLL.TVL", RecordToBytes(net_.Poll));
  }

  static TestMessage Outgoing() {
    TestMessage m;
    m.Recipient = "TVL-NET/TEST";
    m.Sender = "ANNA@OWN";
    m.Route = "OWN";
    m.MessageId = "7@OWN.TVL.DE";
    m.Body = "Von uns an alle\r\n";
    return m;
  }

  // The server's buffer: a packet named PUFFER. with a board message and
  // a private one for ANNA, and a text that belongs in BIN.
  void MakeServerBuffer() {
    fs::path dir = serverOut_.Path();
    TestMessage board;
    board.Recipient = "TVL-NET/TEST";
    board.Sender = "HANS@ALPHA";
    board.Route = "ALPHA SRV";
    board.MessageId = "1@ALPHA.DE";
    board.Body = "Hallo Brett\r\n";
    TestMessage mail;
    mail.Recipient = "ANNA@OWN";
    mail.Sender = "HANS@ALPHA";
    mail.Route = "ALPHA SRV";
    mail.MessageId = "2@ALPHA.DE";
    mail.Body = "Hallo Anna\r\n";
    WriteHost(dir / "PUFFER.", testing::PacketOf({board, mail}));
    WriteHost(dir / "XYZ.TXT", "Liesmich\r\n");
    ASSERT_EQ(Lha(dir, {"a", "PUFFER.LZH", "PUFFER.", "XYZ.TXT"}), 0);
    fs::remove(dir / "PUFFER.");
    fs::remove(dir / "XYZ.TXT");
  }

  PollServerSimulator::Script Script(Ending end = Ending::kComplete) const {
    PollServerSimulator::Script script;
    script.Login = "OWNLOGIN";
    script.Node = "OWN";
    script.Password = "GEHEIM";
    script.End = end;
    script.Outgoing = serverOut_.Path() / "PUFFER.LZH";
    return script;
  }

  int Run() {
    ProgramContext context;
    context.Arguments = {"001"};
    context.Port = "001";
    int code = -1;
    int halted = ExitCodeOf([&] { code = RunNetProgram(context); });
    ClosePort();
    return halted >= 0 ? halted : code;
  }

  std::string PollLog() const { return net_.Read("NETPROTO.001"); }
  bool Logged(const std::string& line) const {
    return PollLog().find(line) != std::string::npos;
  }
  // The buffer waits for the next poll with this box's packet in it.
  void ExpectBufferKept() const {
    std::string buffer = net_.Tree().ReadFile(kServerBuffer);
    EXPECT_EQ(EntryNames(buffer), std::vector<std::string>{"X.PKT"});
    EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET\\X.PKT"));
  }

  TempDirectory line_;
  ModemSimulator modem_;
  TempDirectory serverIn_;
  TempDirectory serverOut_;
  PacedVirtualClock paced_;
  ScopedClock pacedScope_{paced_};
};

TEST_F(PollRoad, MailGoesUpAndComesDownIntoTheBoards) {
  PollServerSimulator server(modem_, Script(), serverIn_.Path());
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(server.Stage(), "done");
  EXPECT_EQ(server.Answers(),
            (std::vector<std::string>{"OWNLOGIN", "OWN", "GEHEIM"}));
  EXPECT_EQ(server.ReceiverExit(), 0);
  EXPECT_EQ(server.SenderExit(), 0);

  // The server holds this box's buffer with its packet.
  std::string received = ReadHost(serverIn_.Path() / "PUFFER.LZH");
  EXPECT_EQ(EntryNames(received), std::vector<std::string>{"X.PKT"});
  EXPECT_FALSE(net_.Tree().Exists(kServerBuffer));
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\TVL\\SERVER.LZH"));

  // The server's buffer came, was saved and unpacked.
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\SICHER\\PUFFER.LZH"),
            ReadHost(serverOut_.Path() / "PUFFER.LZH"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\GET\\PUFFER.LZH"));
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\PUFFER.PKT"));
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\BIN\\XYZ.TXT"), "Liesmich\r\n");

  EXPECT_FALSE(net_.Has("POLL.001"));
  EXPECT_FALSE(net_.Has("RCALL"));
  EXPECT_EQ(net_.Read("CHECK.001"), "XXXXX\r\n");
  EXPECT_TRUE(Logged("- Puffer wurde einwandfrei übertragen..."_cp));
  EXPECT_TRUE(Logged("- Empfange neuen Puffer mit: "));
  EXPECT_TRUE(Logged("- Passwort  : OK"));
  EXPECT_EQ(PollLog().find("GEHEIM"), std::string::npos);
  std::string login = net_.Read("LOGIN.001");
  EXPECT_TRUE(login.starts_with("NETCALL\r\n001: NETCALL an SRV\r\n")) << login;
  EXPECT_GE(modem_.DtrDrops(), 1);
  EXPECT_FALSE(modem_.IsConnected());

  // The next run distributes what came.
  EXPECT_EQ(Run(), 0);
  auto board = net_.BoardIndexRecords(5);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].MessageId.Get(), "1@ALPHA.DE");
  auto mail = net_.PrivateIndex();
  ASSERT_EQ(mail.size(), 1u);
  EXPECT_EQ(mail[0].Recipient.Get(), "ANNA");
}

// The program as the start batch runs it, on real time: one poll, then
// the run that distributes what came.
TEST_F(PollRoad, TheProgramPollsAndThenDistributes) {
  PollServerSimulator::Script script = Script();
  script.GreetingDelay = std::chrono::milliseconds(3000);
  PollServerSimulator server(modem_, script, serverIn_.Path());
  ProcessRequest request;
  request.Program = fs::path(TORVEL_BIN_DIR) / "TVL_TOSS";
  request.Arguments = {"001"};
  request.WorkingDirectory = net_.Tree().HostPath("C:\\TORVEL\\PROGRAMM");
  request.Output = OutputRedirection{line_.Path() / "toss.log", false};
  EXPECT_EQ(RunProcess(request).ExitCode, 1);
  EXPECT_EQ(server.Stage(), "done");
  EXPECT_EQ(EntryNames(ReadHost(serverIn_.Path() / "PUFFER.LZH")),
            std::vector<std::string>{"X.PKT"});
  EXPECT_FALSE(net_.Has("POLL.001"));
  EXPECT_EQ(RunProcess(request).ExitCode, 0);
  EXPECT_EQ(net_.BoardIndexRecords(5).size(), 1u);
  EXPECT_EQ(net_.PrivateIndex().size(), 1u);
}

// Poll switch bit 3: what came waits in SPOOL for a run in mode TOSS.
TEST_F(PollRoad, ParkedMailWaitsInTheSpool) {
  net_.Poll.Switches = static_cast<uint16_t>((1u << kPollAcceptEveryBoard) |
                                             (1u << kPollParkInSpool));
  net_.Write("POLL.TVL", RecordToBytes(net_.Poll));
  PollServerSimulator server(modem_, Script(), serverIn_.Path());
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(
      testing::NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.PKT").empty());
  EXPECT_EQ(testing::NetTestTree::Names("C:\\TORVEL\\SPOOL\\*.PKT"),
            std::vector<std::string>{"PUFFER.PKT"});
}

// A buffer that an earlier poll received but never unpacked is neither
// taken for this poll's answer nor lost: its mail comes in first.
TEST_F(PollRoad, OlderReceivedBufferIsUnpackedFirst) {
  fs::path old = serverIn_.Path() / "old";
  fs::create_directories(old);
  WriteHost(old / "OLD.PKT", testing::PacketOf({Outgoing()}));
  ASSERT_EQ(Lha(old, {"a", "PUFFER.LZH", "OLD.PKT"}), 0);
  net_.Tree().WriteFile("C:\\TORVEL\\GET\\PUFFER.LZH",
                        ReadHost(old / "PUFFER.LZH"));
  fs::remove_all(old);
  PollServerSimulator server(modem_, Script(), serverIn_.Path());
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\OLD.PKT"));
  EXPECT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\PUFFER.PKT"));
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\SICHER\\PUFFER.LZH"),
            ReadHost(serverOut_.Path() / "PUFFER.LZH"));
}

// A dial that does not connect is counted; when the attempts are used up
// the request goes and the buffer stays for the next poll.
class DialFailure : public PollRoad,
                    public ::testing::WithParamInterface<const char*> {};

TEST_P(DialFailure, LeavesTheBufferForTheNextPoll) {
  modem_.SetDialResult(GetParam());
  EXPECT_EQ(Run(), 0);
  int dials = 0;
  for (const std::string& command : modem_.Commands())
    dials += command == "ATDT 0815";
  EXPECT_EQ(dials, 3);
  EXPECT_FALSE(net_.Has("POLL.001"));
  EXPECT_FALSE(net_.Has("RCALL"));
  EXPECT_TRUE(Logged("- KEINE VERBINDUNG zum Server. Modemantwortet mit: "));
  ExpectBufferKept();
}

INSTANTIATE_TEST_SUITE_P(Answers, DialFailure,
                         ::testing::Values("BUSY", "NO CARRIER", ""));

TEST_F(PollRoad, RefusedLoginLeavesTheBufferForTheNextPoll) {
  PollServerSimulator server(modem_, Script(Ending::kRefuseLogin),
                             serverIn_.Path());
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(server.Stage(), "refused");
  EXPECT_TRUE(Logged("-> Puffer wurde nicht übertragen !! <-"_cp));
  EXPECT_FALSE(net_.Has("CHECK.001"));
  ExpectBufferKept();
}

TEST_F(PollRoad, SilentServerEndsTheLoginAndLeavesTheBuffer) {
  PollServerSimulator server(modem_, Script(Ending::kSilentAfterName),
                             serverIn_.Path());
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(server.Stage(), "silent");
  EXPECT_TRUE(Logged("-> Puffer wurde nicht übertragen !! <-"_cp));
  // A login that fails takes the request with it.
  EXPECT_FALSE(net_.Has("POLL.001"));
  EXPECT_GE(modem_.DtrDrops(), 1);
  ExpectBufferKept();
}

TEST_F(PollRoad, BrokenTransferKeepsTheBufferAndReceivesNothing) {
  // A marker of an earlier poll must not make this one look sent.
  net_.Write("CHECK.001", "XXXXX\r\n");
  PollServerSimulator server(modem_, Script(Ending::kBreakTransfer),
                             serverIn_.Path());
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(server.Stage(), "broken");
  EXPECT_TRUE(Logged("-> Puffer wurde nicht übertragen !! <-"_cp));
  EXPECT_FALSE(net_.Has("CHECK.001"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\GET\\PUFFER.LZH"));
  EXPECT_FALSE(net_.Has("POLL.001"));
  ExpectBufferKept();
}

}  // namespace
}  // namespace torvel
