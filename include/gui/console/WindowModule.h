#pragma once

#include <filesystem>

namespace ravol {

/// The desktop window lives in a module beside the executable ("ravol_window.so" in the folder of
/// /proc/self/exe), loaded only when a window opens: help, command-line errors and batch runs never
/// load the toolkit, and run where its libraries are not installed. The module is found from the
/// executable's own path, never from the working folder or the environment, so that no outside
/// input chooses the code that runs.
class WindowModule {
public:
    /// The module's file name and the function it exports (`int (int argc, char** argv)`).
    static constexpr const char* FILE_NAME = "ravol_window.so";
    static constexpr const char* ENTRY = "ravol_window_run";

    /// The module beside the running executable; empty when the executable's path is unknown.
    static std::filesystem::path file();

    /// Loads the module beside the executable and hands it the process (`run(module, ...)`).
    static int run(int argc, char** argv);

    /// Loads `module` and calls its entry; answers its exit code. A module that is missing, cannot
    /// be loaded or lacks the entry gives a message on the error stream naming it, and -1.
    static int run(const std::filesystem::path& module, int argc, char** argv);
};

}  // namespace ravol
