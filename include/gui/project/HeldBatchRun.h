#pragma once

#include <cstddef>
#include <limits>
#include <string>

namespace ravol {

class BatchRunner;
class iSimulator;

/// The run of a batch's ended sequences, saved before a sequence that loads a state begins: that
/// sequence may be refused at its start after its state was loaded, and the run then comes back as the
/// ended sequences left it. The save lives in a folder of its own under the system's temporary folder
/// (a new name, mode 0700), removed when the batch ends.
class HeldBatchRun {
public:
    explicit HeldBatchRun(iSimulator& simulator) : _simulator(simulator) {}
    ~HeldBatchRun();
    HeldBatchRun(const HeldBatchRun&) = delete;
    HeldBatchRun& operator=(const HeldBatchRun&) = delete;

    /// Before a step of `runner`, `ended` of whose sequences have ended and none runs (0 while one
    /// runs): holds the run when the next sequence loads a state. False, with the error logged, when the
    /// run cannot be held.
    bool holdBefore(const BatchRunner& runner, size_t ended);
    /// Loads the held run back when the sequence numbered `refused` is the one it was held for, with no
    /// statistics table restarted; false, with the error logged, when it cannot be loaded.
    bool giveBack(size_t refused);

    /// Told when the held run cannot be loaded back.
    static const std::string LOST;

private:
    static constexpr size_t NONE = std::numeric_limits<size_t>::max();

    /// The private folder and the one inside it that takes the run; false, with the error logged, when
    /// they cannot be made.
    bool makeFolder();
    void removeFolder();
    std::string statePath() const { return _folder + "/run"; }

    iSimulator& _simulator;
    std::string _folder;
    /// The sequence the run was held for.
    size_t _heldFor = NONE;
};

}  // namespace ravol
