// `ravol` with the kernel's thread pool set to RAVOL_POOL_THREADS threads, so that the benchmark
// scripts can compare outputs and wall times between pool sizes:
//   RAVOL_POOL_THREADS=8 bench/scripts/output-digests build/bench/bench/ravol_pool
// Without the variable the pool keeps the machine's cores, as in `ravol`.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/BatchStart.h"
#include "gui/shell/MessageSink.h"
#include "interface/iSimulator.h"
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
    try {
        if (!setPoolSize()) return ravol::BatchStart::FAILURE;
        const std::unique_ptr<ravol::iSimulator> simulator(ravol::createSimulator());
        const std::vector<std::string> words(argv + 1, argv + argc);
        return ravol::BatchStart(*simulator).run(words);
    } catch (const ravol::FatalMessage&) {
        // The fatal message itself is already on the console.
    } catch (const std::exception& e) {
        std::cerr << "Unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Unexpected error\n";
    }
    return ravol::BatchStart::FAILURE;
}
