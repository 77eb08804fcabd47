// The writers with a caller on a real pseudo-terminal typing into the
// full-screen editor: what lands in the indexes, the bodies, the counter
// and the packets for the net.
#include "console/mailer/mail_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/protocols.h"
#include "base/record_access.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "call/caller_output.h"
#include "call/caller_test_bed.h"
#include "console/mailer/board_session.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "platform/dos/dos_state.h"
#include "platform/text/cp_literal.h"
#include "tests/support/probe_programs.h"
#include "tests/support/scoped_variable.h"

namespace torvel {
namespace {

// Letters for local users are recorded here whatever board is current; a board keeps its own
// Tvlmail.TVL in its directory, so several tests read both to see where a message went.
constexpr std::string_view kPrivateIndex = "C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL";
// Holds the number for the next message. The port 001 of this name returns in the body names, so a
// counter of 5 leads to a body 5.001.
constexpr std::string_view kCounter = "C:\\TORVEL\\PROGRAMM\\TVLMAIL.001";
// Ends the typing in the full-screen editor, which then waits for one more key: the tests answer A
// to send the text and V to drop it.
const std::string kCtrlX = "\x18";

// Cuts at CR LF and keeps empty lines, which the packet tests need because the route line of a
// header is empty. A last line without an end is kept, and a final CR LF adds no extra entry:
// "a\r\n\r\nb" gives "a", "", "b", while "a\r\n" gives just "a".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos)
      end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Base of the writer and board session tests. Each test queues the answers first and then calls
// the writer, which reads them from the line, so the sends must stand in the order of the
// dialogue's questions. The results are then read back from the files of the test tree and from
// what was sent to the caller.
class MailWriterTest : public testing::CallerTest {
 protected:
  void SetUp() override {
    CallerTest::SetUp();
    tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\CONFIG.TVL", "EDITOR = 1\r\n");
    tree_.WriteFile(kPrivateIndex, "");
    tree_.WriteFile(kCounter, "5\r\n");
    // Together with the test bed's own ANNA APFEL these make the three users that the form letter
    // test counts, in this file order.
    for (const char* name : {"BERND BAUM", "CARLA CLAUS"}) {
      auto user = ZeroRecord<TUserRecord>();
      user.UserName = name;
      user.Level = 2;
      InsertUserRecord(user);
    }
    TSetupRecord& setup = CallState().Node.Setup;
    setup.SysopName = "SYSOP HANS";
    setup.IdNode = "MYNODE";
    setup.IdDomain = "TEST.DE";
    // Just one signature line and one origin line have text. The other slots stay empty and must
    // leave no blank lines in a body, which the exact comparison in the first letter test shows.
    CallState().User.Signature[0] = "Gruss, Anna";
    MailWriterSetup writer;
    writer.OriginLines = {"Origin: Testbox", "", "", "", "", ""};
    writer.OwnNode = "MYBOX";
    writer.Edit = FullScreenEditStep();
    // With a setup in place the writers don't load one from the node's files, so the origin, the
    // node name and the editor are the same in each test.
    SetMailWriterSetup(writer);
  }

  // A board with its directory and empty index.
  TBoardRecord MakeBoard(std::string_view name, uint8_t kind) {
    // Returned by value, while CallState().CurrentBoard is a pointer: a test has to keep the
    // record in a variable that outlives the writer call.
    auto board = ZeroRecord<TBoardRecord>();
    board.Name = std::string(name);
    board.Kind = kind;
    board.ReadLevel = 1;
    board.WriteLevel = 1;
    board.Drive = "C";
    // EXPECT and not ASSERT, since a fatal gtest assertion can't be used in a function that
    // returns a value. The directory name isn't set above, so BoardDir relies on this call to fill
    // it in.
    EXPECT_EQ(CreateBoardDirectory(CallState().Node, board),
              CreateBoardResult::kCreated);
    return board;
  }
  std::string BoardDir(const TBoardRecord& board) {
    return "C:\\TORVEL\\BRETTER\\" + board.Directory.Get();
  }
  std::vector<TMailIndexRecord> Index(std::string_view path) {
    return ReadMailIndex(path);
  }
  // Gives the contents without the file names. A packet that a test put into NET_TMP itself is
  // counted too.
  std::vector<std::string> Packets() {
    std::vector<std::string> packets;
    for (const std::string& name : tree_.HostNames("C:\\TORVEL\\NET_TMP"))
      packets.push_back(tree_.ReadFile("C:\\TORVEL\\NET_TMP\\" + name));
    return packets;
  }
  // Typed in the editor, then sent.
  void TypesAndSends(const std::string& text) {
    // Has to be queued after the answers to the questions that come before the editor, and before
    // those that follow it, such as the one about a receipt.
    CallerSends(text + kCtrlX);
    CallerSends("A");
  }
};

// The message that the reply tests answer. The record alone isn't enough: a test must also write
// the body 3.001, into MAILS or into the board's directory, or the reply ends without a result.
// The date is a Friday, which the quote's first line spells out.
TMailIndexRecord Original(std::string_view sender) {
  auto record = ZeroRecord<TMailIndexRecord>();
  record.Sender = std::string(sender);
  record.Recipient = "TVL/TEST";
  record.Subject = "Frage";
  record.StoredDate = "17.05.2024";
  record.StoredTime = "09:30:00";
  record.FileName = "3.001";
  return record;
}

// Centred with the same base routine that is part of the program, so these checks cover the
// tagline's text and place but not the width CentreText uses.
std::string Tagline() {
  return CentreText("--- TORVEL V1.00 ---");
}

// The plain path of a local letter: recipient, subject, the way the text is given, the text, then
// A. The recipient is typed in small letters and stored in capitals, and no question about a
// receipt comes up.
TEST_F(MailWriterTest, LetterToLocalUserIsIndexedWithItsBody) {
  CallerSends("bernd baum\r");
  CallerSends("Hallo\r");
  CallerSends("\r");  // typed online
  TypesAndSends("Wie geht es?\r");
  WritePrivateMail("", "");
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  const TMailIndexRecord& record = records[0];
  EXPECT_EQ(record.Recipient.Get(), "BERND BAUM");
  EXPECT_EQ(record.Sender.Get(), "ANNA APFEL");
  EXPECT_EQ(record.Subject.Get(), "Hallo");
  EXPECT_EQ(record.FileName.Get(), "5.001");
  EXPECT_EQ(record.IsBinary, 0);
  // Private letters carry '@' in the id, followed by IdNode and IdDomain from the setup record;
  // board messages and form letters are checked for having none.
  EXPECT_NE(record.MessageId.Get().find("@MYNODE.TEST.DE"), std::string::npos);
  const std::string body = tree_.ReadFile("C:\\TORVEL\\MAILS\\5.001");
  // A typed line keeps the one blank behind its text that the editor
  // puts there, as it always has.
  EXPECT_EQ(body,
            "Wie geht es? \r\n\r\nGruss, Anna\r\n\r\nOrigin: Testbox\r\n" +
                Tagline() + "\r\n");
  // The size covers the signature, origin and tagline as well, so it has to be taken after they
  // are appended to the body.
  EXPECT_EQ(record.Size.Get(), static_cast<int32_t>(body.size()));
  EXPECT_EQ(tree_.ReadFile(kCounter), "6\r\n");
  EXPECT_TRUE(Packets().empty());
}

TEST_F(MailWriterTest, LetterToNetAddressGoesThroughTheGatewayIntoAPacket) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\EGATES.TVL", ".DE\r\n@GATE\r\n");
  CallerSends("user@box.de\r");
  CallerSends("Frage\r");
  CallerSends("\r");
  TypesAndSends("Text\r");
  // Asked after the text is sent, and just for net mail. The "j" is what puts "## " in front of
  // the subject in the packet; the tests that answer "n" get the bare subject.
  CallerSends("j");  // a receipt
  WritePrivateMail("", "");
  EXPECT_TRUE(Index(kPrivateIndex).empty());
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MAILS\\5.001"));
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  const std::vector<std::string> lines = SplitLines(packets[0]);
  // Eight header lines and at least one line of body. This also means at least eight CR LF pairs,
  // so the indexing below and the search for the header's end can't run past the data.
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(lines[0], "USER%BOX.DE@GATE");
  EXPECT_EQ(lines[1], "## Frage");
  EXPECT_EQ(lines[2], "ANNA APFEL@MYBOX");
  EXPECT_EQ(lines[3].size(), 10u);
  EXPECT_EQ(lines[4], "");
  EXPECT_NE(lines[5].find("@MYNODE.TEST.DE"), std::string::npos);
  EXPECT_EQ(lines[6], "T");
  // Steps over eight line ends, which leaves headerEnd at the first byte of the body. The eighth
  // line must then equal the number of bytes from there to the end of the packet.
  std::size_t headerEnd = 0;
  for (int i = 0; i < 8; ++i)
    headerEnd = packets[0].find("\r\n", headerEnd) + 2;
  EXPECT_EQ(std::stoul(lines[7]), packets[0].size() - headerEnd);
  EXPECT_EQ(packets[0].substr(headerEnd, 7), "Text \r\n");
  // Net mail uses up a number like local mail, although no body stays under it.
  EXPECT_EQ(tree_.ReadFile(kCounter), "6\r\n");
}

// The address would become USER%BOX.DE, 11 characters, plus '@' and 75 letters, 87 in all. It must
// be turned down as a whole, because a shortened address would name another recipient. This
// happens before a number is drawn, so the counter stays at 5.
TEST_F(MailWriterTest, GatedAddressTooLongIsRefusedNotCut) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\EGATES.TVL",
                  ".DE\r\n@" + std::string(75, 'G') + "\r\n");
  CallerSends("user@box.de\r");
  CallerSends("\r");  // the continue prompt
  WritePrivateMail("", "");
  EXPECT_TRUE(Packets().empty());
  EXPECT_EQ(tree_.ReadFile(kCounter), "5\r\n");
  EXPECT_NE(Sent().find(" nicht gefunden <<<"), std::string::npos);
}

// The dialogue ends at the recipient, so one answer is enough and neither a body number nor an
// index record is used.
TEST_F(MailWriterTest, UnknownLocalRecipientStoresNothing) {
  CallerSends("niemand\r");
  WritePrivateMail("", "");
  EXPECT_TRUE(Index(kPrivateIndex).empty());
  EXPECT_EQ(tree_.ReadFile(kCounter), "5\r\n");
  EXPECT_NE(Sent().find("NIEMAND nicht gefunden !!"), std::string::npos);
}

// The counter is moved on before the outcome of the editing is known. Dropping the text removes
// the body but does not give the number back, so gaps in the numbering are normal.
TEST_F(MailWriterTest, DroppedTextStillUsesTheNumber) {
  CallerSends("sysop\r");
  CallerSends("Hallo\r");
  CallerSends("\r");
  CallerSends("weg" + kCtrlX);
  CallerSends("V");
  // "sysop" is turned into the SysopName of the setup, and that name has to be found among the
  // users. Adding him after the sends is early enough, as nothing reads the queued answers until
  // WritePrivateMail runs.
  auto sysop = ZeroRecord<TUserRecord>();
  sysop.UserName = "SYSOP HANS";
  InsertUserRecord(sysop);
  WritePrivateMail("", "");
  EXPECT_TRUE(Index(kPrivateIndex).empty());
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\MAILS\\5.001"));
  EXPECT_EQ(tree_.ReadFile(kCounter), "6\r\n");
}

// The counter says 5 but 5.001 already exists, so the search goes on to 6, the letter is stored as
// 6.001 and the counter becomes 7. Without this search a counter set back would overwrite a stored
// message.
TEST_F(MailWriterTest, StaleBodyOfTheNumberIsNotReused) {
  tree_.WriteFile("C:\\TORVEL\\MAILS\\5.001", "gespeichert\r\n");
  CallerSends("bernd baum\r");
  CallerSends("Hallo\r");
  CallerSends("\r");
  TypesAndSends("neu\r");
  WritePrivateMail("", "");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\5.001"), "gespeichert\r\n");
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].FileName.Get(), "6.001");
  EXPECT_EQ(tree_.ReadFile(kCounter), "7\r\n");
}

TEST_F(MailWriterTest, SenderWithoutLoginMayNotPassForAUser) {
  // This user name makes the dialogue ask for a sender's name between recipient and subject. A
  // name of the user file is refused whatever its case ("Carla Claus" against CARLA CLAUS) and the
  // question comes again; an accepted name is stored as typed.
  CallState().User.UserName = "KEIN LOGIN";
  CallerSends("bernd baum\r");
  CallerSends("Carla Claus\r");  // a user of this box: refused
  CallerSends("Gast Meier\r");
  CallerSends("Frage\r");
  CallerSends("\r");
  TypesAndSends("Hallo\r");
  WritePrivateMail("", "");
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Sender.Get(), "Gast Meier");
  EXPECT_NE(Sent().find("schon vergeben"), std::string::npos);
}

// The local session's way of an upload: the sysop names a file, which passes through GET into the
// body. Two steps down in the menu choose the binary upload.
TEST_F(MailWriterTest, SysopSendsABinaryFileWithoutSignature) {
  MakeLocalCall();
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\BILD.GIF",
                  std::string("GIF\x1a\x00x", 6));
  // A file that was in GET beforehand. It must neither be taken for the upload nor be removed with
  // it.
  tree_.WriteFile("C:\\TORVEL\\GET\\PUFFER.LZH", "poll");
  SysopTypesBytes("bernd baum\r");
  SysopTypesBytes("Bild\r");
  SysopPresses("Down Down Enter");
  SysopTypesBytes("C:\\TORVEL\\TEXTE\\BILD.GIF\r");
  WritePrivateMail("", "");
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  // For a binary, Tag keeps the uploaded file's own name, while a typed board message has its body
  // name there. The body is byte for byte the file, 6 bytes with the 0x1A and the zero inside, and
  // no signature or tagline follows.
  EXPECT_EQ(records[0].IsBinary, 1);
  EXPECT_EQ(records[0].Tag.Get(), "BILD.GIF");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\5.001"),
            std::string("GIF\x1a\x00x", 6));
  EXPECT_EQ(records[0].Size.Get(), 6);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\PUFFER.LZH"), "poll");
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\GET\\BILD.GIF"));
}

// lrzsz's sz with the file, its data relayed to and from the caller's end
// of the line through pipes (sz on the pseudo-terminal itself would change
// the modes the receiver set on the same terminal).  sz's exit code.
int RunSenderOnLine(int master, const std::filesystem::path& file) {
  // One pipe for each direction: toSender feeds sz's standard input, fromSender takes its standard
  // output. Index 0 is the reading end and index 1 the writing end.
  int toSender[2];
  int fromSender[2];
  if (pipe(toSender) != 0 || pipe(fromSender) != 0)
    return -1;
  const pid_t sender = fork();
  if (sender == 0) {
    dup2(toSender[0], 0);
    dup2(fromSender[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execlp("sz", "sz", "-q", file.c_str(), static_cast<char*>(nullptr));
    // Reached when sz can't be started; 127 is the shell's code for a command not found. _exit
    // leaves without running the exit handlers and flushing the buffers that the child inherited
    // from the test process.
    _exit(127);
  }
  // The parent gives up the ends that belong to the child. If it kept fromSender[1] open, reading
  // from sz would never report the end of data after sz has gone.
  close(toSender[0]);
  close(fromSender[1]);
  char buffer[4096];
  // Relays until sz closes its output. The loop also ends when neither side has anything for 20
  // seconds or when a write takes less than it was given, so a stuck transfer doesn't wait here
  // for ever.
  for (bool open = true; open;) {
    pollfd ready[2] = {{master, POLLIN, 0}, {fromSender[0], POLLIN, 0}};
    if (poll(ready, 2, 20000) <= 0)
      break;
    if ((ready[0].revents & POLLIN) != 0) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0 && write(toSender[1], buffer, static_cast<std::size_t>(n)) != n)
        break;
    }
    // After sz exits, the pipe may report POLLHUP without POLLIN. Testing both lets the read run
    // and return 0, which ends the loop; bytes still in the pipe are read before that.
    if ((ready[1].revents & (POLLIN | POLLHUP)) != 0) {
      const ssize_t n = read(fromSender[0], buffer, sizeof buffer);
      if (n <= 0)
        open = false;
      else if (write(master, buffer, static_cast<std::size_t>(n)) != n)
        break;
    }
  }
  close(toSender[1]);
  close(fromSender[0]);
  int status = 0;
  waitpid(sender, &status, 0);
  // A sender ended by a signal has no exit code and gives -1, so it can't be mistaken for the 0 of
  // a good transfer.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A caller's Z-modem upload: lrzsz's rz on the node's line (started
// through the command interpreter as a protocol's receive command) and sz
// on the caller's end of the pseudo-terminal.
TEST_F(MailWriterTest, CallerUploadsABinaryThroughTheProtocol) {
  auto protocol = ZeroRecord<TProtocolRecord>();
  protocol.ProtocolName = "ZMODEM";
  // The script doesn't use its argument; it changes to ../GET by itself and receives there.
  protocol.ReceiveCommand = "RECV.SH $uploadverz";
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLPROT.TVL", RecordToBytes(protocol));
  // The receiver tells through a FIFO that it runs: only then may the
  // caller's sz start, or its first bytes would reach the mail dialogue.
  tree_.WriteFile("C:\\TORVEL\\PROTOS\\RECV.SH",
                  "#!/bin/sh\ncd ../GET || exit 1\necho go >\"$RZ_STARTED\"\n"
                  "exec rz -q -y <\"$CALLER_LINE\" >\"$CALLER_LINE\" "
                  "2>/dev/null\n");
  std::filesystem::permissions(tree_.HostPath("C:\\TORVEL\\PROTOS\\RECV.SH"),
                               std::filesystem::perms::owner_all);
  const std::string fifo = (tree_.Root() / "rzstart").string();
  // The FIFO must exist before the script runs: the shell's redirection would otherwise create an
  // ordinary file, and the watcher's open would fail instead of waiting.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string comspec = std::string(TORVEL_BIN_DIR) + "/COMMAND";
  testing::ScopedVariable useInterpreter{"COMSPEC", comspec.c_str()};
  const std::string slave = line_.SlavePath();
  // The script finds the terminal and the FIFO through the environment, so both variables have to
  // be set before the writer starts the receive command.
  testing::ScopedVariable lineForRz{"CALLER_LINE", slave.c_str()};
  testing::ScopedVariable startedFifo{"RZ_STARTED", fifo.c_str()};
  // Files that lay in GET before the transfer are not the caller's.
  tree_.WriteFile("C:\\TORVEL\\GET\\PUFFER.LZH", "poll");
  tree_.WriteFile("C:\\TORVEL\\GET\\ALT.TXT", "alt");
  // The length 6 is given because the literal ends in a zero byte that would be lost otherwise.
  // With the 3000 letters the upload has 3006 bytes.
  const std::string bytes =
      std::string("PK\x03\x04\x1a\x00", 6) + std::string(3000, 'z');
  const std::filesystem::path upload = tree_.Root() / "caller" / "PROG.ZIP";
  std::filesystem::create_directories(upload.parent_path());
  std::ofstream(upload, std::ios::binary) << bytes;
  const int master = line_.MasterDescriptor();
  // Stays -1 when sz was never started, so the check after the transfer fails in that case too.
  // The watcher thread writes it, so it may be read just after the join.
  int senderStatus = -1;
  // Runs beside the dialogue, because WritePrivateMail blocks this thread while rz receives.
  // Opening the FIFO for reading waits until the script opens it for writing, and the "go" that
  // arrives is the signal to start sz.
  std::thread caller([&] {
    const int started = open(fifo.c_str(), O_RDONLY);
    char go[8];
    const bool ran = started >= 0 && read(started, go, sizeof go) > 0;
    if (started >= 0)
      close(started);
    if (ran)
      senderStatus = RunSenderOnLine(master, upload);
  });
  CallerSends("bernd baum\r");
  CallerSends("Programm\r");
  // Two cursor-down sequences and Enter, the same menu entry that the local session reaches with
  // Down Down Enter.
  CallerSends("\x1b[B\x1b[B\r");  // the binary upload
  WritePrivateMail("", "");
  // A receiver that never ran leaves the watcher waiting: release it.
  const int release = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  // Opened without blocking, the FIFO gives an error when nobody reads it any more, which is the
  // normal case here. If the watcher still waits, opening and closing makes its read return 0, so
  // it ends without starting sz and the join can finish.
  if (release >= 0)
    close(release);
  caller.join();
  EXPECT_EQ(senderStatus, 0);
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].IsBinary, 1);
  // The name comes from the file that arrived, which had to be told apart from the two that lay in
  // GET already.
  EXPECT_EQ(records[0].Tag.Get(), "PROG.ZIP");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\5.001"), bytes);
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\PUFFER.LZH"), "poll");
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\ALT.TXT"), "alt");
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\GET\\PROG.ZIP"));
}

// A path that names no file ends the letter at that point: no further question, no index record,
// and the counter is still 5.
TEST_F(MailWriterTest, LocalFileThatIsNotThereEndsTheLetter) {
  MakeLocalCall();
  SysopTypesBytes("bernd baum\r");
  SysopTypesBytes("Bild\r");
  SysopPresses("Down Down Enter");
  SysopTypesBytes("C:\\TORVEL\\TEXTE\\FEHLT.GIF\r");
  WritePrivateMail("", "");
  EXPECT_TRUE(Index(kPrivateIndex).empty());
  EXPECT_EQ(tree_.ReadFile(kCounter), "5\r\n");
}

// The index is not created by the writer. The local letter's body stays in MAILS without a record,
// whereas net mail doesn't depend on the index and still produces its packet.
TEST_F(MailWriterTest, WithoutThePrivateIndexNetMailStillGoesOut) {
  std::remove(tree_.HostPath(kPrivateIndex).c_str());
  CallerSends("bernd baum\r");
  CallerSends("Lokal\r");
  CallerSends("\r");
  TypesAndSends("eins\r");
  WritePrivateMail("", "");
  EXPECT_FALSE(tree_.Exists(kPrivateIndex));
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\MAILS\\5.001"));
  CallerSends("otto@box.de\r");
  CallerSends("Netz\r");
  CallerSends("\r");
  TypesAndSends("zwei\r");
  CallerSends("n");
  WritePrivateMail("", "");
  EXPECT_EQ(Packets().size(), 1u);
}

// Each user gets a body and a number of their own: 5.001, 6.001 and 7.001, which leaves the
// counter at 8. The sender is the setup's SysopName and not the user of the call, and the template
// is stored unchanged, without signature or tagline.
TEST_F(MailWriterTest, FormLetterReachesEveryUserOfAThreeUserFile) {
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\SERIENB.TVL",
                  "Liebe Leser,\r\nTest\r\n");
  EXPECT_EQ(SendFormLetter("C:\\TORVEL\\PROGRAMM\\SERIENB.TVL", "Rundbrief"),
            3);
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 3u);
  std::vector<std::string> recipients, ids;
  for (std::size_t i = 0; i < records.size(); ++i) {
    recipients.push_back(records[i].Recipient.Get());
    ids.push_back(records[i].MessageId.Get());
    EXPECT_EQ(records[i].FileName.Get(), std::to_string(5 + i) + ".001");
    EXPECT_EQ(records[i].Sender.Get(), "SYSOP HANS");
    EXPECT_EQ(records[i].Subject.Get(), "Rundbrief");
    EXPECT_EQ(records[i].MessageId.Get().find('@'), std::string::npos);
    EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\MAILS\\" + records[i].FileName.Get()),
              "Liebe Leser,\r\nTest\r\n");
  }
  EXPECT_EQ(recipients, (std::vector<std::string>{"ANNA APFEL", "BERND BAUM",
                                                  "CARLA CLAUS"}));
  // The letters are made directly one after the other, so the ids can't rest on the time alone;
  // neighbours have to differ.
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[1], ids[2]);
  EXPECT_EQ(tree_.ReadFile(kCounter), "8\r\n");
}

// The fixture doesn't write SERIENB.TVL, so the result is 0 and the index stays empty.
TEST_F(MailWriterTest, FormLetterWithoutTemplateSendsNothing) {
  EXPECT_EQ(SendFormLetter("C:\\TORVEL\\PROGRAMM\\SERIENB.TVL", "x"), 0);
  EXPECT_TRUE(Index(kPrivateIndex).empty());
}

// A message into a net board exists twice, as a body with an index record in the board's directory
// and as a packet. Both must hold the same bytes.
TEST_F(MailWriterTest, BoardMessageIsStoredAndPostedToTheNet) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardNet);
  CallState().CurrentBoard = &board;
  CallerSends("Neuigkeiten\r");
  // Typing with a wrap and a cursor move back up.
  TypesAndSends(std::string(70, 'x') + " umbrochen\r" + "\x1b[A" + "\x1b[A" +
                "\x1b[C>");
  ASSERT_TRUE(WriteBoardMessage(""));
  const std::string dir = BoardDir(board);
  const auto records = Index(dir + "\\Tvlmail.TVL");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Recipient.Get(), "TVL/TEST");
  EXPECT_EQ(records[0].Tag.Get(), "5.001");
  EXPECT_EQ(records[0].MessageId.Get().find('@'), std::string::npos);
  const std::string body = tree_.ReadFile(dir + "\\5.001");
  const std::vector<std::string> bodyLines = SplitLines(body);
  ASSERT_GE(bodyLines.size(), 2u);
  // The 70 letters, the blank and "umbrochen" are 80 characters, so the word wraps onto the second
  // line and Enter leads to the third. Two steps up and one to the right put the cursor behind the
  // first x, where '>' is inserted and not typed over: "x>" and the other 69 letters. TrimRight
  // drops the blank the editor leaves behind a line.
  EXPECT_EQ(TrimRight(bodyLines[0]), "x>" + std::string(69, 'x'));
  EXPECT_EQ(TrimRight(bodyLines[1]), "umbrochen");
  EXPECT_EQ(records[0].Size.Get(), static_cast<int32_t>(body.size()));
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  const std::vector<std::string> lines = SplitLines(packets[0]);
  EXPECT_EQ(lines[0], "TVL/TEST");
  EXPECT_EQ(lines[1], "Neuigkeiten");
  EXPECT_EQ(lines[6], "T");
  EXPECT_EQ(lines[7], std::to_string(body.size()));
  EXPECT_EQ(packets[0].substr(packets[0].size() - body.size()), body);
  // The distributor reads it as one board message with exactly this body.
  MemoryPacketInput input(packets[0]);
  TCurrentMessage message;
  PacketReaderSettings settings;
  PacketStatistics statistics;
  ASSERT_TRUE(ReadPacketHeader(input, message, false, settings, statistics));
  EXPECT_EQ(message.Recipient, "TVL/TEST");
  EXPECT_EQ(message.Sender, "ANNA APFEL@MYBOX");
  EXPECT_EQ(ReadMessageBody(input, message), body);
  // After the number of bytes named in the header nothing may be left, or a reader would take the
  // rest for the start of the next message.
  EXPECT_TRUE(input.AtEnd());
  // Read from disk and not from the local `board`, because the date of the last message has to
  // reach bretter.TVL.
  const auto boards =
      ReadRecordsIfPresent<TBoardRecord>("C:\\TORVEL\\PROGRAMM\\bretter.TVL");
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].LastDate.Get(), "17.05.2024");
  EXPECT_EQ(tree_.ReadFile(kCounter), "6\r\n");
}

// The time has a resolution of one second, so two messages can ask for the same packet name. The
// second must go under a fresh name; the count of 2 includes the waiting file.
TEST_F(MailWriterTest, PacketNameTakenBeforeIsNotOverwritten) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardNet);
  CallState().CurrentBoard = &board;
  // MakeMailTimestamp of the test clock's 17th, 10:00:00.
  tree_.WriteFile("C:\\TORVEL\\NET_TMP\\17100000.PKT", "wartet");
  CallerSends("Zweite\r");
  TypesAndSends("Text\r");
  ASSERT_TRUE(WriteBoardMessage(""));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\NET_TMP\\17100000.PKT"), "wartet");
  EXPECT_EQ(Packets().size(), 2u);
}

TEST_F(MailWriterTest, MailboxMessageIsPrivateMailWithoutPacket) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardNet);
  CallState().CurrentBoard = &board;
  // Small letters work as well. In the mailbox the board writer stores private mail even though a
  // net board is current, and it looks for the quoted body in MAILS and not in the board's
  // directory.
  CallState().PromptText = "postfach";
  tree_.WriteFile("C:\\TORVEL\\MAILS\\3.001", "Frage?\r\n");
  CallerSends("\r");
  TypesAndSends("Antwort\r");
  ASSERT_TRUE(ReplyWithQuote(Original("BERND BAUM"), false));
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  // The reply goes back to the sender of what it answers.
  EXPECT_EQ(records[0].Recipient.Get(), "BERND BAUM");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\MAILS\\5.001"));
  EXPECT_TRUE(Index(BoardDir(board) + "\\Tvlmail.TVL").empty());
  EXPECT_TRUE(Packets().empty());
}

TEST_F(MailWriterTest, BoardWithoutSignatureSwitchGetsOnlyTheTagline) {
  TBoardRecord board = MakeBoard("LOKAL", kBoardText);
  // Set after MakeBoard, so the bit exists just in this record and not in the stored one: the
  // writer takes the switch from CurrentBoard. Signature and origin are left out, the tagline is
  // not.
  board.Switches = kBoardNoSignatureBit;
  CallState().CurrentBoard = &board;
  CallerSends("Betreff\r");
  TypesAndSends("nur Text\r");
  ASSERT_TRUE(WriteBoardMessage(""));
  EXPECT_EQ(tree_.ReadFile(BoardDir(board) + "\\5.001"),
            "nur Text \r\n" + Tagline() + "\r\n");
  EXPECT_TRUE(Packets().empty());
}

// An installed TVL_EDIT.EXE is run in place of the editing step of the setup. It is given the
// board's directory and the body's name. A TVL_EDIT.COD found before the run has to be removed
// first, or the leftover would count as this run's wish to send.
TEST_F(MailWriterTest, PackageEditorRunsInTheBoardAndAStaleFlagSendsNothing) {
  testing::ProbePrograms probes(tree_, TORVEL_BIN_DIR);
  probes.Install("C:\\TORVEL\\PROGRAMM\\TVL_EDIT.EXE");
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardText);
  CallState().CurrentBoard = &board;
  // Left from another run: no answer of this one.
  tree_.WriteFile("C:\\TORVEL\\PROGRAMM\\TVL_EDIT.COD", "");
  CallerSends("Betreff\r");
  EXPECT_FALSE(WriteBoardMessage(""));
  EXPECT_EQ(
      probes.Runs(),
      std::vector<std::string>{
          "TVL_EDIT " + tree_.HostPath(BoardDir(board)).string() + " 5.001|0"});
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\PROGRAMM\\TVL_EDIT.COD"));
  EXPECT_TRUE(Index(BoardDir(board) + "\\Tvlmail.TVL").empty());
}

// The level is checked before the first question, so no answers are queued and no number is used.
TEST_F(MailWriterTest, WriteLevelTooLowStoresNothing) {
  TBoardRecord board = MakeBoard("HOCH", kBoardText);
  board.WriteLevel = 9;
  CallState().CurrentBoard = &board;
  EXPECT_FALSE(WriteBoardMessage(""));
  EXPECT_TRUE(Index(BoardDir(board) + "\\Tvlmail.TVL").empty());
  EXPECT_EQ(tree_.ReadFile(kCounter), "5\r\n");
}

TEST_F(MailWriterTest, QuotedBoardReplyCarriesTheOriginal) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardText);
  CallState().CurrentBoard = &board;
  tree_.WriteFile(BoardDir(board) + "\\3.001", "erste Zeile\r\nzweite\r\n");
  CallerSends("\r");  // the reply subject as offered
  // No text is typed: the quote is already in the body when the editor opens, and it is sent as it
  // stands.
  CallerSends(kCtrlX);
  CallerSends("A");
  ASSERT_TRUE(ReplyWithQuote(Original("Hans Meier"), false));
  const auto records = Index(BoardDir(board) + "\\Tvlmail.TVL");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Subject.Get(), "Re: Frage");
  const std::vector<std::string> lines =
      SplitLines(tree_.ReadFile(BoardDir(board) + "\\5.001"));
  ASSERT_GE(lines.size(), 5u);
  // The introduction is wrapped over the first two lines and the quoted text starts at the fourth.
  // The prefix comes from the sender, so Hans Meier gives "HM>" and a blank.
  EXPECT_EQ(TrimRight(lines[0]),
            "Am (Freitag) 17.05.2024 (09:30:00) schrieb Hans Meier eine");
  EXPECT_EQ(TrimRight(lines[1]), "Nachricht mit folgendem Betreff: \"Frage\"");
  EXPECT_EQ(TrimRight(lines[3]), "HM> erste Zeile");
  EXPECT_EQ(TrimRight(lines[4]), "HM> zweite");
}

TEST_F(MailWriterTest, CancelledBoardReplyLeavesNoQuote) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardText);
  CallState().CurrentBoard = &board;
  tree_.WriteFile(BoardDir(board) + "\\3.001", "x\r\n");
  tree_.WriteFile(BoardDir(board) + "\\4.001", "vorige Nachricht\r\n");
  tree_.WriteFile(kCounter, "4\r\n");
  CallerSends("\r");
  CallerSends(kCtrlX);
  CallerSends("V");
  EXPECT_FALSE(ReplyWithQuote(Original("Sysop"), false));
  EXPECT_EQ(tree_.HostNames(BoardDir(board)),
            (std::vector<std::string>{"3.001", "4.001", "TVLMAIL.TVL"}));
  EXPECT_EQ(tree_.ReadFile(BoardDir(board) + "\\4.001"),
            "vorige Nachricht\r\n");
}

// No body 3.001 is written here. The reply stops before any question and leaves no quote file
// behind.
TEST_F(MailWriterTest, ReplyToMissingBodyStoresNothing) {
  TBoardRecord board = MakeBoard("TVL/TEST", kBoardText);
  CallState().CurrentBoard = &board;
  EXPECT_FALSE(ReplyWithQuote(Original("Sysop"), false));
  EXPECT_EQ(tree_.HostNames(BoardDir(board)),
            std::vector<std::string>{"TVLMAIL.TVL"});
}

TEST_F(MailWriterTest, PrivateReplyToANetSender) {
  tree_.WriteFile("C:\\TORVEL\\MAILS\\3.001", "Hallo\r\n");
  CallerSends("\r");  // recipient as offered
  CallerSends("\r");  // subject as offered
  CallerSends("\r");  // typed online
  CallerSends(kCtrlX);
  CallerSends("A");
  CallerSends("n");  // no receipt
  ASSERT_TRUE(ReplyWithQuote(Original("otto@2:240/5"), true));
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  const std::vector<std::string> lines = SplitLines(packets[0]);
  // The address is put in capitals for the header, while the quote's TO line in the body keeps it
  // as the original had it. No gateway file exists in this test, so nothing is rewritten.
  EXPECT_EQ(lines[0], "OTTO@2:240/5");
  EXPECT_EQ(lines[1], "Re: Frage");
  // The body starts at index 8, behind the eight header lines. A sender without a blank gives the
  // first two letters of the name, so otto@2:240/5 is quoted with "ot>".
  EXPECT_EQ(TrimRight(lines[8]), "TO: otto@2:240/5");
  EXPECT_EQ(TrimRight(lines[10]), "ot> Hallo");
}

struct PrefixCase {
  const char* Sender;
  const char* Prefix;
};

// With a blank in the name, the first letter of each of the two words is taken; without one, the
// first two characters. What isn't there is left out: "Hans " has nothing behind its blank and
// gives "H>", an empty sender gives just ">". The case is kept.
TEST(QuotePrefix, InitialsOfWhatTheSenderHas) {
  for (const PrefixCase& c :
       {PrefixCase{"Hans Meier", "HM>"}, PrefixCase{"Sysop", "Sy>"},
        PrefixCase{"H", "H>"}, PrefixCase{"", ">"}, PrefixCase{"Hans ", "H>"},
        PrefixCase{"hans@box", "ha>"}})
    EXPECT_EQ(QuotePrefix(c.Sender), c.Prefix) << c.Sender;
}

struct RecipientCase {
  const char* Typed;
  const char* Stored;
};

TEST(RecipientRules, OwnBoxSysopAndGateways) {
  RecipientRules rules;
  // Small letters on purpose: the rows below write the node in capitals and must still be
  // recognised as this box.
  rules.IdNode = "mynode";
  rules.OwnNode = "MYBOX";
  rules.SysopName = "SYSOP HANS";
  rules.Gateways = {
      {"", "@LEER"}, {".DE", "@GATE"}, {".UK", "%UUCP.GATE"}, {".AT", "@GATE"}};
  for (const RecipientCase& c : {
           RecipientCase{"SYSOP", "SYSOP HANS"},
           RecipientCase{"ANNA@MYNODE", "ANNA"},
           RecipientCase{"ANNA@MYBOX", "ANNA"},
           RecipientCase{"ANNA@MYNODE.TEST.DE", "ANNA"},
           RecipientCase{"ANNA@MYNODEEN.DE", "ANNA%MYNODEEN.DE@GATE"},
           RecipientCase{"U@B.DE", "U%B.DE@GATE"},
           RecipientCase{"U%B.DE@GATE", "U%B.DE@GATE"},
           RecipientCase{"U@B.UK", "U%B.UK@UUCP"},
           RecipientCase{"U@B.FR", "U@B.FR"},
           RecipientCase{"U@B.AT.DE", "U%B.AT.DE@GATE"},
       }) {
    EXPECT_EQ(ApplyGatewayRules(MakeLocalWhereOwnBox(c.Typed, rules), rules),
              c.Stored)
        << c.Typed;
  }
}

// Day 17 and the time 10:00:00 give eight characters, as many as a DOS file name may have before
// its extension. Month and year aren't in it, so the same text can come again.
TEST(MailTimestamp, DayAndTime) {
  testing::CallerScriptClock clock;
  ScopedClock use(clock);
  EXPECT_EQ(MakeMailTimestamp(), "17100000");
}

// The board session step.
class BoardSessionTest : public MailWriterTest {
 protected:
  // Leaves a board with three messages and the shared list state as it is after all three have
  // been listed, which is what BoardSessionStep works from. The board is a member because
  // CurrentBoard still points to it when the test body runs.
  void SetUp() override {
    MailWriterTest::SetUp();
    board_ = MakeBoard("TVL/TEST", kBoardText);
    CallState().CurrentBoard = &board_;
    const std::string index = BoardDir(board_) + "\\Tvlmail.TVL";
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(AppendMailIndexRecord(index, Original("Sysop")), 0);
    BoardListFile().IndexPath = index;
    BoardListFile().RecordsRead = 3;
  }
  // The marked messages, one number to a line, in a file of the board's directory that carries the
  // port in its extension.
  std::string Marks() {
    return tree_.ReadFile(BoardDir(board_) + "\\tvlmrk.001");
  }
  TBoardRecord board_;
};

// With the first argument false and the cursor still high on the page, the step asks nothing and
// lets the list go on. Other tests show both ways to the question: a cursor at row 23, or the
// first argument true.
TEST_F(BoardSessionTest, PageNotFullGoesOnSilently) {
  MoveCursor(1, 10);
  BoardListFile().RecordsRead = 1;
  // Taken to empty the collected output, including what MoveCursor sent; the second call then
  // shows just what the step itself sends.
  const std::string before = TakeSent();
  EXPECT_TRUE(BoardSessionStep(false, false));
  EXPECT_EQ(TakeSent(), "");
}

TEST_F(BoardSessionTest, AllMessagesMarkedWithAStar) {
  MoveCursor(1, 10);
  CallerSends("l");
  CallerSends("*\r");
  EXPECT_TRUE(BoardSessionStep(true, false));
  EXPECT_EQ(Marks(), "1\r\n2\r\n3\r\n");
}

// The upper end is cut to the last message, so with three messages "2-2000000000" marks 2 and 3,
// and the work doesn't grow with the typed number.
TEST_F(BoardSessionTest, RangesStayWithinTheBoard) {
  MoveCursor(1, 23);
  CallerSends("L");
  CallerSends("2-2000000000\r");
  EXPECT_TRUE(BoardSessionStep(true, false));
  EXPECT_EQ(Marks(), "2\r\n3\r\n");
}

// A single number outside the board is ignored and not cut to the last message; the list still
// goes on.
TEST_F(BoardSessionTest, NumberBeyondTheBoardMarksNothing) {
  MoveCursor(1, 23);
  CallerSends("L");
  CallerSends("99\r");
  EXPECT_TRUE(BoardSessionStep(true, false));
  EXPECT_EQ(Marks(), "");
}

// The answer "a" is the case in which the step returns false, which tells the caller to stop
// listing.
TEST_F(BoardSessionTest, StopEndsTheList) {
  MoveCursor(1, 23);
  CallerSends("a");
  EXPECT_FALSE(BoardSessionStep(false, false));
}

TEST_F(BoardSessionTest, ReadLevelTooLowAsksAgain) {
  // The step sees this change because CurrentBoard points to the same record. After the refusal it
  // asks again, so the second Enter is needed to go on.
  board_.ReadLevel = 9;
  MoveCursor(1, 23);
  CallerSends("L");
  CallerSends("\r");  // the continue prompt
  CallerSends("\r");  // on
  EXPECT_TRUE(BoardSessionStep(true, false));
  EXPECT_NE(Sent().find("lesen zu k"), std::string::npos);
  EXPECT_EQ(Marks(), "");
}

// Writing from within the list must not disturb the reader: marks set before stay, and the current
// directory is the same afterwards.
TEST_F(BoardSessionTest, WrittenMessageKeepsTheDirectoryAndTheMarks) {
  const std::string before = GetCurrentDirectory();
  MoveCursor(1, 23);
  CallerSends("L");
  CallerSends("1\r");
  EXPECT_TRUE(BoardSessionStep(true, false));
  // The first step's output has moved the cursor, so it is put back to the foot of the page to
  // bring up the question again.
  MoveCursor(1, 23);
  CallerSends("s");
  CallerSends("Neu\r");
  // The board session offers the choice between typing and uploading, which WriteBoardMessage in
  // the tests above doesn't ask.
  CallerSends("\r");  // typed online
  TypesAndSends("Text\r");
  EXPECT_TRUE(BoardSessionStep(true, false));
  EXPECT_EQ(GetCurrentDirectory(), before);
  EXPECT_EQ(Marks(), "1\r\n");
  const auto records = Index(BoardDir(board_) + "\\Tvlmail.TVL");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3].Subject.Get(), "Neu");
  EXPECT_EQ(records[3].Recipient.Get(), "TVL/TEST");
  EXPECT_EQ(tree_.ReadFile(BoardDir(board_) + "\\5.001").substr(0, 7),
            "Text \r\n");
}

// The second argument true leads straight to writing, so the first answer is the subject. A text
// board takes a binary too, recorded with the file's own name, and since it isn't a net board no
// packet is written.
TEST_F(BoardSessionTest, LocalBinaryUploadIntoATextBoardWritesNoPacket) {
  MakeLocalCall();
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\PROG.ZIP",
                  std::string("PK\x03\x04\x1a", 5));
  tree_.WriteFile("C:\\TORVEL\\GET\\PUFFER.LZH", "poll");
  SysopTypesBytes("Datei\r");
  SysopPresses("Down Down Enter");
  SysopTypesBytes("C:\\TORVEL\\TEXTE\\PROG.ZIP\r");
  const std::string before = GetCurrentDirectory();
  BoardSessionStep(false, true);
  // The drive and directory have to be restored after an upload as well, because code that runs
  // next works with relative paths and the current drive.
  EXPECT_EQ(GetCurrentDirectory(), before);
  EXPECT_EQ(CurrentBoardDrive(), "C");
  const auto records = Index(BoardDir(board_) + "\\Tvlmail.TVL");
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[3].IsBinary, 1);
  EXPECT_EQ(records[3].Tag.Get(), "PROG.ZIP");
  EXPECT_EQ(tree_.ReadFile(BoardDir(board_) + "\\5.001"),
            std::string("PK\x03\x04\x1a", 5));
  EXPECT_EQ(tree_.ReadFile("C:\\TORVEL\\GET\\PUFFER.LZH"), "poll");
  EXPECT_FALSE(tree_.Exists("C:\\TORVEL\\GET\\PROG.ZIP"));
  EXPECT_TRUE(Packets().empty());
}

TEST_F(BoardSessionTest, TypedTextInTheMailboxIsPrivateMail) {
  CallState().PromptText = "POSTFACH";
  // Must be set before the step: in the mailbox the dialogue asks for the subject but not for a
  // recipient.
  SetMailboxRecipient("BERND BAUM");
  CallerSends("Privat\r");
  CallerSends("\r");
  TypesAndSends("nur fuer dich\r");
  BoardSessionStep(false, true);
  const auto records = Index(kPrivateIndex);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Recipient.Get(), "BERND BAUM");
  EXPECT_TRUE(tree_.Exists("C:\\TORVEL\\MAILS\\5.001"));
  // Still the three records of SetUp, so the message didn't also land in the current board.
  EXPECT_EQ(Index(BoardDir(board_) + "\\Tvlmail.TVL").size(), 3u);
  EXPECT_TRUE(Packets().empty());
}

TEST_F(BoardSessionTest, UploadedTextGoesToTheNetWithItsExactLength) {
  TBoardRecord net = MakeBoard("Z-NETZ/TEST", kBoardNet);
  CallState().CurrentBoard = &net;
  MakeLocalCall();
  // The blank behind \x1a ends the escape; with the d directly behind it the compiler would read
  // on into the number. The 0x1A marks the end of a text file under DOS, yet all 17 bytes must
  // arrive.
  const std::string text = "Zeile\r\n\x1a danach\r\n";
  tree_.WriteFile("C:\\TORVEL\\TEXTE\\TEXT.TXT", text);
  SysopTypesBytes("Hochgeladen\r");
  SysopPresses("Down Enter");
  SysopTypesBytes("C:\\TORVEL\\TEXTE\\TEXT.TXT\r");
  SysopTypesBytes("n");  // not edited
  BoardSessionStep(false, true);
  const std::string body = tree_.ReadFile(BoardDir(net) + "\\5.001");
  EXPECT_EQ(body.substr(0, text.size()), text);
  const std::vector<std::string> packets = Packets();
  ASSERT_EQ(packets.size(), 1u);
  const std::vector<std::string> lines = SplitLines(packets[0]);
  EXPECT_EQ(lines[0], "Z-NETZ/TEST");
  EXPECT_EQ(lines[6], "T");
  // The length counts the body as stored, with the uploaded text and what was appended to it, and
  // doesn't stop at the 0x1A.
  EXPECT_EQ(lines[7], std::to_string(body.size()));
  EXPECT_EQ(packets[0].substr(packets[0].size() - body.size()), body);
}

}  // namespace
}  // namespace torvel
