#pragma once

namespace ravol {

/// Binds the process to the console it was started from. On this system a program started from a
/// terminal already writes there, so both are no-ops kept for the start-up's order.
void attach_console();
void release_console();

}  // namespace ravol
