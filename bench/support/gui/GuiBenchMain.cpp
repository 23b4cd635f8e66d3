// The main of the benchmarks of the window: they run in a session of their own.
#include <benchmark/benchmark.h>

#include <iostream>

#include "support/gui/GuiSession.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const ravol::test::GuiSession session(argc, argv);
    if (!session.failure().empty()) {
        std::cerr << session.failure() << "\n";
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
