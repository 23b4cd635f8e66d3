#pragma once

namespace ravol {

/// The commands the run state offers, as the menus and the button bar of the main window show them.
struct RunEnabling {
    /// A run is going on: Pause; the pages stay locked while it lasts.
    bool running = false;
    /// The simulation has iterations: the grid, the system type and Launch journal file are fixed.
    bool started = false;
    /// Launch, Launch Until, Refreshment Loop, New, Open and Open Recent Project, Launch and Export
    /// batch file, Restore Default Parameters.
    bool launch = true;
    /// Save, Save As, Navigate Forward (where a later saved iteration waits) and the views of the
    /// project's wells: stopped on a project.
    bool projectCommands = false;
    /// Reset, Navigate Backward (where an earlier saved iteration waits), the simulation's views and
    /// its centerline exports: stopped with iterations.
    bool simulationCommands = false;
    /// Batch, Iteration Sequence, Skip Sequence and Journal Exit: stopped with a journal to replay.
    bool journalCommands = false;
    /// A batch file is paused: Launch goes on with it, Journal Exit ends it there; the pages stay
    /// locked.
    bool batchPaused = false;

    bool operator==(const RunEnabling&) const = default;
};

}  // namespace ravol
