#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "gui/project/HeldBatchRun.h"
#include "gui/project/Project.h"
#include "gui/project/ProjectGroups.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSection.h"

namespace ravol {

/// A sequence of a batch file as the project records it: the groups it ran with, its section as the
/// batch file wrote it, the iteration it started at, how many it ran, whether the simulator ended it
/// and whether it ended before its count of iterations (a stop, a failure).
struct Project::RanSequence {
    ProjectGroups groups;
    BatchSection section;
    uint32_t start = 0;
    int64_t iterations = 0;
    bool ended = false;
    bool cut = false;
};

/// A batch file running in the project, one step per idle event: its folder, its runner and the
/// sequences it ran so far.
struct Project::BatchRun {
    BatchRun(iSimulator& simulator, std::filesystem::path at)
        : folder(std::move(at)), runner(simulator), held(simulator) {}

    std::filesystem::path folder;
    BatchRunner runner;
    std::vector<RanSequence> ran;
    /// The project's groups when the batch was launched: what a batch that began no sequence gives
    /// back to the pages and the simulator.
    ProjectGroups projectStart;
    /// The groups in force when the last sequence ended: what a later sequence refused at its start
    /// gives back to the simulator.
    ProjectGroups endedWith;
    /// The first sequence began and superseded the project's saved run.
    bool superseded = false;
    /// The run as the ended sequences left it, while the next one loads a state.
    HeldBatchRun held;
    /// Gives the window's message settings back to the message log.
    std::function<void()> windowLog;
};

}  // namespace ravol
