// BOX as the start batch runs it: its own process on the node's line, a
// caller script at the other end of a pseudo-terminal, the real sz behind
// ZM and the real rz on the caller's side, real time.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <thread>

#include "base/board_file.h"
#include "base/call_log.h"
#include "base/handover.h"
#include "base/port_settings.h"
#include "base/protocols.h"
#include "base/system_events.h"
#include "base/text_routines.h"
#include "base/user_file.h"
#include "mail/board_contents.h"
#include "mail/mail_index.h"
#include "platform/dos/record_file.h"
#include "platform/exec/process.h"
#include "platform/serial/simulated_line.h"
#include "platform/text/cp_literal.h"
#include "tests/support/modem_simulator.h"
#include "tests/support/probe_programs.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"
#include "tests/support/tmux_session.h"

namespace torvel {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// The build hands in the directory of the built programs as a macro; BOX is started from it and
// ZM.EXE is linked to it.
const fs::path kBinDir = TORVEL_BIN_DIR;
// Ends in a backslash, so a bare file name can be appended directly.
constexpr const char* kProgramm = "C:\\TORVEL\\PROGRAMM\\";
// 31 + 3000 + 9 = 3040 bytes, the size the file entry states and the caller's download total must
// grow by.
const std::string kDownload = "Eine Datei zum Herunterladen.\r\n" +
                              std::string(3000, 'x') + "\r\nEnde.\r\n";

// `body` is the name of the file that holds the text, not the text itself: "7.001" in the private
// mail index goes with C:\TORVEL\MAILS\7.001, "1" in board 1 with the file 1 in the board's
// directory.
TMailIndexRecord Message(std::string_view sender, std::string_view recipient,
                         std::string_view subject, std::string_view body) {
  auto record = ZeroRecord<TMailIndexRecord>();
  record.Sender = std::string(sender);
  record.Recipient = std::string(recipient);
  record.Subject = std::string(subject);
  record.StoredDate = "01.01.2027";
  record.StoredTime = "12:00:00";
  record.FileName = std::string(body);
  return record;
}

// Builds a small box in a temporary tree and plays its caller. BOX runs as a separate process that
// a thread waits for, while the test's own thread reads prompts and sends answers; what BOX leaves
// in its files is checked after Finish(), when nothing writes to them any more.
class BoxProcessTest : public ::testing::Test {
 protected:
  BoxProcessTest()
      : line_(tree_.Root() / "com2"), probes_(tree_, TORVEL_BIN_DIR) {
    // ComIndex 1 goes with COM2, the port that TORVEL_COM2 points at the simulated line.
    auto modem = ZeroRecord<TModemSettings>();
    modem.ComIndex = 1;
    modem.BaudIndex = 6;
    modem.HangUpCommand = "ATH0";
    Write("TVLMODEM.001", RecordToBytes(modem));
    std::string uarts;
    // The array has eight places and two values, so the loop writes eight entries: 0x3F8, 0x2F8
    // and six with base 0 for ports that are not there.
    for (uint16_t base : std::array<uint16_t, 8>{0x3F8, 0x2F8}) {
      TPortAddress entry{};
      entry.Base = base;
      entry.Irq = 3;
      uarts += RecordToBytes(entry);
    }
    Write("ADR&IRQ.TVL", uarts);
    auto setup = ZeroRecord<TSetupRecord>();
    setup.BoxName = "Testbox";
    setup.SysopName = "SYSOP";
    // The time a new caller starts with; the USERAPP test finds this 2400 again in the applicant's
    // record.
    setup.StartOnlineTime = "2400";
    Write("TVL_SETUP.CFG", RecordToBytes(setup));
    Write("TVLPROT.TVL", RecordToBytes(DefaultProtocolRecord()));
    fs::create_symlink(kBinDir / "torvel-zm",
                       tree_.HostPath("C:\\TORVEL\\PROTOS\\ZM.EXE"));
    // A probe in place of the real module: it records how it was started, which the test reads
    // back through Runs().
    probes_.Install("C:\\TORVEL\\PROGRAMM\\CALLSTAT.EXE");

    // Name and password are stored in capitals while the tests type them in small letters, so a
    // login also shows that case does not matter. Calls is 8 so that one counted call gives 9.
    // RemainingTime is below DailyTime and the last call is dated today: the tests expect the call
    // to go on from 1800, not from 3600.
    caller_ = ZeroRecord<TUserRecord>();
    caller_.UserName = "ANNA APFEL";
    caller_.Password = "GEHEIM";
    caller_.Level = 20;
    caller_.DailyTime = 3600;
    caller_.RemainingTime = 1800;
    caller_.LastCallDate = GetDateText();
    caller_.Calls = 8;
    caller_.Protocol = "ZMODEM";
    caller_.DownloadedBytes = "100";
    InsertUserRecord(caller_);
    // A second user with the same figures; his count must still be 8 after Anna's call.
    auto other = caller_;
    other.UserName = "BERND MUSTER";
    InsertUserRecord(other);

    // Each menu list numbers its own kind of board from 1: the caller picks DATEIEN with "1" under
    // D, although it is the second board added here.
    AddBoard("PLAUDEREI", kBoardText, "1");
    tree_.WriteFile("C:\\TORVEL\\BRETTER\\1\\Tvlmail.TVL",
                    RecordToBytes(Message("BERND MUSTER", "PLAUDEREI",
                                          "Gruss an alle", "1")));
    tree_.WriteFile("C:\\TORVEL\\BRETTER\\1\\1",
                    "Hallo aus dem Brett.\r\nZweite Zeile.\r\n");
    AddBoard("DATEIEN", kBoardFiles, "2");
    auto entry = ZeroRecord<TFileEntry>();
    entry.FileName = "HALLO.TXT";
    entry.Uploader = "SYSOP";
    entry.Downloads = "0";
    // Taken from the content itself, so the entry stays right when kDownload changes.
    entry.SizeText = std::to_string(kDownload.size());
    entry.Description[0] = "Ein Gruss";
    tree_.WriteFile("C:\\TORVEL\\BRETTER\\2\\TORVEL.TVL", RecordToBytes(entry));
    tree_.WriteFile("C:\\TORVEL\\BRETTER\\2\\HALLO.TXT", kDownload);
    // One mail to Anna and one from her to Bernd. The first must appear in her list; the subject
    // of the second must never reach her line.
    tree_.WriteFile(std::string(kProgramm) + "Tvlmail.TVL",
                    RecordToBytes(Message("BERND MUSTER", "ANNA APFEL",
                                          "Nur fuer dich", "7.001")) +
                        RecordToBytes(Message("ANNA APFEL", "BERND MUSTER",
                                              "Fremde Post", "8.001")));
    tree_.WriteFile("C:\\TORVEL\\MAILS\\7.001", "Geheime Post fuer Anna.\r\n");
    tree_.WriteFile("C:\\TORVEL\\MAILS\\8.001", "Nicht fuer Anna.\r\n");
  }

  // A failed ASSERT leaves a test while BOX may still be running. The lost carrier makes BOX end
  // its call, so the join can return; without the join, destroying a joinable std::thread would
  // terminate the whole test program. After Finish() the thread is no longer joinable and is
  // passed over.
  ~BoxProcessTest() override {
    line_.SetCarrier(false);
    if (modem_)
      modem_->DropCarrier();
    if (program_.joinable())
      program_.join();
  }

  void Write(const std::string& name, const std::string& bytes) {
    tree_.WriteFile(kProgramm + name, bytes);
  }

  void AddBoard(const std::string& name, uint8_t kind, const std::string& dir) {
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kind;
    board.Name = name;
    board.Directory = dir;
    // Level 1 lies below the caller's level of 20, so she may read and write on both boards.
    board.ReadLevel = 1;
    board.WriteLevel = 1;
    board.ContentLevel = 1;
    board.Drive = "C";
    board.DeleteDays = "0";
    ASSERT_TRUE(InsertBoardSorted(board));
    tree_.MakeDirectories("C:\\TORVEL\\BRETTER\\" + dir);
  }

  // BOX runs; the test's line end sees the port opened.
  void StartProgram(SimulatedLine& line) {
    ProcessRequest request;
    request.Program = kBinDir / "BOX";
    request.Arguments = {"001"};
    // RunProcess returns when BOX has ended, hence the thread of its own. The request is captured
    // by value because the local one is gone before the thread is done with it.
    program_ = std::thread([this, request] { result_ = RunProcess(request); });
    const auto deadline =
        std::chrono::steady_clock::now() + milliseconds(10000);
    // After ten seconds the loop gives up without a failure of its own; the test then fails at the
    // first text it waits for.
    while (line.CountEvents(simulated_line::kOpened) == 0 &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(milliseconds(20));
  }

  // The caller comes on the line as soon as BOX waits for the call.
  void Start() {
    StartProgram(line_);
    line_.SetCarrier(true);
  }

  // The join has no time limit, so the test must have brought the session to its end first: by G,
  // a lost carrier or a refusal from BOX. Joining is also what makes result_ ready to be read
  // here.
  int Finish() {
    program_.join();
    EXPECT_TRUE(result_.Ran());
    return result_.ExitCode;
  }

  // Waits for `text` from BOX, then for the cursor move that ends the
  // prompt behind it; what came before is used up.
  bool WaitFor(std::string_view text, bool prompt = true) {
    const auto deadline =
        std::chrono::steady_clock::now() + milliseconds(15000);
    while (std::chrono::steady_clock::now() < deadline) {
      // New bytes are added to what is still unread and the search runs over the whole, so a text
      // that arrives in two pieces is found too. The pause between two rounds lies in receive_,
      // not in this loop.
      received_ += receive_();
      const std::size_t at = received_.find(text);
      if (at == std::string::npos)
        continue;
      const std::size_t end = at + text.size();
      // 'H' is the last byte of the terminal's cursor move, as in ESC[5;11H. Until it has come,
      // BOX may still be drawing the prompt and not yet be reading an answer.
      if (!prompt || received_.find('H', end) != std::string::npos) {
        seen_ += received_.substr(0, end);
        // Cuts right behind the text: the cursor move and what follows stay for the next call. A
        // text that came before the one waited for is therefore used up and can't be waited for
        // afterwards.
        received_.erase(0, end);
        return true;
      }
    }
    ADD_FAILURE() << "no \"" << text << "\" in: " << received_;
    return false;
  }

  // For prompts that read a line: `bytes` brings its own "\r". A failed ASSERT leaves this helper,
  // not the test that called it, which goes on with its next line.
  void Answer(std::string_view prompt, std::string_view bytes) {
    ASSERT_TRUE(WaitFor(prompt));
    send_(bytes);
  }

  // A key prompt shows no cursor move behind it, and the key input first
  // throws away what the line holds: the key goes a moment later.
  void Press(std::string_view prompt, std::string_view key) {
    ASSERT_TRUE(WaitFor(prompt, false));
    std::this_thread::sleep_for(milliseconds(300));
    send_(key);
  }

  void LogIn() {
    Answer("Username: ", "anna apfel\r");
    Answer("Passwort: ", "geheim\r");
  }

  // rz on the caller's side of the line, receiving into `dir`.
  int ReceiveWithRz(const fs::path& dir) {
    // rz waits for the line's bytes; the test's end of the line does not.
    const int master = line_.MasterDescriptor();
    const int flags = fcntl(master, F_GETFL);
    // The flag belongs to the open file description, which fork and dup2 share. Clearing it here
    // therefore works for rz, and it has to be put back afterwards for the test's own reads.
    fcntl(master, F_SETFL, flags & ~O_NONBLOCK);
    const pid_t child = fork();
    // The child goes straight on to exec and leaves by _exit on failure, so that the copy of the
    // test program runs no exit handlers and flushes no inherited buffers. 126 means the directory
    // could not be entered, 127 that rz could not be started.
    if (child == 0) {
      dup2(line_.MasterDescriptor(), STDIN_FILENO);
      dup2(line_.MasterDescriptor(), STDOUT_FILENO);
      const int devNull = open("/dev/null", O_WRONLY);
      dup2(devNull, STDERR_FILENO);
      if (chdir(dir.c_str()) != 0)
        _exit(126);
      execlp("rz", "rz", "-q", "-b", "-y", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    fcntl(master, F_SETFL, flags);
    // -1 stands for an rz ended by a signal; the test accepts nothing but 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A user who is not there gives a zeroed record, so the test fails on a compared value instead
  // of reading an empty optional.
  TUserRecord Stored(std::string_view name = "ANNA APFEL") {
    return FindUserRecord(name).value_or(ZeroRecord<TUserRecord>());
  }

  std::vector<TCallLogRecord> Log() {
    return ReadCallLog(std::string(kProgramm) + std::string(kCallLogFile))
        .Records;
  }

  std::string Text(const std::string& name) {
    return tree_.ReadFile(kProgramm + name);
  }

  // The order of the members matters: line_ and probes_ are built from tree_, and com2_ takes its
  // value from line_. They are destroyed in reverse, so the tree goes after whatever lies in it.
  testing::TempTree tree_;
  SimulatedLine line_;
  testing::ProbePrograms probes_;
  // Filled only by the test with the ring; it sits in the fixture so that the destructor can drop
  // its carrier after a failed test.
  std::optional<testing::ModemSimulator> modem_;
  testing::ScopedVariable com2_{"TORVEL_COM2", line_.Device().c_str()};
  testing::ScopedVariable headless_{"TORVEL_SCREEN", "headless"};
  TUserRecord caller_;
  std::thread program_;
  // Written by the thread of program_, so it must not be read before the join.
  ProcessResult result_;
  // Received but not yet used up by WaitFor; the used part moves to seen_. Both together with what
  // the line still holds are the session's output as the test received it.
  std::string received_;
  std::string seen_;
  // The caller's side: the line itself, or a modem in data mode.
  std::function<std::string()> receive_ = [this] {
    return line_.Receive(1, milliseconds(20));
  };
  std::function<void(std::string_view)> send_ = [this](std::string_view b) {
    line_.Send(b);
  };
};

// One whole session through the menu, with the files checked after its end. Single keys go through
// Press, numbers and names with a closing "\r" through Answer.
TEST_F(BoxProcessTest, CallerReadsDownloadsStartsAModuleAndLogsOff) {
  const std::string today = GetDateText();
  Start();
  Answer("Username: ", "anna apfel\r");
  // One wrong password does not end the call and leaves no trace in the count: Calls still goes
  // from 8 to 9.
  Answer("Passwort: ", "falsch\r");
  ASSERT_TRUE(WaitFor("Falsches Passwort", false));
  Answer("Passwort: ", "geheim\r");

  Press("Ihre Wahl: ", "B");
  ASSERT_TRUE(WaitFor("PLAUDEREI", false));
  Answer("Brett-Nummer", "1\r");
  ASSERT_TRUE(WaitFor("Gruss an alle", false));
  Answer("Nachricht-Nummer", "1\r");
  ASSERT_TRUE(WaitFor("Hallo aus dem Brett.", false));
  Press("Weiter", "\r");
  // An empty answer leaves the list and brings the menu back.
  Answer("Nachricht-Nummer", "\r");

  Press("Ihre Wahl: ", "P");
  ASSERT_TRUE(WaitFor("Nur fuer dich", false));
  Answer("Nachricht-Nummer", "1\r");
  ASSERT_TRUE(WaitFor("Geheime Post fuer Anna.", false));
  Press("Weiter", "\r");
  Answer("Nachricht-Nummer", "\r");

  Press("Ihre Wahl: ", "D");
  ASSERT_TRUE(WaitFor("DATEIEN", false));
  Answer("Brett-Nummer", "1\r");
  ASSERT_TRUE(WaitFor("HALLO.TXT", false));
  Answer("Datei-Nummer", "1\r");
  // From here until rz has ended the test must not read the line itself: each byte it took would
  // be missing from the transfer.
  ASSERT_TRUE(WaitFor("Starten Sie jetzt den Empfang", false));
  testing::TempDirectory downloads;
  EXPECT_EQ(ReceiveWithRz(downloads.Path()), 0);
  // rz reads a moment past the transfer's end; what BOX says then may be
  // gone with it, and the counters below tell how the transfer ended.
  Press("Weiter", "\r");
  Answer("Datei-Nummer", "\r");

  // C runs the CALLSTAT probe; the key wait after it shows that BOX has taken the line back.
  Press("Ihre Wahl: ", "C");
  Press("Weiter", "\r");
  Press("Ihre Wahl: ", "G");
  EXPECT_EQ(Finish(), 0);

  std::string all = seen_ + received_ + line_.TakeReceived();
  // Neither spelling may show up: the password as typed or as stored.
  EXPECT_EQ(all.find("GEHEIM"), std::string::npos);
  EXPECT_EQ(all.find("geheim"), std::string::npos);
  EXPECT_EQ(all.find("Fremde Post"), std::string::npos);
  EXPECT_NE(all.find("legt nun auf"), std::string::npos);

  std::ifstream got(downloads.Path() / "HALLO.TXT", std::ios::binary);
  std::string file((std::istreambuf_iterator<char>(got)), {});
  EXPECT_EQ(file, kDownload);

  ASSERT_EQ(probes_.Runs().size(), 1u);
  // rfind with position 0 finds the text only at the very start, so this asks whether the record
  // begins with the program's name.
  EXPECT_EQ(probes_.Runs()[0].rfind("CALLSTAT ", 0), 0u);
  EXPECT_NE(probes_.Runs()[0].find(" 001"), std::string::npos);
  const auto handedOver = RecordFromBytes<TUserRecord>(Text("D_USER.001"));
  EXPECT_EQ(handedOver.UserName.Get(), "ANNA APFEL");
  // The record handed to the module already holds the new count, 8 + 1.
  EXPECT_EQ(handedOver.Calls.Get(), 9);
  EXPECT_TRUE(tree_.Exists(std::string(kProgramm) + "Z_USER.001"));
  EXPECT_EQ(tree_.ReadFile(std::string(kProgramm) + "LOC.001").size(), 7u);

  const TUserRecord stored = Stored();
  EXPECT_EQ(stored.Calls.Get(), 9);
  EXPECT_EQ(stored.LastCallDate.Get(), today);
  // 100 + 3040: the total is kept as text and must come out as "3140".
  EXPECT_EQ(stored.DownloadedBytes.Get(),
            std::to_string(100 + kDownload.size()));
  // The call must use up time, never add any; the 100 below 1800 leave room for a slow run.
  EXPECT_LE(stored.RemainingTime.Get(), 1800);
  EXPECT_GE(stored.RemainingTime.Get(), 1700);
  EXPECT_EQ(Stored("BERND MUSTER").Calls.Get(), 8);

  const std::vector<TCallLogRecord> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].Connect.Get(), "38400");
  EXPECT_EQ(log[0].PortUser.Get(), "001: ANNA APFEL");
  EXPECT_EQ(log[0].LoginDate.Get(), today);
  EXPECT_EQ(log[0].LogoffDate.Get(), today);
  EXPECT_EQ(log[0].LoginTime.Get().size(), 8u);
  // With one entry in the log this fixes the record's size in the file at 96 bytes.
  EXPECT_EQ(
      tree_.ReadFile(std::string(kProgramm) + std::string(kCallLogFile)).size(),
      96u);

  EXPECT_EQ(Text("DOWNLOAD.DAT"), "1\r\n");
  const std::vector<TFileEntry> entries =
      ReadContentEntries("C:\\TORVEL\\BRETTER\\2\\TORVEL.TVL");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].Downloads.Get(), "1");
  // The counter files did not exist before, so the first call starts them at 1 and with today's
  // date.
  EXPECT_EQ(Text("TVLCALLS.TVL"), "1\r\n");
  EXPECT_EQ(Text("LASTRE.TVL"), today + "\r\n");
  EXPECT_EQ(Text("SEIT.TVL"), today + "\r\n");
  // Compares the count alone: the line behind it holds minutes, which depend on how long the
  // session took.
  EXPECT_EQ(Text("CALLS.TVL").substr(0, 3), "1\r\n");
}

// A refused call still counts as a call and gets its log entry, but under KEIN LOGIN, and the
// user's own record stays as it was.
TEST_F(BoxProcessTest, ThreeWrongPasswordsEndTheCallWithoutLogin) {
  Start();
  Answer("Username: ", "anna apfel\r");
  for (int i = 0; i < 3; ++i) {
    Answer("Passwort: ", "falsch\r");
    ASSERT_TRUE(WaitFor("Falsches Passwort", false));
  }
  ASSERT_TRUE(WaitFor("Zugang wird verweigert", false));
  EXPECT_EQ(Finish(), 0);
  std::string rest = received_ + line_.TakeReceived();
  // After the third refusal there must be no fourth prompt in what is left on the line.
  EXPECT_EQ(rest.find("Passwort: "), std::string::npos);
  EXPECT_EQ(Stored().Calls.Get(), 8);
  const std::vector<TCallLogRecord> log = Log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].PortUser.Get(), "001: KEIN LOGIN");
  EXPECT_EQ(Text("TVLCALLS.TVL"), "1\r\n");
  // This file hands the user to a module; without a login there is nobody to hand over.
  EXPECT_FALSE(tree_.Exists(std::string(kProgramm) + "D_USER.001"));
}

// An unknown name that the caller confirms with "j" reaches USERAPP with STELLEN; the guest in the
// next test gets ANTRAG instead.
TEST_F(BoxProcessTest, UnknownCallerAppliesThroughUserapp) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\USERAPP.EXE");
  Start();
  Answer("Username: ", "neu ling\r");
  ASSERT_TRUE(WaitFor("nicht bekannt", false));
  Press("ein) ? ", "j");
  Press("Weiter", "\r");
  EXPECT_EQ(Finish(), 0);
  ASSERT_EQ(probes_.Runs().size(), 1u);
  EXPECT_EQ(probes_.Runs()[0].rfind("USERAPP ", 0), 0u);
  EXPECT_NE(probes_.Runs()[0].find("001|STELLEN"), std::string::npos)
      << probes_.Runs()[0];
  const auto applicant = RecordFromBytes<TUserRecord>(Text("D_USER.001"));
  EXPECT_EQ(applicant.UserName.Get(), "NEU LING");
  // The applicant has no rights yet, and both times come from the setup's "2400".
  EXPECT_EQ(applicant.Level, 0);
  EXPECT_EQ(applicant.DailyTime.Get(), 2400);
  EXPECT_EQ(applicant.RemainingTime.Get(), 2400);
  // The stand-in applied for nothing: no record is made up for the caller.
  EXPECT_FALSE(FindUserRecord("NEU LING"));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: NEU LING");
}

TEST_F(BoxProcessTest, GuestAppliesUnderANameUserappAsksFor) {
  probes_.Install("C:\\TORVEL\\PROGRAMM\\USERAPP.EXE");
  Start();
  Answer("Username: ", "gast\r");
  ASSERT_TRUE(WaitFor("Als Gast", false));
  Press("ein) ? ", "j");
  Press("Weiter", "\r");
  EXPECT_EQ(Finish(), 0);
  ASSERT_EQ(probes_.Runs().size(), 1u);
  EXPECT_NE(probes_.Runs()[0].find("001|ANTRAG"), std::string::npos)
      << probes_.Runs()[0];
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: GAST");
}

TEST_F(BoxProcessTest, RingIsAnsweredAndTheConnectSpeedGoesIntoTheLog) {
  // Built inside the fixture's optional, so the reference and the lambdas below stay valid until
  // the fixture is destroyed.
  testing::ModemSimulator& modem = modem_.emplace(tree_.Root() / "modem");
  // Hides the fixture's com2_ for this test. It must be set before BOX starts, because BOX looks
  // for its port at its start.
  testing::ScopedVariable com2{"TORVEL_COM2", modem.Device().c_str()};
  receive_ = [&modem] {
    // WaitFor polls without a pause of its own; this sleep keeps it from spinning.
    std::this_thread::sleep_for(milliseconds(20));
    return modem.TakeData();
  };
  send_ = [&modem](std::string_view bytes) { modem.SendData(bytes); };
  // Not Start(): there is no carrier yet. BOX has to answer the ring first, and the login is typed
  // only when the modem reports the connection.
  StartProgram(modem.Line());
  modem.SendData("\r\nRING\r\n");
  ASSERT_TRUE(modem.WaitUntil([&modem] { return modem.IsConnected(); }));
  LogIn();
  Press("Ihre Wahl: ", "g");
  EXPECT_EQ(Finish(), 0);
  const std::vector<std::string> commands = modem.Commands();
  EXPECT_NE(std::find(commands.begin(), commands.end(), "ATA"), commands.end());
  EXPECT_GE(modem.HangUps(), 1);
  ASSERT_EQ(Log().size(), 1u);
  // The speed of the modem's connection; a call on the bare line is logged with 38400.
  EXPECT_EQ(Log()[0].Connect.Get(), "14400");
  EXPECT_EQ(Stored().Calls.Get(), 9);
}

// With no time left the password is still asked for and the call still counts, 8 to 9, before BOX
// ends it.
TEST_F(BoxProcessTest, CallerWithoutTimeLeftIsLoggedOffAndLogged) {
  auto tired = caller_;
  tired.UserName = "OHNE ZEIT";
  tired.RemainingTime = 0;
  InsertUserRecord(tired);
  Start();
  Answer("Username: ", "ohne zeit\r");
  Answer("Passwort: ", "geheim\r");
  ASSERT_TRUE(WaitFor("Tagesonline Zeit erreicht", false));
  EXPECT_EQ(Finish(), 0);
  const TUserRecord stored = Stored("OHNE ZEIT");
  EXPECT_EQ(stored.Calls.Get(), 9);
  EXPECT_EQ(stored.RemainingTime.Get(), 120);  // the least that is stored
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: OHNE ZEIT");
}

TEST_F(BoxProcessTest, ASystemEventDueSoonEndsTheCall) {
  // An active event of EVENTS.TVL starting within the minute ahead.
  auto event = ZeroRecord<TSystemEventRecord>();
  event.EventLabel = "Wartung";
  // Half a minute ahead, wrapped at midnight: 86390 + 30 = 86420 becomes 20, which is 00:00:20.
  // Split up below, 45296 gives 12:34:56.
  const int start = (static_cast<int>(GetClockSeconds()) + 30) % 86400;
  DateTime at{};
  at.Hour = start / 3600;
  at.Minute = start / 60 % 60;
  at.Second = start % 60;
  event.EventStart = FormatTimeText(at, true);
  event.EventName = "REORG";
  event.EventSwitches = kEventActiveBit;
  Write("EVENTS.TVL", RecordToBytes(event));
  Start();
  LogIn();
  ASSERT_TRUE(WaitFor("SYSTEM-EVENT: REORG", false));
  EXPECT_EQ(Finish(), 0);
  ASSERT_EQ(Log().size(), 1u);
}

// The carrier is lost in the middle of the dialogue. The call must end as any other, with count
// and log entry, and the mail index must keep its two records with no half-written third.
TEST_F(BoxProcessTest, WritingAPrivateMailRunsTheMailModulesDialogue) {
  Start();
  LogIn();
  Press("Ihre Wahl: ", "s");
  Press("Ihre Wahl: ", "p");
  // Waits for the ASCII end of the word, since the umlaut arrives as a byte of the box's character
  // set and not as in this source.
  ASSERT_TRUE(WaitFor("nger: "));  // "Empfänger: "
  line_.SetCarrier(false);
  EXPECT_EQ(Finish(), 0);
  EXPECT_EQ(Stored().Calls.Get(), 9);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: ANNA APFEL");
  EXPECT_EQ(ReadMailIndex(std::string(kProgramm) + "Tvlmail.TVL").size(), 2u);
}

// The whole way from the menu to the stored mail: recipient, subject, two questions taken with
// Return, the editor, and the choice to send.
TEST_F(BoxProcessTest, CallerWritesAPrivateMailThroughTheMailModule) {
  Start();
  LogIn();
  Press("Ihre Wahl: ", "s");
  Press("Ihre Wahl: ", "p");
  Answer("nger: ", "bernd muster\r");
  Answer("Betreff", "Gruss von Anna\r");
  Press("ONLINE eintippen", "\r");
  Press("farbiger Editor", "\r");
  ASSERT_TRUE(WaitFor("=Hilfe", false));
  // The same pause as in Press, here by hand because the text waited for is not the prompt of a
  // key.
  std::this_thread::sleep_for(milliseconds(300));
  // \x18 is Ctrl-X, which leaves the editor. A hex escape takes in all hex digits that follow, so
  // a text added behind it must start a new string literal.
  send_("Hallo Bernd!\r\x18");
  Press("bschicken", "a");
  Press("Ihre Wahl: ", "g");
  EXPECT_EQ(Finish(), 0);
  const std::vector<TMailIndexRecord> mail =
      ReadMailIndex(std::string(kProgramm) + "Tvlmail.TVL");
  // The two mails of the fixture plus the new one at the end, hence index 2; its FileName leads to
  // the text.
  ASSERT_EQ(mail.size(), 3u);
  EXPECT_EQ(mail[2].Sender.Get(), "ANNA APFEL");
  EXPECT_EQ(mail[2].Recipient.Get(), "BERND MUSTER");
  EXPECT_EQ(mail[2].Subject.Get(), "Gruss von Anna");
  EXPECT_NE(tree_.ReadFile("C:\\TORVEL\\MAILS\\" + mail[2].FileName.Get())
                .find("Hallo Bernd!"),
            std::string::npos);
}

// Replaces the fixture's modem file. BOX ends by itself here, so it runs on the test's own thread
// and program_ stays empty. It must stop with 1 before it opens the port or logs a call.
TEST_F(BoxProcessTest, NodeWithoutModemIsAConfigurationStop) {
  auto modem = ZeroRecord<TModemSettings>();
  modem.ComIndex = 1;
  modem.BaudIndex = 9;  // no modem on this node
  Write("TVLMODEM.001", RecordToBytes(modem));
  ProcessRequest request;
  request.Program = kBinDir / "BOX";
  request.Arguments = {"001"};
  const ProcessResult result = RunProcess(request);
  ASSERT_TRUE(result.Ran());
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(line_.CountEvents(simulated_line::kOpened), 0);
  EXPECT_TRUE(Log().empty());
}

// Starts from counters of earlier days: the total goes on from 41 to 42, while the day's count
// starts again at 1 instead of 18 because LASTRE.TVL holds an older date. SEIT.TVL keeps the date
// it has.
TEST_F(BoxProcessTest, CarrierLostInTheMenuSavesTheCallerAndLogsTheCall) {
  Write("TVLCALLS.TVL", "41\r\n");
  Write("LASTRE.TVL", "01.01.2000\r\n");
  Write("CALLS.TVL", "17\r\n300 Min.\r\n");
  Write("SEIT.TVL", "01.01.1999\r\n");
  Start();
  LogIn();
  ASSERT_TRUE(WaitFor("Ihre Wahl: ", false));
  line_.SetCarrier(false);
  EXPECT_EQ(Finish(), 0);
  const TUserRecord stored = Stored();
  EXPECT_EQ(stored.Calls.Get(), 9);
  EXPECT_GE(stored.RemainingTime.Get(), 1700);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: ANNA APFEL");
  EXPECT_EQ(Text("TVLCALLS.TVL"), "42\r\n");
  EXPECT_EQ(Text("LASTRE.TVL"), GetDateText() + "\r\n");
  EXPECT_EQ(Text("CALLS.TVL"), "1\r\n1 Min.\r\n");
  EXPECT_EQ(Text("SEIT.TVL"), "01.01.1999\r\n");
}

// The console's own sessions: BOX in a terminal, no line opened.
class BoxConsoleTest : public BoxProcessTest {
 protected:
  // A skip in SetUp keeps the test's body from running, so the tests below can count on tmux.
  void SetUp() override {
    if (!testing::TmuxSession::Available())
      GTEST_SKIP() << "tmux is not installed";
    headless_.Set(nullptr);  // the sysop's terminal shows the session
    auto sysop = caller_;
    sysop.UserName = "SYSOP";
    sysop.Password = "SYSOPWORT";
    sysop.Level = 255;
    InsertUserRecord(sysop);
  }
  // `how` is SYSOP, LOKAL or empty; empty makes BOX wait for a call. BOX runs under tmux here and
  // not in program_, so a test waits with Ended() and must not call Finish().
  bool StartBox(const std::string& how) {
    return tmux_.Start(80, 25,
                       {(kBinDir / "BOX").string(), "001", how, "LOKAL"},
                       tree_.HostPath(kProgramm));
  }
  bool Shows(const std::string& text) { return tmux_.WaitForScreen(text); }
  // True for exit status 0 alone; a BOX that ends with another status makes this wait out its time
  // and return false.
  bool Ended() {
    return testing::WaitUntil([this] { return tmux_.ExitStatus() == 0; });
  }

  testing::TmuxSession tmux_;
};

// The session asks for no name and no password, yet it is logged and counted like a call, with
// LOKAL where the speed would stand.
TEST_F(BoxConsoleTest, SysopAtTheConsoleReadsABoardWithoutPassword) {
  ASSERT_TRUE(StartBox("SYSOP"));
  ASSERT_TRUE(Shows("Ihre Wahl:")) << tmux_.Capture();
  EXPECT_EQ(tmux_.Capture().find("Passwort"), std::string::npos);
  ASSERT_TRUE(tmux_.SendText("b"));
  ASSERT_TRUE(Shows("Brett-Nummer")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("1"));
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Nachricht-Nummer")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("1"));
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Hallo aus dem Brett.")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Nachricht-Nummer")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Ihre Wahl:")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("g"));
  ASSERT_TRUE(Ended()) << tmux_.ExitStatus();
  EXPECT_EQ(line_.CountEvents(simulated_line::kOpened), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].Connect.Get(), "LOKAL");
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: SYSOP");
  EXPECT_EQ(Stored("SYSOP").Calls.Get(), 9);
  // A session without a time limit leaves the stored time as it was.
  EXPECT_EQ(Stored("SYSOP").RemainingTime.Get(), 1800);
}

// The port is opened once and then given up. SYSOP.001 is the message to whatever started BOX; as
// nobody called, there is neither a log entry nor a call counter.
TEST_F(BoxConsoleTest, EscapeWhileWaitingHandsTheNodeToTheConsole) {
  ASSERT_TRUE(StartBox(""));
  ASSERT_TRUE(Shows("warte auf einen Anrufer")) << tmux_.Capture();
  EXPECT_EQ(line_.CountEvents(simulated_line::kOpened), 1);
  ASSERT_TRUE(tmux_.SendKey("Escape"));
  ASSERT_TRUE(Ended()) << tmux_.ExitStatus();
  EXPECT_EQ(Text("SYSOP.001"), "Sysop laden...\r\n");
  EXPECT_TRUE(Log().empty());
  EXPECT_FALSE(tree_.Exists(std::string(kProgramm) + "TVLCALLS.TVL"));
}

TEST_F(BoxConsoleTest, LocalCallerLogsInWithThePasswordHidden) {
  ASSERT_TRUE(StartBox("LOKAL"));
  ASSERT_TRUE(Shows("Username:")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("anna apfel"));
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Passwort:")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("geheim"));
  // One star for each of the six letters typed. Waiting for them first makes sure the password has
  // been taken in before the screen is searched for it.
  ASSERT_TRUE(Shows("******")) << tmux_.Capture();
  EXPECT_EQ(tmux_.Capture().find("geheim"), std::string::npos);
  EXPECT_EQ(tmux_.Capture().find("GEHEIM"), std::string::npos);
  ASSERT_TRUE(tmux_.SendKey("Enter"));
  ASSERT_TRUE(Shows("Ihre Wahl:")) << tmux_.Capture();
  ASSERT_TRUE(tmux_.SendText("g"));
  ASSERT_TRUE(Ended()) << tmux_.ExitStatus();
  EXPECT_EQ(line_.CountEvents(simulated_line::kOpened), 0);
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].Connect.Get(), "LOKAL");
  EXPECT_EQ(Log()[0].PortUser.Get(), "001: ANNA APFEL");
  EXPECT_EQ(Stored().Calls.Get(), 9);
}

}  // namespace
}  // namespace torvel
