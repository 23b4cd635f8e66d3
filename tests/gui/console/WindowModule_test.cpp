/*
 * Checks how the window module, a shared library, is found and run. Its path must lie beside the
 * executable whatever the working folder or library path, and a run must pass on the module's exit
 * code. A module that cannot be used must give the failure code and a message saying why.
 * runModule() captures the error stream around each run so both results can be compared.
 */
#include "gui/console/WindowModule.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>

#include "gui/console/BatchStart.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

namespace fs = std::filesystem;

/// Runs the module with "ravol -s"; answers the exit code and what went to the error stream.
std::pair<int, std::string> runModule(const fs::path& module) {
    // The argument vector needs writable char pointers, which string literals do not give. The
    // closing null follows C convention and is not part of the count 2.
    char program[] = "ravol";
    char nosplash[] = "-s";
    char* argv[] = {program, nosplash, nullptr};
    testing::internal::CaptureStderr();
    const int code = WindowModule::run(module, 2, argv);
    return {code, testing::internal::GetCapturedStderr()};
}

/// The shared library that holds the C++ runtime: loadable, but no window module.
fs::path runtimeLibrary() {
    Dl_info info{};
    // dladdr names the file that holds a given address, so a function of the runtime leads to its
    // library without a fixed path.
    dladdr(reinterpret_cast<void*>(&std::terminate), &info);
    return info.dli_fname;
}

TEST(WindowModule, LiesBesideTheExecutableWhateverTheWorkingFolderAndEnvironment) {
    const fs::path beside = fs::canonical("/proc/self/exe").parent_path() / "ravol_window.so";
    EXPECT_EQ(WindowModule::file(), beside);
    const test::TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    const test::ScopedEnv path("LD_LIBRARY_PATH", dir.path().string());
    EXPECT_EQ(WindowModule::file(), beside);
    // The working folder belongs to the whole process, so it is put back for later tests and
    // before the temporary folder goes.
    fs::current_path(before);
}

TEST(WindowModule, HandsTheProcessToTheModuleAndItsExitCodeBack) {
    const auto [code, errors] = runModule(RAVOL_FAKE_WINDOW_MODULE);
    EXPECT_EQ(code, 42);
    EXPECT_EQ(errors, "");
}

TEST(WindowModule, AModuleThatCannotRunGivesAMessageAndFailure) {
    const test::TempDir dir;
    const std::string garbage = dir.write("ravol_window.so", "not a shared library\n");
    fs::create_directory(dir.path() / "folder.so");
    struct Case {
        fs::path module;
        std::string why;
    };
    // Each module fails at a different check: no regular file at the path, a relative name, a file
    // the loader rejects, and a real library without the entry function. A folder counts as
    // missing although the path exists.
    const Case cases[] = {
        {dir.path() / "missing.so", "is missing."},           {dir.path() / "folder.so", "is missing."},
        {"ravol_window.so", "is not named by a full path."},  {garbage, "cannot be loaded: "},
        {runtimeLibrary(), "has no entry ravol_window_run."},
    };
    // A relative name is refused even where the working folder holds a file of that name.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    for (const Case& c : cases) {
        const auto [code, errors] = runModule(c.module);
        EXPECT_EQ(code, BatchStart::FAILURE) << c.module;
        // Only the start is compared, because after "cannot be loaded: " comes the loader's own
        // wording.
        EXPECT_EQ(errors.rfind("The window cannot open: its module " + c.module.string() + " " + c.why, 0),
                  0u)
            << errors;
    }
    fs::current_path(before);
}

}  // namespace
}  // namespace ravol
