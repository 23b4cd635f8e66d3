// Copying a 1 GB file the way the project copies journals and imported files: the peak resident
// memory of the process stays that of a buffer, not of the file. Run on its own, so that the peak
// is this copy's.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/project/Project.h"

namespace {

constexpr std::uintmax_t FILE_BYTES = 1ull << 30;

double peakResidentMB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_CopyFile1GB(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ravol-bench-copy-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no folder for the copy");
        return;
    }
    const std::filesystem::path folder = pattern;
    {
        std::ofstream source(folder / "source.bin", std::ios::binary);
        const std::string block(1 << 20, 'r');
        for (std::uintmax_t written = 0; written < FILE_BYTES; written += block.size()) source << block;
    }
    const double before = peakResidentMB();
    for (auto _ : state) {
        std::ifstream in(folder / "source.bin", std::ios::binary);
        std::ofstream out(folder / "copy.bin", std::ios::binary | std::ios::trunc);
        if (!ravol::Project::copyFile(in, out)) state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(FILE_BYTES));
    state.counters["peak_MB_before"] = before;
    state.counters["peak_MB_after"] = peakResidentMB();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_CopyFile1GB)->Unit(benchmark::kMillisecond)->Iterations(2);
