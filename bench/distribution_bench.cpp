// The distribution run at scale: M generated messages into 1000 boards,
// for 5000 users, with 20 subscribing systems and a net of 5000 nodes,
// against a baseline that only creates the same body files and appends the
// same index records.  The figures: the time per message of both, their
// ratio, and the growth cost(2M) / cost(M) of the run.
//
// TORVEL_BENCH_MESSAGES sets M (default 100000); the trees lie in TMPDIR,
// /dev/shm when it is unset.  Everything is fixed by
// seeds and a clock that moves one hundredth per reading, so a run under
// valgrind --tool=callgrind counts the same instructions each time, e.g.
//   TORVEL_BENCH_MESSAGES=2000 valgrind --tool=callgrind
//     build/bench/distribution_bench --benchmark_filter=Distribute/2000/
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/board_file.h"
#include "base/install_tree.h"
#include "base/local_screen.h"
#include "base/port_settings.h"
#include "base/system_file.h"
#include "base/user_file.h"
#include "mail/mail_index.h"
#include "mail/net_packet.h"
#include "net/distributor.h"
#include "platform/dos/dos_file.h"
#include "platform/keyboard/keyboard.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/random_source.h"
#include "platform/screen/screen.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

constexpr int kBoards = 1000;
constexpr int kUsers = 5000;
constexpr int kSystems = 20;
constexpr int kNodes = 5000;
// MakeScenario closes a packet after this many messages, so the default M of 100000 gives 20
// packet files and 2M gives 40.
constexpr int kPerPacket = 5000;

// Text that is no number reads as 0 from atoll and, like a zero or negative value, falls back to
// 100000. The benchmark registration and the reporter both call this, and the reporter finds its
// runs by the number, so the variable must keep its value for the whole process.
int64_t MessagesM() {
  const char* text = std::getenv("TORVEL_BENCH_MESSAGES");
  int64_t m = text ? std::atoll(text) : 100000;
  return m > 0 ? m : 100000;
}

// A clock that moves on a hundredth of a second each time it is read.
class TickingClock : public Clock {
 public:
  // Only this reading moves the time, by 10000 microseconds. MonotonicMicros returns the count
  // unchanged, so a loop that waits on it ends only if it also calls Now or Sleep.
  DateTime Now() override {
    micros_ += 10000;
    return DateTimeFromEpochMicros(start_ + micros_);
  }
  int64_t MonotonicMicros() override { return micros_; }
  // Adds the duration to the count instead of waiting, so pauses in the measured code cost no real
  // time.
  void Sleep(std::chrono::microseconds d) override { micros_ += d.count(); }

 private:
  int64_t start_ = EpochMicrosFromDateTime(DateTime{2024, 3, 15, 8, 0, 0});
  int64_t micros_ = 0;
};

class SeededRandom : public RandomSource {
 public:
  // A bound of 0 is answered with 0, because the remainder by zero is undefined.
  uint32_t Below(uint32_t bound) override {
    return bound == 0 ? 0 : static_cast<uint32_t>(engine_() % bound);
  }

 private:
  // Each Installation holds its own generator, so every run starts at the same point of the
  // sequence.
  std::mt19937 engine_{4711};
};

// Pads with zeros on the left: Number(7, 4) is "0007". The value must not have more digits than
// the width, since the unsigned difference would wrap around to a huge length.
std::string Number(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}
std::string BoardName(int i) {
  return "TVL-NET/BRETT" + Number(i, 4);
}
std::string UserName(int i) {
  return "USER" + Number(i, 4);
}
// Counts from 1, unlike the other names: index 0 is SYS01 and index 19 is SYS20.
std::string SystemName(int i) {
  return "SYS" + Number(i + 1, 2);
}
std::string NodeName(int i) {
  return "N" + Number(i, 4);
}

// What a message of the scenario does, for the baseline.
struct StoredMessage {
  bool Private = false;
  // Index from 0, used only when Private is false; the board's directory is this number plus one.
  int Board = 0;
  std::string Body;
  TMailIndexRecord Record;
};

struct Scenario {
  std::vector<std::string> Packets;
  // Only the messages that the baseline stores; repeated ids and mail to other nodes stand in
  // Packets alone.
  std::vector<StoredMessage> Stored;
};

void WriteSettings(const testing::TempTree& tree) {
  auto poll = ZeroRecord<TPollSettings>();
  poll.OwnNode = "OWN";
  poll.PollServer = "SRV";
  poll.MainServer = "TOP";
  poll.Switches = 1u << kPollDuplicateCheckById;
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL", RecordToBytes(poll));
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLMAIL.001", "0\r\n");
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TORVEL.NR", "1\r\n");
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL", "");

  std::string boards;
  for (int i = 0; i < kBoards; ++i) {
    auto board = ZeroRecord<TBoardRecord>();
    board.Kind = kBoardNet;
    board.Name = BoardName(i);
    // Directories count from 1, so BRETT0000 lies in BRETTER\1. The baseline computes the same
    // path from StoredMessage::Board, and both places must change together.
    board.Directory = std::to_string(i + 1);
    board.Drive = "C";
    boards += RecordToBytes(board);
    tree.WriteFile(
        "C:\\TORVEL\\BRETTER\\" + std::to_string(i + 1) + "\\Tvlmail.TVL", "");
  }
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\bretter.TVL", boards);

  std::string users;
  for (int i = 0; i < kUsers; ++i) {
    auto user = ZeroRecord<TUserRecord>();
    user.UserName = UserName(i);
    users += RecordToBytes(user);
  }
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\TVLUser.TVL", users);

  std::string systems;
  // One generator serves the subscription lists and the node tree, so another number of draws for
  // the lists also changes every parent drawn below.
  std::mt19937 random(99);
  for (int s = 0; s < kSystems; ++s) {
    auto system = ZeroRecord<TSystemRecord>();
    system.Name = SystemName(s);
    systems += RecordToBytes(system);
    std::string list;
    // The lists come in three kinds: five systems get #ALL#, five a pattern whose text BRETT00
    // occurs in the names of boards 0 to 99, and the last ten 50 drawn names each, among which a
    // board may occur twice.
    if (s < 5) {
      list = "#ALL#\r\n";
    } else if (s < 10) {
      list = "*BRETT00*\r\n";
    } else {
      for (int b = 0; b < 50; ++b)
        list += BoardName(static_cast<int>(random() % kBoards)) + "\r\n";
    }
    tree.WriteFile("C:\\TORVEL\\PROGRAMM\\" + SystemName(s) + ".BST", list);
  }
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NETCALL.TVL", systems);

  // The lines go in pairs, a node and then its parent. TOP is its own parent, SRV hangs below TOP,
  // OWN below SRV, and the subscribing systems below OWN.
  std::string nodes = "TOP\r\nTOP\r\nSRV\r\nTOP\r\nOWN\r\nSRV\r\n";
  for (int s = 0; s < kSystems; ++s)
    nodes += SystemName(s) + "\r\nOWN\r\n";
  for (int n = 0; n < kNodes; ++n) {
    // A parent is drawn only from the nodes already written, so the net has no cycles. The first
    // 40 are the roots of the branches: odd ones hang below TOP, even ones below a system, e.g.
    // node 22 below SystemName(2), which is SYS03.
    int parent =
        n < 40 ? -1 : static_cast<int>(random() % static_cast<unsigned>(n));
    std::string parentName =
        parent < 0 ? (n % 2 ? std::string("TOP") : SystemName(n % kSystems))
                   : NodeName(parent);
    nodes += NodeName(n) + "\r\n" + parentName + "\r\n";
  }
  tree.WriteFile("C:\\TORVEL\\PROGRAMM\\NODES.TVL", nodes);
}

// The seed is fixed, so equal counts give equal messages to the run and to the baseline, and a run
// of 2M begins with the same messages as one of M. An added draw shifts everything after it.
Scenario MakeScenario(int64_t count) {
  Scenario scenario;
  std::mt19937 random(12345);
  std::string packet;
  for (int64_t i = 0; i < count; ++i) {
    // 0 to 69 is a board message, 70 to 89 private mail to a user of OWN, 90 to 99 mail to another
    // node.
    auto kind = static_cast<unsigned>(random() % 100);
    TNetPacketHeader header;
    header.Subject = "Betreff " + std::to_string(i);
    header.Sender = "HANS@" + NodeName(static_cast<int>(random() % kNodes));
    header.DateStamp = "2403150930";
    header.Route = random() % 2 ? "ALPHA SRV" : "ALPHA";
    header.MessageId = std::to_string(i) + "@BENCH.DE";
    header.Kind = "T";
    std::string body(200 + random() % 1000, 'x');
    body += "\r\n";
    StoredMessage stored;
    if (kind < 70) {
      stored.Board = static_cast<int>(random() % kBoards);
      header.Recipient = BoardName(stored.Board);
      if (kind == 0 && i > 0)  // one in a hundred a duplicate
        header.MessageId = std::to_string(i - 1) + "@BENCH.DE";
    } else if (kind < 90) {
      stored.Private = true;
      header.Recipient = UserName(static_cast<int>(random() % kUsers)) + "@OWN";
    } else {
      header.Recipient = "X@" + NodeName(static_cast<int>(random() % kNodes));
    }
    // Leaves out repeated ids and mail to other nodes, so about 89 of 100 messages reach the
    // baseline.
    if (kind < 90 && kind != 0) {
      stored.Body = body;
      stored.Record = ZeroRecord<TMailIndexRecord>();
      stored.Record.MessageId = header.MessageId;
      stored.Record.Recipient = header.Recipient;
      stored.Record.Subject = header.Subject;
      scenario.Stored.push_back(std::move(stored));
    }
    packet += WritePacketMessage(header, body, false, "");
    // The second condition closes a last packet that is not full: 12000 messages give packets of
    // 5000, 5000 and 2000.
    if ((i + 1) % kPerPacket == 0 || i + 1 == count) {
      scenario.Packets.push_back(std::move(packet));
      // A moved-from string has no specified content, so it is emptied before the next packet is
      // built.
      packet.clear();
    }
  }
  return scenario;
}

// One installation with the scenario's packets waiting, and the process
// state a run of TVL_TOSS has.
struct Installation {
  // The order of the members matters: each scope object refers to the member declared before it,
  // and destruction in reverse order ends the scope while that object still lives. The tree goes
  // last.
  testing::TempTree Tree;
  Screen TheScreen;
  ScopedScreen ScreenScope{TheScreen};
  Keyboard TheKeyboard;
  ScopedKeyboard KeyboardScope{TheKeyboard};
  ScopedLocalScreenState StateScope;
  TickingClock TheClock;
  ScopedClock ClockScope{TheClock};
  SeededRandom Random;
  ScopedRandom RandomScope{Random};

  explicit Installation(const Scenario& scenario, bool withPackets) {
    SetNodeDriveLetter("C");
    WriteSettings(Tree);
    if (withPackets)
      for (std::size_t p = 0; p < scenario.Packets.size(); ++p)
        Tree.WriteFile(
            "C:\\TORVEL\\NET_TMP\\P" + Number(static_cast<int>(p), 5) + ".PKT",
            scenario.Packets[p]);
  }

  NetSettings Settings() const {
    NetSettings settings;
    settings.Node.Port = "001";
    settings.Node.NodeDrive = "C";
    settings.Node.Setup.SysopName = "Sysop";
    settings.Node.Setup.IdNode = "OWN";
    settings.Node.Setup.IdDomain = "BENCH.DE";
    // The poll settings are read back from the file that the constructor wrote, so the
    // distributor's settings and the tree cannot differ.
    settings.Poll = *RecordFromBytesOf();
    return settings;
  }
  std::optional<TPollSettings> RecordFromBytesOf() const {
    std::string bytes = Tree.ReadFile("C:\\TORVEL\\PROGRAMM\\POLL.TVL");
    return RecordFromBytes<TPollSettings>(bytes);
  }
};

std::map<std::string, double>& Results() {
  static std::map<std::string, double> results;
  return results;
}

void BM_Distribute(benchmark::State& state) {
  int64_t count = state.range(0);
  Scenario scenario = MakeScenario(count);
  for (auto _ : state) {
    state.PauseTiming();
    // The optional lets the tree be built and removed at chosen points, both while the timing is
    // paused.
    std::optional<Installation> installation;
    installation.emplace(scenario, true);
    NetSettings settings = installation->Settings();
    state.ResumeTiming();
    Distributor distributor(settings);
    distributor.RunDistributor(static_cast<int>(scenario.Packets.size()));
    state.PauseTiming();
    installation.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_BodiesAndIndexesOnly(benchmark::State& state) {
  int64_t count = state.range(0);
  Scenario scenario = MakeScenario(count);
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<Installation> installation;
    installation.emplace(scenario, false);
    state.ResumeTiming();
    // One running number serves all directories and starts again at 0 with each fresh tree.
    int32_t number = 0;
    // Taken by reference because the name of the stored body is entered in the record before it is
    // appended.
    for (StoredMessage& stored : scenario.Stored) {
      std::string dir = stored.Private ? std::string("C:\\TORVEL\\MAILS")
                                       : "C:\\TORVEL\\BRETTER\\" +
                                             std::to_string(stored.Board + 1);
      std::string index = stored.Private
                              ? std::string("C:\\TORVEL\\PROGRAMM\\Tvlmail.TVL")
                              : dir + "\\Tvlmail.TVL";
      auto name = StoreMessageBody(dir, number, "", stored.Body);
      stored.Record.FileName = *name;
      ++number;
      AppendMailIndexRecord(index, stored.Record);
    }
    state.PauseTiming();
    installation.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Registration runs before main. The fixed iteration count becomes part of the run's name, as in
// "BM_Distribute/100000/iterations:1".
BENCHMARK(BM_Distribute)
    ->Arg(MessagesM())
    ->Arg(2 * MessagesM())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_BodiesAndIndexesOnly)
    ->Arg(MessagesM())
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// Prints the figures once the runs are done.
class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is in the benchmark's own unit, which is seconds for both benchmarks here.
    for (const Run& run : runs)
      Results()[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const std::string m = std::to_string(MessagesM());
    const std::string m2 = std::to_string(2 * MessagesM());
    // Searches by prefix, since the names go on after the argument. The closing slash in the
    // prefixes keeps "/1000/" from matching a run of 10000.
    auto find = [](const std::string& name) -> std::optional<double> {
      for (const auto& [key, value] : Results())
        if (key.rfind(name, 0) == 0)
          return value;
      return std::nullopt;
    };
    auto run = find("BM_Distribute/" + m + "/");
    auto run2 = find("BM_Distribute/" + m2 + "/");
    auto base = find("BM_BodiesAndIndexesOnly/" + m + "/");
    double count = static_cast<double>(MessagesM());
    // A filter on the command line may leave runs out; a figure is printed only when both its runs
    // took place. Both times are divided by M, also where the baseline stores fewer: 12 s for
    // 100000 messages is 120.0 us.
    if (run && base)
      std::printf(
          "per message: distribution %.1f us, bodies and indexes only %.1f "
          "us, ratio %.2f\n",
          *run * 1e6 / count, *base * 1e6 / count, *run / *base);
    // Cost in proportion to the messages gives 2.00; 10 s for M and 25 s for 2M would give 2.50.
    if (run && run2)
      std::printf("growth cost(2M)/cost(M) = %.2f (must stay below 2.2)\n",
                  *run2 / *run);
  }
};

}  // namespace
}  // namespace torvel

int main(int argc, char** argv) {
  // The trees go into memory unless TMPDIR says otherwise: what is measured
  // is the program, not how fast a disk finds room for a million new
  // inodes right after the last run's were deleted.
  if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm"))
    setenv("TMPDIR", "/dev/shm", 1);
  // The library's ready-made main is not used because the runs need this file's own reporter.
  benchmark::Initialize(&argc, argv);
  torvel::FigureReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
