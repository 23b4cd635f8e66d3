// `ravol` with the kernel's thread pool set to RAVOL_POOL_THREADS threads, so that the benchmark
// scripts can compare outputs and wall times between pool sizes:
//   RAVOL_POOL_THREADS=8 bench/scripts/output-digests build/bench/bench/ravol_pool
// Without the variable the pool keeps the machine's cores, as in `ravol`.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "gui/console/AllocatorSettings.h"
#include "gui/console/BatchStart.h"
#include "kernel/foundation/base/ThreadPool.h"

namespace {

constexpr unsigned MAX_THREADS = 1024;

/// False, with a message, when the variable is set to anything but a count of 1 to MAX_THREADS.
bool setPoolSize() {
    const char* text = std::getenv("RAVOL_POOL_THREADS");
    if (text == nullptr) return true;
    unsigned threads = 0;
    const char* end = text + std::strlen(text);
    const auto [last, error] = std::from_chars(text, end, threads);
    if (error != std::errc() || last != end || threads < 1 || threads > MAX_THREADS) {
        std::cerr << "RAVOL_POOL_THREADS must be a whole number from 1 to " << MAX_THREADS << ": " << text
                  << "\n";
        return false;
    }
    ravol::ThreadPool::shared().resize(threads);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ravol::AllocatorSettings::apply();
    if (!setPoolSize()) return ravol::BatchStart::FAILURE;
    return ravol::BatchStart::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
