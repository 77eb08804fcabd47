// The hot paths of the DOS file layer: the distributor creates a file per
// message in one directory, and every program resolves paths all the time.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "platform/dos/dos_file.h"
#include "platform/dos/dos_path.h"
#include "tests/support/temp_directory.h"
#include "tests/support/temp_tree.h"

namespace torvel {
namespace {

// Creating n new files in one directory that also holds a hand-placed
// name: the time per file must stay flat as the directory grows.
void BM_CreateFilesInOneDirectory(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::optional<testing::TempTree> tree;
  for (auto _ : state) {
    state.PauseTiming();
    tree.reset();  // removing the last round's files is not timed
    tree.emplace();
    testing::WriteHostFile(
        tree->HostPath("\\TORVEL\\MAILS\\X").parent_path() / "by hand.txt",
        "x");
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      auto file =
          DosFile::CreateExclusive("\\TORVEL\\MAILS\\" + std::to_string(i));
      benchmark::DoNotOptimize(file.Ok());
    }
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateFilesInOneDirectory)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_ResolveExistingPath(benchmark::State& state) {
  testing::TempTree tree;
  tree.WriteFile("C:\\TORVEL\\BRETTER\\12\\TVLMAIL.TVL", "");
  for (auto _ : state) {
    auto resolved = ResolveDosPath("C:\\TORVEL\\BRETTER\\12\\Tvlmail.TVL");
    benchmark::DoNotOptimize(resolved.Ok());
  }
}
BENCHMARK(BM_ResolveExistingPath);

}  // namespace
}  // namespace torvel

BENCHMARK_MAIN();
