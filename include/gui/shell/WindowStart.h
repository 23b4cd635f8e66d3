#pragma once

namespace ravol {

/// The interactive start: hands the process to the toolkit, which creates the application object
/// (`Main`) and runs the event loop. Without a display the toolkit says so and the process ends
/// with -1.
class WindowStart {
public:
    /// Answers the process exit code: 0 after a normal session, -1 when the start failed.
    static int run(int argc, char** argv);
};

}  // namespace ravol
