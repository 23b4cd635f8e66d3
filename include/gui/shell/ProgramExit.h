#pragma once

#include <functional>

namespace ravol {

/// Ends the process at once with an exit code, when the window cannot go on. Tests install a
/// recorder in place of the real ending.
class ProgramExit {
public:
    using Handler = std::function<void(int code)>;

    /// Replaces the ending; an empty handler restores the real one.
    static void install(Handler handler);
    static void now(int code);

private:
    static Handler _handler;
};

}  // namespace ravol
