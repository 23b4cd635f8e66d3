#include "gui/shell/UsersGuide.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <wx/utils.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/YieldUntil.h"

namespace ravol {
namespace {

// Ends in a slash because the guide's name is appended to this text directly, both here and in the
// paths find() returns.
wxString folderOf(const test::TempDir& dir) {
    return wxString::FromUTF8(dir.path().string() + "/");
}

TEST(UsersGuide, FindsTheFirstEntryMatchingThePatternWhateverStandsForTheStars) {
    struct Case {
        const char* name;
        std::vector<std::string> entries;  // a trailing "/" makes a folder
        std::string found;
    };
    // The near misses each break one part of the pattern: no "ravol", no "usersguide", text after
    // ".pdf", or text before "ravol". The case in name order creates the French guide first, so
    // creation order cannot give the expected English one.
    const Case cases[] = {
        {"an empty folder", {}, ""},
        {"the plain name", {"ravolusersguide.pdf"}, "ravolusersguide.pdf"},
        {"a version and a language", {"ravol-8.7_usersguide_en.pdf"}, "ravol-8.7_usersguide_en.pdf"},
        {"either case", {"Ravol_UsersGuide.PDF"}, "Ravol_UsersGuide.PDF"},
        {"near misses",
         {"usersguide.pdf", "ravol_guide.pdf", "ravol_usersguide.pdf.txt", "xravol_usersguide.pdf"},
         ""},
        {"the first in name order",
         {"ravol_usersguide_fr.pdf", "ravol_usersguide_en.pdf"},
         "ravol_usersguide_en.pdf"},
        {"a folder counts", {"ravol_usersguide.pdf/"}, "ravol_usersguide.pdf"},
    };
    for (const Case& c : cases) {
        const test::TempDir dir;
        for (const std::string& entry : c.entries) {
            if (entry.back() == '/') {
                std::filesystem::create_directory(dir.file(entry));
            } else {
                dir.write(entry, "%PDF-1.4\n");
            }
        }
        const wxString expected = c.found.empty() ? wxString() : folderOf(dir) + c.found;
        EXPECT_EQ(UsersGuide::find(folderOf(dir)), expected) << c.name;
    }
    // A folder that does not exist gives the same empty answer as a folder without a guide.
    EXPECT_EQ(UsersGuide::find("/nonexistent/doc/"), "");
}

/// An opener first on the search path in place of the desktop's: it writes its process number,
/// then its arguments, one a line, to files and ends with the given status.
class FakeOpener {
public:
    // Keeps the old PATH before changing it, since the destructor puts it back. PATH must be set,
    // because a std::string cannot be built from a null pointer.
    explicit FakeOpener(int status) : _path(std::getenv("PATH")) {
        // $$ is the script's own process number, and printf repeats its format for each argument,
        // giving one line apiece. The number is written before the arguments, so once the
        // arguments file exists the number has been written too.
        const std::string script = _dir.write(
            "xdg-open", "#!/bin/sh\necho $$ > '" + _dir.file("pid") + "'\nprintf '%s\\n' \"$@\" > '" +
                            _dir.file("arguments") + "'\nexit " + std::to_string(status) + "\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (_dir.path().string() + ":" + _path).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", _path.c_str(), 1); }

    // The shell creates the arguments file before printf fills it, so this tells that the opener
    // ran, not that its output is complete.
    bool started() const { return std::filesystem::exists(_dir.file("arguments")); }
    std::string arguments() const { return test::TempDir::read(_dir.file("arguments")); }

    /// Waits until the opener has ended and the window has heard of it: the toolkit reaps the process
    /// and tells the window in one go, so once its number is gone the window knows how it ended.
    void waitForTheEnd() const {
        // Signal 0 sends nothing and only asks whether the process exists. An ended process that
        // is not yet reaped still counts as existing, so ESRCH comes only after the reaping. The
        // test for an empty number stands before std::stoi, which would throw on it.
        const auto reaped = [this] {
            const std::string pid = test::TempDir::read(_dir.file("pid"));
            return started() && !pid.empty() && ::kill(std::stoi(pid), 0) != 0 && errno == ESRCH;
        };
        EXPECT_TRUE(test::yieldUntil(reaped, 20.0)) << "the opener did not end";
    }

private:
    test::TempDir _dir;
    std::string _path;
};

const std::string CANNOT_OPEN =
    "The Ravol users guide cannot be opened. Please open the PDF file by yourself:\n";

// Only "bin" is created, so "bin/../doc/" can be walked but leads to nothing. The message must
// name the folder as "doc/", with the step back resolved.
TEST(UsersGuide, WithoutAGuideTellsWhereItWasLookedForWithoutStepsBack) {
    const test::TempDir dir;
    std::filesystem::create_directory(dir.file("bin"));
    const test::RecordingBoxes boxes;
    // The way the program names the folder beside its own.
    UsersGuide::open(folderOf(dir) + "bin/../doc/");
    EXPECT_TRUE(boxes.shown(
        "Error!", "The Ravol users guide has not been found here:\n" + folderOf(dir).utf8_string() + "doc/"));
    EXPECT_EQ(boxes.boxes().size(), 1u);
}

// All three entries carry a name that find() accepts, so it is open() that has to turn them down.
// The message names the entry itself, unlike the one for a guide that was not found.
TEST(UsersGuide, OpensOnlyARegularFile) {
    struct Case {
        const char* kind;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
        {"named pipe", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"dangling link", [](const std::string& path) { std::filesystem::create_symlink("gone.pdf", path); }},
    };
    const FakeOpener opener(0);
    for (const Case& c : cases) {
        const test::TempDir dir;
        const std::string guide = dir.file("ravol_usersguide.pdf");
        c.make(guide);
        const test::RecordingBoxes boxes;
        UsersGuide::open(folderOf(dir));
        EXPECT_TRUE(boxes.shown("Error!", CANNOT_OPEN + guide)) << c.kind;
        EXPECT_EQ(boxes.boxes().size(), 1u) << c.kind;
        EXPECT_FALSE(opener.started()) << c.kind;
    }
}

TEST(UsersGuide, HandsTheFileToTheDesktopsOpenerAsOneArgumentWithoutAShell) {
    struct Case {
        int status;
        bool reported;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        const test::TempDir dir;
        // Matches the pattern, as it starts with "ravol", contains "usersguide" and ends in
        // ".pdf", yet is full of shell syntax. Were it to pass through a shell, a file named
        // "opened" would appear; the checks below look for it both in the guide's folder and in
        // the current one.
        const std::string name = "ravol $(touch opened) 'usersguide'; touch opened.pdf";
        dir.write(name, "%PDF-1.4\n");
        const FakeOpener opener(c.status);
        const test::RecordingBoxes boxes;
        const wxString cwd = wxGetCwd();
        UsersGuide::open(folderOf(dir));
        opener.waitForTheEnd();
        // The recorder writes one line per argument, so the whole path followed by a single
        // newline means that the spaces and quotes did not split it.
        EXPECT_EQ(opener.arguments(), dir.file(name) + "\n") << c.status;
        EXPECT_FALSE(std::filesystem::exists(dir.file("opened"))) << c.status;
        EXPECT_FALSE(std::filesystem::exists("opened")) << c.status;
        EXPECT_EQ(wxGetCwd(), cwd);
        EXPECT_EQ(boxes.shown("Error!", CANNOT_OPEN + dir.file(name)), c.reported) << c.status;
        EXPECT_EQ(boxes.boxes().size(), c.reported ? 1u : 0u) << c.status;
    }
}

TEST(UsersGuide, TheBuildLeavesTheGuideWhereTheProgramsHelpFindsAndOpensIt) {
    // Where the ravol executable's Help looks: "doc" beside its folder.
    const std::filesystem::path program(RAVOL_EXECUTABLE);
    const std::filesystem::path folder = program.parent_path() / ".." / "doc";
    EXPECT_TRUE(std::filesystem::equivalent(folder, RAVOL_BUILD_DOC_DIR));
    EXPECT_FALSE(std::filesystem::is_symlink(RAVOL_BUILD_DOC_DIR)) << "the guide stays out of the sources";
    const wxString doc = wxString::FromUTF8(folder.string() + "/");
    const wxString guide = UsersGuide::find(doc);
    // An assertion rather than an expectation, since everything below reads or opens this file.
    ASSERT_EQ(guide, doc + std::filesystem::path(RAVOL_USERS_GUIDE).filename().string())
        << "the build writes " << RAVOL_USERS_GUIDE;
    const std::string text = test::TempDir::read(guide.utf8_string());
    EXPECT_TRUE(text.starts_with("%PDF-"));
    EXPECT_GT(text.size(), 100000u) << "a guide with its pictures";
    EXPECT_TRUE(std::filesystem::exists(folder / "ravol_splash.png")) << "the window's images stay beside it";

    const FakeOpener opener(0);
    const test::RecordingBoxes boxes;
    UsersGuide::open(doc);
    opener.waitForTheEnd();
    // The folder was passed with ".." in it, but the opener must receive the path under the
    // build's doc folder without it.
    EXPECT_EQ(opener.arguments(), (std::filesystem::path(RAVOL_BUILD_DOC_DIR) /
                                   std::filesystem::path(RAVOL_USERS_GUIDE).filename())
                                          .string() +
                                      "\n");
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST(UsersGuide, TheGuidesFileCarriesTheProgramsVersion) {
    Tracer tracer;
    const Parameters parameters(tracer);
    // Version 8.7, for example, would require "ravol-8.7-usersguide.pdf", so a version change that
    // leaves the guide's name behind fails here.
    EXPECT_EQ(std::filesystem::path(RAVOL_USERS_GUIDE).filename(),
              "ravol-" + parameters.getVersionString() + "-usersguide.pdf");
}

}  // namespace
}  // namespace ravol
