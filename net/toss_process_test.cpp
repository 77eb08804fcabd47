// TVL_TOSS, checker and TXT2PKT as the start batch runs them: the built
// programs as child processes on a real installation tree.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "net/distribution_journal.h"
#include "net/net_test_fixture.h"
#include "platform/text/cp_literal.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using testing::MessagesOf;
using testing::NetTestTree;
using testing::ReadMessage;
using testing::TestMessage;

// One child process, owned from fork to reaping. The exit status can be collected just once, so
// done_ records that it was taken and code_ keeps it for later calls; Running() and Wait() may
// therefore be mixed freely.
class Process {
 public:
  Process(const std::string& program, const std::vector<std::string>& args,
          const fs::path& cwd, const fs::path& log) {
    pid_ = fork();
    if (pid_ == 0) {
      int null = open("/dev/null", O_RDWR);
      // Opened before the chdir, and in append mode, so that several children can share one log
      // without overwriting each other's lines.
      int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      // Input and normal output go to /dev/null; stderr alone is kept, for the failure messages of
      // the tests.
      dup2(null, 0);
      dup2(null, 1);
      dup2(err, 2);
      if (chdir(cwd.c_str()) != 0)
        _exit(126);
      std::string path = std::string(TORVEL_BIN_DIR) + "/" + program;
      std::vector<char*> argv;
      // execv wants non-const pointers and a closing null pointer. The strings stay owned by path
      // and args, which live until the program image is replaced.
      argv.push_back(const_cast<char*>(path.c_str()));
      for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(path.c_str(), argv.data());
      // Reached only when execv failed. _exit skips the exit handlers and stdio buffers inherited
      // from the test program; 127 tells a failed start from 126, a failed chdir.
      _exit(127);
    }
  }
  // A test that leaves early through a failed ASSERT must not leave its child running or unreaped.
  ~Process() {
    if (pid_ > 0 && !done_) {
      kill(pid_, SIGKILL);
      Wait();
    }
  }
  bool Running() {
    if (done_)
      return false;
    int status = 0;
    // WNOHANG makes this a poll: 0 means the child still runs. Any other result ends the polling,
    // and the status is stored here because a later waitpid could not fetch it again.
    pid_t r = waitpid(pid_, &status, WNOHANG);
    if (r == 0)
      return true;
    done_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
  }
  int Wait() {
    if (!done_) {
      int status = 0;
      waitpid(pid_, &status, 0);
      done_ = true;
      // A child ended by a signal has no exit code and reports -1, so a crash cannot pass for the
      // expected 0.
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return code_;
  }
  // For a child not yet reaped. If it ended just after Running() returned true, it still holds its
  // pid until Wait() collects it, so the signal cannot hit another process.
  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int code_ = -1;
};

// Builds the installation that the tests share: two users, board 5, the system POINT and the node
// list. The built programs run against it as children, and the tests then read the resulting files
// back.
class TossProcess : public ::testing::Test {
 protected:
  TossProcess()
      : tvl_("TVL", nullptr),
        tvlnet_("TVLNET", nullptr),
        server_("SERVER", nullptr) {
    net_.AddUsers({"Anna Alt", "Sysop"});
    net_.AddBoard("TVL-NET/TEST", 5);
    // POINT has the right to order boards and its list says #ALL#, which is why the tests expect a
    // copy of each stored board message for it.
    net_.AddSystem("POINT", 1u << kRightOrderBoards);
    net_.WriteLines("POINT.BST", {"#ALL#"});
    // The entries go in pairs, a node and the one above it, with TOP above itself. OWN is below
    // SRV and POINT below OWN, so mail for POINT goes down while mail for ELSE goes up through
    // SRV.
    net_.WriteLines("NODES.TVL",
                    {"TOP", "TOP", "SRV", "TOP", "OWN", "SRV", "POINT", "OWN",
                     "ELSE", "TOP", "ALPHA", "TOP"});
  }

  // Working directory of the children; a bare argument such as LISTE.TXT is found here.
  fs::path ProgramDir() const {
    return net_.Tree().HostPath("C:\\TORVEL\\PROGRAMM");
  }
  // The caller must hold the result for as long as the child should run, since dropping it kills
  // the child. Held as a local of the test body, it ends before the fixture's members are
  // destroyed.
  std::unique_ptr<Process> Start(const std::string& program,
                                 const std::vector<std::string>& args) {
    return std::make_unique<Process>(program, args, ProgramDir(),
                                     logs_.Path() / "stderr");
  }
  int RunToEnd(const std::string& program,
               const std::vector<std::string>& args) {
    // The temporary Process lives to the end of the full expression, so Wait() has its code before
    // the destructor runs.
    return Start(program, args)->Wait();
  }
  std::string Log() const {
    return testing::ReadHostFile(logs_.Path() / "stderr");
  }

  // Where the distributor stands in its packet; -1 without PAKET.
  int64_t Progress() const {
    std::string mark = net_.Tree().ReadFile("C:\\TORVEL\\NET_TMP\\PAKET");
    // The -1 lies below any target offset, so the polling loops go on waiting until a mark
    // appears.
    if (mark.empty())
      return -1;
    return ParseJournal(mark).Offset;
  }

  // The number makes id, subject and body text distinct, so a body stored under the wrong record
  // is noticed. Filler length is 100 + i % 150: 100 for i = 0, 249 for 149 and 100 again for 150,
  // which keeps message sizes uneven.
  static TestMessage Board(int i, const std::string& route = "ALPHA SRV") {
    TestMessage m;
    m.Recipient = "TVL-NET/TEST";
    m.Subject = "Nachricht " + std::to_string(i);
    m.MessageId = std::to_string(i) + "@ALPHA.DE";
    m.Route = route;
    m.Body = "Text der Nachricht " + std::to_string(i) + "\r\n" +
             std::string(static_cast<std::size_t>(100 + i % 150), 'x') +
             "\x1A\r\n";
    return m;
  }

  std::vector<ReadMessage> In(const std::string& pattern) const {
    return net_.MessagesIn(pattern);
  }

  NetTestTree net_;
  testing::TempDirectory logs_;
  testing::ScopedVariable tvl_, tvlnet_, server_;
};

TEST_F(TossProcess, DistributionAsTheStartBatchRunsIt) {
  // Switches on the duplicate check by id; the record stored next supplies the id that the later
  // message repeats.
  net_.WritePollSettings("OWN", "SRV", "TOP", 1u << kPollDuplicateCheckById);
  auto old = ZeroRecord<TMailIndexRecord>();
  old.MessageId = "alt@ALPHA.DE";
  old.FileName = "ALT";
  ASSERT_EQ(AppendMailIndexRecord(NetTestTree::BoardIndex(5), old), kDosOk);
  net_.Tree().WriteFile(NetTestTree::BoardDir(5) + "\\ALT", "alt");

  TestMessage board = Board(1);
  TestMessage anna;
  anna.Recipient = "ANNA ALT@OWN";
  anna.Subject = "Gruss";
  anna.MessageId = "2@ALPHA.DE";
  TestMessage unknown = anna;
  unknown.Recipient = "NIEMAND@OWN";
  unknown.MessageId = "3@ALPHA.DE";
  TestMessage duplicate = Board(4);
  duplicate.MessageId = "alt@ALPHA.DE";
  // The route lacks SRV, so if this duplicate were not caught it would also turn up among the
  // packets going upstream below.
  duplicate.Route = "ALPHA";
  TestMessage elsewhere = anna;
  elsewhere.Recipient = "BERND@ELSE";
  elsewhere.MessageId = "5@ALPHA.DE";
  TestMessage point = anna;
  point.Recipient = "CLARA@POINT";
  point.MessageId = "6@ALPHA.DE";
  // Here a length line reads 12a, which is no number. The piece stands between whole messages, so
  // the notice about NIEMAND proves that the distributor finds its way to the next message after
  // the damage.
  std::string damaged =
      "\x01\x02 M\xFCll\r\nTVL-NET/KAPUTT\r\nx\r\ny@z\r\n1\r\n\r\nid\r\nT\r\n"
      "12a\r\nnoch mehr\r\n";
  net_.Tree().WriteFile("C:\\TORVEL\\NET_TMP\\IN1.PKT",
                        testing::PacketOf({board, anna}) + damaged +
                            testing::PacketOf({unknown}));
  net_.WritePacket("IN2.PKT", {duplicate, elsewhere, point});

  ASSERT_EQ(RunToEnd("TVL_TOSS", {"001"}), 0) << Log();

  auto index = net_.BoardIndexRecords(5);
  // The record put in beforehand plus one new one; the duplicate has added nothing, and neither
  // has the damaged piece.
  ASSERT_EQ(index.size(), 2u);
  const TMailIndexRecord& r = index[1];
  EXPECT_EQ(r.IsBinary, 0);
  EXPECT_EQ(r.Tag.Get(), "2403150930");
  EXPECT_EQ(r.Sender.Get(), "HANS@ALPHA");
  EXPECT_EQ(r.Recipient.Get(), "TVL-NET/TEST");
  EXPECT_EQ(r.Subject.Get(), "Nachricht 1");
  EXPECT_EQ(r.StoredDate.Size(), 10u);
  EXPECT_EQ(r.StoredTime.Size(), 8u);
  EXPECT_EQ(r.FileName.Get(), "0");
  EXPECT_EQ(r.Size.Get(), static_cast<int32_t>(board.Body.size()));
  // The tag 2403150930 splits into year 24, month 03, day 15 and time 09:30; the expected date
  // writes that year as 1924.
  EXPECT_EQ(r.OriginalDate.Get(), "15.03.1924");
  EXPECT_EQ(r.OriginalTime.Get(), "09:30:00");
  EXPECT_EQ(r.MessageId.Get(), "1@ALPHA.DE");
  EXPECT_EQ(r.Route.Get(), "ALPHA SRV");
  EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\0"), board.Body);
  EXPECT_EQ(net_.Boards()[0].LastDate.Size(), 10u);

  auto mails = net_.PrivateIndex();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Recipient.Get(), "ANNA ALT");
  // Board and private bodies are numbered from one counter: the board message took 0, this mail
  // takes 1, and the counter files checked at the end stand at 2.
  EXPECT_EQ(mails[0].FileName.Get(), "1");
  EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\MAILS\\1"), anna.Body);

  auto generated = In("C:\\TORVEL\\NET_TMP\\*.PKT");
  std::multiset<std::string> subjects;
  for (const auto& g : generated)
    subjects.insert(g.Header.Recipient + " " + g.Header.Subject);
  // An unknown recipient causes two notices, one to the sender and one to the sysop; the duplicate
  // causes the third. A multiset also reveals a notice made twice.
  EXPECT_EQ(subjects, (std::multiset<std::string>{
                          "HANS@ALPHA User nicht mehr vorhanden !!",
                          "SYSOP@OWN User nicht mehr vorhanden !!",
                          "HANS@ALPHA *** DUPES ***"}));
  // Counts every name in NET_TMP, so an input packet or PAKET left beside three notice files would
  // show.
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\NET_TMP\\*.*").size(), 3u);

  auto up = In("C:\\TORVEL\\NET\\*.PKT");
  // Only the mail for ELSE goes up. The board message already has SRV in its route and is not sent
  // back there.
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].Header.Recipient, "BERND@ELSE");
  EXPECT_EQ(up[0].Header.Route, "ALPHA SRV OWN");
  auto forPoint =
      MessagesOf(net_.Tree().ReadFile("C:\\TORVEL\\NET\\POINT.BST"));
  ASSERT_EQ(forPoint.size(), 2u);
  EXPECT_EQ(forPoint[0].Header.MessageId, "1@ALPHA.DE");
  EXPECT_EQ(forPoint[0].Body, board.Body);
  EXPECT_EQ(forPoint[1].Header.Recipient, "CLARA@POINT");

  EXPECT_EQ(net_.Read("TVLMAIL.001"), "2\r\n");
  EXPECT_EQ(net_.Read("NETCOUNT.TVL"), "2\r\n");
  EXPECT_NE(net_.Read("PM_STAT.TVL").find("\r\n4\r\n0\r\n-------\r\n"),
            std::string::npos);
}

TEST_F(TossProcess, TextFilePostedWithTxt2PktIsDelivered) {
  // The last line has no CR LF here, while the delivered body is expected to end with one.
  net_.Tree().WriteFile("C:\\TORVEL\\PROGRAMM\\LISTE.TXT",
                        "Neue Dateien:\r\nA.ZIP\r\nB.ZIP");
  // The sender is spread over two arguments and the words after the recipient form the subject:
  // "Neue" and "Dateien" become "Neue Dateien". The recipient is given in lower case and must
  // still reach ANNA ALT.
  ASSERT_EQ(RunToEnd("TXT2PKT", {"LISTE.TXT", "Hans", "Meier@ALPHA",
                                 "anna alt@own", "Neue", "Dateien"}),
            0)
      << Log();
  ASSERT_EQ(RunToEnd("TXT2PKT", {"LISTE.TXT", "Hans", "Meier@ALPHA",
                                 "TVL-NET/TEST", "Liste"}),
            0);
  ASSERT_EQ(RunToEnd("TVL_TOSS", {"001"}), 0) << Log();
  auto mails = net_.PrivateIndex();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].Recipient.Get(), "ANNA ALT");
  EXPECT_EQ(mails[0].Sender.Get(), "HANS MEIER@ALPHA");
  EXPECT_EQ(mails[0].Subject.Get(), "Neue Dateien");
  EXPECT_EQ(
      net_.Tree().ReadFile("C:\\TORVEL\\MAILS\\" + mails[0].FileName.Get()),
      "Neue Dateien:\r\nA.ZIP\r\nB.ZIP\r\n");
  auto board = net_.BoardIndexRecords(5);
  ASSERT_EQ(board.size(), 1u);
  EXPECT_EQ(board[0].Subject.Get(), "Liste");
}

TEST_F(TossProcess, AnotherNodeWaitsWhileNodeOneDistributes) {
  std::vector<TestMessage> many;
  // Enough messages to keep the first node busy while the second starts.
  for (int i = 0; i < 3000; ++i)
    many.push_back(Board(i));
  net_.WritePacket("VIELE.PKT", many);
  net_.Write("002.PLL", "");
  auto first = Start("TVL_TOSS", {"001"});
  // Waits until the mark shows real progress, so the second node meets a distribution under way.
  // The Running() test stops the loop if the first node ends early.
  while (Progress() <= 0 && first->Running())
    usleep(200);
  auto second = Start("TVL_TOSS", {"002"});
  // Node 002 cannot end while the packet waits in NET_TMP.
  usleep(200000);
  bool distributing = net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\VIELE.PKT");
  // On a fast machine the packet may be finished within the pause, and then a second node that has
  // already ended proves nothing wrong.
  if (distributing) {
    EXPECT_TRUE(second->Running());
  }
  EXPECT_EQ(first->Wait(), 0) << Log();
  EXPECT_EQ(second->Wait(), 0) << Log();
  EXPECT_EQ(net_.BoardIndexRecords(5).size(), 3000u);
  // The second node is not to have counted any stored message as its own.
  EXPECT_FALSE(net_.Has("TVLMAIL.002"));
}

// Counts the records for each message id, so that a message stored twice shows as a count above 1
// under its id.
std::map<std::string, int> IdCounts(const std::vector<TMailIndexRecord>& all) {
  std::map<std::string, int> counts;
  for (const auto& r : all)
    ++counts[r.MessageId.Get()];
  return counts;
}

TEST_F(TossProcess, TwoDistributorsAtOnceDeliverEveryMessageOnce) {
  for (int p = 0; p < 3; ++p) {
    std::vector<TestMessage> messages;
    // Ids run 0 to 599, 1000 to 1599 and 2000 to 2599. They do not overlap, so an id counted twice
    // means a double delivery and not a clash in the test data.
    for (int i = 0; i < 600; ++i)
      messages.push_back(Board(p * 1000 + i));
    net_.WritePacket("P" + std::to_string(p) + ".PKT", messages);
  }
  auto a = Start("TVL_TOSS", {"001"});
  auto b = Start("TVL_TOSS", {"001"});
  EXPECT_EQ(a->Wait(), 0) << Log();
  EXPECT_EQ(b->Wait(), 0) << Log();
  auto index = net_.BoardIndexRecords(5);
  EXPECT_EQ(index.size(), 1800u);
  for (const auto& [id, count] : IdCounts(index))
    EXPECT_EQ(count, 1) << id;
  // Two records naming the same body file would make this set smaller than the index, as when both
  // processes draw the same file number.
  std::set<std::string> bodies;
  for (const auto& r : index)
    bodies.insert(r.FileName.Get());
  EXPECT_EQ(bodies.size(), 1800u);
}

TEST_F(TossProcess, KilledInTheMiddleOfAPacketNothingIsLostOrStoredTwice) {
  std::vector<TestMessage> messages;
  std::map<std::string, std::string> bodies;
  for (int i = 0; i < 1500; ++i) {
    // Odd messages have not passed SRV and must also go upstream; even ones came through it and
    // must not.
    TestMessage m = Board(i, i % 2 ? "ALPHA" : "ALPHA SRV");
    // Of the 1500 messages, 300 become private mail, 150 of these asking for a receipt; 172 go to
    // ELSE and 1028 stay on the board. A number such as 35, divisible by both 5 and 7, counts as
    // mail.
    if (i % 5 == 0) {
      m.Recipient = "ANNA ALT@OWN";
      m.Subject = i % 10 == 0 ? "## Quittung" : "Gruss";
    } else if (i % 7 == 0) {
      m.Recipient = "BERND@ELSE";
    }
    bodies[m.MessageId] = m.Body;
    messages.push_back(m);
  }
  net_.WritePacket("GROSS.PKT", messages);
  int64_t size = static_cast<int64_t>(testing::PacketOf(messages).size());
  int64_t stoppedAt = 0;
  for (int kill = 1; kill <= 3; ++kill) {
    // Aims at one quarter, one half and three quarters of the packet, so each run is cut off in a
    // different stretch.
    int64_t target = size * kill / 4;
    auto run = Start("TVL_TOSS", {"001"});
    while (run->Running() && Progress() < target)
      usleep(200);
    // The run finished before it could be cut off; the checks after the loop hold just the same.
    if (!run->Running())
      break;
    run->Kill();
    // The mark must lie further on than after the previous kill, so a run has to resume where the
    // last one stopped instead of beginning again.
    ASSERT_GT(Progress(), stoppedAt);
    stoppedAt = Progress();
    // checker after the mailbox leaves a run that was only cut off.
    ASSERT_EQ(RunToEnd("checker", {"001"}), 0);
    ASSERT_TRUE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\GROSS.PKT"));
  }
  ASSERT_EQ(RunToEnd("TVL_TOSS", {"001"}), 0) << Log();
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\PAKET"));
  EXPECT_FALSE(net_.Tree().Exists("C:\\TORVEL\\NET_TMP\\GROSS.PKT"));

  std::vector<TMailIndexRecord> stored = net_.BoardIndexRecords(5);
  std::vector<TMailIndexRecord> mails = net_.PrivateIndex();
  std::size_t boardCount = 0, mailCount = 0, forwardCount = 0;
  for (const auto& m : messages) {
    if (m.Recipient == "TVL-NET/TEST")
      ++boardCount;
    else if (m.Recipient == "ANNA ALT@OWN")
      ++mailCount;
    else
      ++forwardCount;
  }
  EXPECT_EQ(stored.size(), boardCount);
  EXPECT_EQ(mails.size(), mailCount);
  for (const auto& [id, count] : IdCounts(stored))
    EXPECT_EQ(count, 1) << id;
  for (const auto& [id, count] : IdCounts(mails))
    EXPECT_EQ(count, 1) << id;
  // Every index record has its body, and it is the message's.
  for (const auto& r : stored)
    EXPECT_EQ(net_.Tree().ReadFile(NetTestTree::BoardDir(5) + "\\" +
                                   r.FileName.Get()),
              bodies[r.MessageId.Get()])
        << r.MessageId.Get();
  for (const auto& r : mails)
    EXPECT_EQ(net_.Tree().ReadFile("C:\\TORVEL\\MAILS\\" + r.FileName.Get()),
              bodies[r.MessageId.Get()]);
  // No body is left that no record names.
  EXPECT_EQ(NetTestTree::Names(NetTestTree::BoardDir(5) + "\\*.").size(),
            stored.size());
  EXPECT_EQ(NetTestTree::Names("C:\\TORVEL\\MAILS\\*.*").size(), mails.size());
  // The copies: for the point every board message once, upstream every
  // message not from the server once.
  std::map<std::string, int> pointCopies, upstream;
  for (const auto& m :
       MessagesOf(net_.Tree().ReadFile("C:\\TORVEL\\NET\\POINT.BST")))
    ++pointCopies[m.Header.MessageId];
  // Receipts of the delivered mails, made once each: still waiting in
  // NET_TMP, or already sent on by a later run of those that were cut off.
  std::map<std::string, int> receipts;
  // Sorts receipts out of a packet and books each under the id of the message it confirms, taken
  // from its body. The return value tells the callers whether the message was a receipt.
  auto countReceipt = [&](const ReadMessage& m) {
    if (m.Header.Subject.rfind("Empfangsbest"_cp, 0) != 0)
      return false;
    std::size_t at = m.Body.find("Message-ID  : ");
    // The label is 14 characters long, so the id runs from at + 14 up to the CR that ends the
    // line.
    ++receipts[m.Body.substr(at + 14, m.Body.find('\r', at) - at - 14)];
    return true;
  };
  for (const auto& m : In("C:\\TORVEL\\NET\\*.PKT"))
    if (!countReceipt(m))
      ++upstream[m.Header.MessageId];
  // Once the distribution is complete, receipts are the only messages allowed to wait here.
  for (const auto& m : In("C:\\TORVEL\\NET_TMP\\*.PKT"))
    EXPECT_TRUE(countReceipt(m)) << m.Header.Subject;
  EXPECT_EQ(pointCopies.size(), boardCount);
  for (const auto& [id, count] : pointCopies)
    EXPECT_EQ(count, 1) << id;
  for (const auto& [id, count] : upstream)
    EXPECT_EQ(count, 1) << id;
  // The expected numbers are worked out from the input: 172 messages for ELSE plus 514 board
  // messages without SRV in the route make 686 upstream, and 150 receipts are due.
  std::size_t expectedUp = 0, expectedReceipts = 0;
  for (const auto& m : messages) {
    if (m.Recipient == "BERND@ELSE" ||
        (m.Recipient == "TVL-NET/TEST" && m.Route == "ALPHA"))
      ++expectedUp;
    expectedReceipts += m.Subject == "## Quittung";
  }
  EXPECT_EQ(upstream.size(), expectedUp);
  EXPECT_EQ(receipts.size(), expectedReceipts);
  for (const auto& [id, count] : receipts)
    EXPECT_EQ(count, 1) << id;
}

}  // namespace
}  // namespace torvel
