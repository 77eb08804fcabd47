// Packet reading throughput: the reader over a generated packet file,
// beside a plain read of the same file.  The figure is the ratio of the
// two bytes-per-second rates.
#include <benchmark/benchmark.h>

#include <string>

#include "mail/net_packet.h"
#include "platform/dos/text_file.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

const char* const kPacket = "C:\\TORVEL\\NET_TMP\\BENCH.PKT";

// About 32 MB: board messages and mail with text bodies of varied size.
std::string MakePacket() {
  std::string packet;
  std::string line(70, 'x');
  // The size is tested before a message is added, so the packet ends with a whole message, at or
  // slightly above 33554432 bytes.
  for (int i = 0; packet.size() < (32u << 20); ++i) {
    std::string body;
    // Gives 5 to 44 lines of 72 bytes, so bodies of 360 to 3168 bytes.
    for (int l = 0; l < 5 + i % 40; ++l)
      body += line + "\r\n";
    // The values go in by position and must follow the order of the fields in TNetPacketHeader.
    // Every third message, from the first on, is mail to a user.
    TNetPacketHeader header{
        i % 3 ? "TVL-NET/BENCH/BRETT" + std::to_string(i % 100)
              : "user" + std::to_string(i % 500) + "@box",
        "Betreff " + std::to_string(i),
        "absender@alpha",
        "2612211830",
        "ALPHA BETA GAMMA",
        std::to_string(i) + "@alpha.de",
        "T",
        ""};
    packet += WritePacketMessage(header, body, false, "");
  }
  return packet;
}

struct Fixture {
  testing::TempTree tree;
  int64_t size = 0;
  Fixture() {
    std::string packet = MakePacket();
    size = static_cast<int64_t>(packet.size());
    tree.WriteFile(kPacket, packet);
  }
};

Fixture& SharedFixture() {
  // Built at the first call and then shared; both benchmarks call this before their timed loop, so
  // making the packet is not measured.
  static Fixture fixture;
  return fixture;
}

void BM_PlainRead(benchmark::State& state) {
  Fixture& fixture = SharedFixture();
  for (auto _ : state) {
    auto reader = ByteReader::Open(kPacket);
    size_t total = 0;
    while (!reader->AtEnd())
      total += reader->ReadBytes(1 << 16).size();
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * fixture.size);
}

void BM_PacketReader(benchmark::State& state) {
  Fixture& fixture = SharedFixture();
  PacketReaderSettings settings;
  settings.PollServer = "BETA";
  settings.OwnNode = "OWN";
  settings.SysopName = "SYSOP";
  for (auto _ : state) {
    auto reader = ByteReader::Open(kPacket);
    // The input takes over the reader, so each iteration opens the file anew and starts at its
    // beginning.
    FilePacketInput input(std::move(*reader));
    PacketStatistics statistics;
    TCurrentMessage message;
    size_t bodies = 0;
    // Header and body are read in turn from the same input until no further header comes.
    while (ReadPacketHeader(input, message, true, settings, statistics))
      bodies += ReadMessageBody(input, message).size();
    benchmark::DoNotOptimize(bodies);
  }
  state.SetBytesProcessed(state.iterations() * fixture.size);
}

BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PacketReader)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvel

BENCHMARK_MAIN();
