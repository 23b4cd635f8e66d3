#pragma once

#include <memory>

namespace ravol {
class Simulator;
}

namespace ravol::fuzz {

/// A fresh simulator initialised on a 20 x 20 grid of 10 m cells, silent, for the readers of a saved state;
/// the seeds of those targets were saved from the same simulator. Each input gets its own, so that no
/// state carries over from one input to the next.
class SmallSimulator {
public:
    static constexpr int NX = 20;
    static constexpr int NY = 20;

    SmallSimulator();
    ~SmallSimulator();

    Simulator& get() { return *_simulator; }

private:
    std::unique_ptr<Simulator> _simulator;
};

}  // namespace ravol::fuzz
