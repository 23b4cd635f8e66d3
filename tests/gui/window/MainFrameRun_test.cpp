// Simulations run from the main window: launches, the idle loop in chunks, stops, errors, Pause
// and Reset, the status labels and the journal the project writes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/DomainInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/panels/NumberInputDialog.h"
#include "gui/panels/SurfaceInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ProgramExit.h"
#include "gui/views/GraphicWindow.h"
#include "gui/window/RunningFrame.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/inference/NexusParameters.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/KernelLog.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

using test::labelStartingWith;
using test::parameters;
using test::RUN_SECONDS;
using test::simulator;

class MainFrameRun : public test::RunningFrame {};

TEST_F(MainFrameRun, StartsOnItsTemporaryProjectReadyToRun) {
    const std::string version = parameters().getVersionString();
    const std::string title = "Ravol(" + version + ")  [Project: Untitled Project ]";
    EXPECT_EQ(_frame->GetTitle().utf8_string(), title);
    _frame->update_title();
    _frame->update_title();
    EXPECT_EQ(_frame->GetTitle().utf8_string(), title) << "refreshes do not grow the title";
    EXPECT_EQ(label("Fluvial"), "Fluvial - Ready.");
    EXPECT_EQ(label("Iteration"), "Iteration: 0");
    ASSERT_NE(_frame->get_project(), nullptr);
    EXPECT_TRUE(_frame->get_project()->isTemporary());
    EXPECT_TRUE(std::filesystem::is_directory(_frame->get_project()->getPath()));
    // The same period comes back when a change of system type is confirmed.
    EXPECT_EQ(_frame->refresh_period(), 100);
}

/// Where the temporary project cannot be made: TMPDIR's setting in the folder, and the reason logged.
struct StartUpCase {
    // Becomes part of the test's name, so it must be unique and hold no blanks.
    const char* name;
    /// Prepares the folder and answers what TMPDIR is set to.
    std::function<std::string(const test::TempDir&)> prepare;
    /// The project folder is known, and the box names it.
    bool named;
};

// GoogleTest finds this overload by the argument's type and prints the name instead of the
// object's bytes.
void PrintTo(const StartUpCase& c, std::ostream* out) {
    *out << c.name;
}

// Not built on the running window's fixture, because the window must be constructed inside the
// test, after TMPDIR has changed.
class MainFrameDefaultProject : public testing::TestWithParam<StartUpCase> {};

TEST_P(MainFrameDefaultProject, WithoutItsTemporaryProjectTheProgramSaysWhyInItsBoxAndEndsWithMinusTwo) {
    const StartUpCase& c = GetParam();
    const test::TempDir dir;
    // Copied into a string, since setenv may invalidate the text that getenv points to.
    const std::string saved = std::getenv("TMPDIR");
    const std::string tmpdir = c.prepare(dir);
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    // Both recorders stand before the window is made, because the failure is reported from its
    // constructor.
    test::RecordingBoxes boxes;
    test::KernelLog log;
    std::vector<int> codes;
    // The handler notes the exit code, and the test goes on to examine the window and its box.
    ProgramExit::install([&](int code) { codes.push_back(code); });
    auto* frame = new MainFrame(KernelAccess::simulator(), "Ravol");
    // Removed as soon as construction is over, since the handler refers to the local list of
    // codes.
    ProgramExit::install(nullptr);
    ::setenv("TMPDIR", saved.c_str(), 1);
    EXPECT_EQ(codes, std::vector<int>{-2});
    const std::string path = frame->get_project()->getPath();
    // The path is empty exactly in the cases where the box cannot name a project folder.
    EXPECT_EQ(path.empty(), !c.named) << path;
    // The box alone tells the user why: the program ends with it.
    std::string reasons;
    // The log also holds the box's own message, which is left out here. Each remaining error goes
    // on a line of its own, in logged order, to form the part of the expected box text that gives
    // the reasons.
    for (const std::string& error : log.errors()) {
        if (!error.starts_with("Error: Could not run program!")) reasons += "\n" + error;
    }
    EXPECT_FALSE(reasons.empty());
    EXPECT_NE(reasons.find(tmpdir), std::string::npos) << "the reason names the folder at fault:" << reasons;
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].title, "Error!");
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error: Could not run program! Cannot open the default temporary project" +
                  (c.named ? " in " + path : std::string()) + "." + reasons +
                  "\nLook at the Message Window for more details.\n");
    // The window is deleted while events are pumped, before the folder and the recorders go out of
    // scope.
    frame->Destroy();
    test::pumpEvents();
}

// The folder name carries the user's numeric id, for instance "ravol-1000" for user 1000. The
// cases below need the same name as the program to put an obstacle in the right place.
const std::string USER_FOLDER = "ravol-" + std::to_string(::getuid());

INSTANTIATE_TEST_SUITE_P(
    Failures, MainFrameDefaultProject,
    testing::Values(StartUpCase{"TmpdirNamesAMissingFolder",
                                [](const test::TempDir& d) { return d.file("missing"); }, false},
                    StartUpCase{"TmpdirNamesAFile",
                                [](const test::TempDir& d) { return d.write("not-a-folder", ""); }, false},
                    StartUpCase{"AFileStandsAtTheUsersFolder",
                                [](const test::TempDir& d) {
                                    // A plain file under this name keeps a folder of the same name
                                    // from being made.
                                    d.write(USER_FOLDER, "");
                                    return d.path().string();
                                },
                                false},
                    StartUpCase{"AFileStandsAtTheProjectsFolder",
                                [](const test::TempDir& d) {
                                    std::filesystem::create_directory(d.file(USER_FOLDER));
                                    // The user's folder is real and open to its owner alone, so
                                    // that the start gets past it and fails at the project's path
                                    // one level down. That path is known by then, which is why
                                    // this case expects it in the box.
                                    std::filesystem::permissions(d.file(USER_FOLDER),
                                                                 std::filesystem::perms::owner_all);
                                    // The version is part of the project's folder name, so it is
                                    // read from the kernel to stay right when it changes.
                                    const std::string version =
                                        KernelAccess::simulator()->getParameters()->getVersionString();
                                    d.write(USER_FOLDER + "/ravol" + version + "Default.prj", "");
                                    return d.path().string();
                                },
                                true}),
    [](const testing::TestParamInfo<StartUpCase>& info) { return std::string(info.param.name); });

struct ChunkCase {
    // Holds blanks, which GoogleTest does not accept in a test name, so the suite names its cases
    // by index, Case0 to Case2.
    const char* what;
    int period;
    int command;
    const char* target;  // the Launch Until entry, or null
    // The iterations each chunk is expected to run, in order.
    std::vector<int> chunks;
};

// The fixture already is a test class, so only the parameter interface is added to it.
class MainFrameChunks : public MainFrameRun, public testing::WithParamInterface<ChunkCase> {};

TEST_P(MainFrameChunks, RunsOneChunkOfTheRefreshPeriodPerIdleEvent) {
    const ChunkCase& c = GetParam();
    // Every case starts from iteration 250, reached in a single chunk, so the expected chunks
    // count from there.
    setRefreshPeriod(250);
    ASSERT_EQ(runUntil(250), std::vector<int>{250});
    setRefreshPeriod(c.period);
    if (c.target != nullptr) {
        enterInDialogs(c.command, {c.target});
    } else {
        menu(c.command);
    }
    EXPECT_EQ(chunks(), c.chunks);
    // Questions may have been asked on the way, but the last box must not be a message about the
    // end of the run.
    EXPECT_TRUE(_boxes.boxes().empty() || _boxes.boxes().back().question) << "a target reached says nothing";
}

// From 250, a target of 350 leaves 100 iterations: three chunks of 30 and a last one of 10. A
// target of 280 leaves 30, so a period of 100 is cut to 30. The refreshment loop has no target and
// runs one whole period.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainFrameChunks,
    testing::Values(ChunkCase{"until 350 by 30", 30, ID_LAUNCH_UNTIL, "350", {30, 30, 30, 10}},
                    ChunkCase{"refreshment loop by 100", 100, ID_REFRESH_LOOP, nullptr, {100}},
                    ChunkCase{"period beyond the iterations left", 100, ID_LAUNCH_UNTIL, "280", {30}}),
    [](const testing::TestParamInfo<ChunkCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(MainFrameRun, LaunchUntilAsksAgainForAnIterationNotAheadAndCancelRunsNothing) {
    setRefreshPeriod(20);
    ASSERT_EQ(runUntil(20), std::vector<int>{20});
    const std::string warning =
        "Warning: Current iteration is 20.\nYou should choose an iteration number greater than this.";
    // At iteration 20, the entries "20", "" and "7" are each refused with the warning, which makes
    // three. "25" is accepted and leaves 5 iterations, fewer than the period of 20, hence one
    // chunk of 5.
    enterInDialogs(ID_LAUNCH_UNTIL, {"20", "", "7", "25"});
    size_t warnings = 0;
    // Title and text are both compared, so that other boxes recorded by the window do not count.
    for (const MessageBoxRequest& box : _boxes.boxes())
        warnings += box.title == "Warning!" && box.text == warning;
    EXPECT_EQ(warnings, 3u);
    EXPECT_EQ(chunks(), std::vector<int>{5});

    // 40 would be a valid target, so it is the Cancel alone that keeps the run from starting.
    enterInDialogs(ID_LAUNCH_UNTIL, {"40"}, wxID_CANCEL);
    EXPECT_TRUE(_frame->is_stopped());
    // An idle round would run a chunk if a run had been started.
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), 25u);
}

TEST_F(MainFrameRun, PauseStopsTheRunAndTheButtonsFollowTheRunState) {
    setRefreshPeriod(10);
    menu(ID_LAUNCH);
    EXPECT_FALSE(_frame->is_stopped());
    EXPECT_EQ(label("Fluvial"), "Fluvial - Simulating...");
    EXPECT_FALSE(enabled(ID_LAUNCH));
    EXPECT_TRUE(enabled(ID_PAUSE));
    EXPECT_FALSE(_frame->FindWindow(ID_RESET_BUTTON)->IsEnabled());
    ASSERT_TRUE(runReaches(20));
    // A second launch, a new or another project while running change nothing.
    menu(ID_LAUNCH);
    EXPECT_FALSE(enabled(ID_NEW_PROJECT));
    EXPECT_FALSE(enabled(ID_OPEN_PROJECT));
    // The address is kept to show that the commands sent below leave the same project object in
    // place.
    const Project* running = _frame->get_project();
    // The commands are sent although their entries are off, so the window is tested beyond the
    // state of its menu.
    menu(ID_NEW_PROJECT);
    menu(ID_OPEN_PROJECT);
    menu(5051);
    EXPECT_EQ(_frame->get_project(), running);
    EXPECT_TRUE(_frame->GetTitle().EndsWith(" (Modified) ]"));
    button(ID_PAUSE_BUTTON);
    EXPECT_TRUE(_frame->is_stopped());
    const unsigned paused = simulator().getIteration();
    // Every chunk is 10 iterations long, so a pause inside one would leave a remainder.
    EXPECT_EQ(paused % 10, 0u) << "Pause comes between two chunks";
    // Two idle rounds give a run that was not really stopped the chance to move the iteration on.
    test::runIdle();
    test::runIdle();
    EXPECT_EQ(simulator().getIteration(), paused);
    EXPECT_EQ(label("Fluvial"), "Fluvial - Ready.");
    EXPECT_EQ(label("Iteration"), "Iteration: " + std::to_string(paused));
    EXPECT_TRUE(enabled(ID_LAUNCH));
    EXPECT_FALSE(enabled(ID_PAUSE));
    EXPECT_TRUE(enabled(ID_RESET));
    EXPECT_TRUE(_frame->FindWindow(ID_RESET_BUTTON)->IsEnabled());
    EXPECT_FALSE(_frame->FindWindow(ID_SYSTEM_TYPE)->IsEnabled()) << "the system type is fixed once started";
    EXPECT_FALSE(test::findWindows<DomainInput>(_frame).front()->IsEnabled()) << "so is the grid";
    // Unlike the system type and the grid, the surface page can still be edited after a pause.
    EXPECT_TRUE(test::findWindows<SurfaceInput>(_frame).front()->IsEnabled());
}

TEST_F(MainFrameRun, ShowsTheChannelIndicatorsAndTheForecasts) {
    setRefreshPeriod(100);
    runUntil(100);
    // The figures depend on the simulation, so only their form is checked; NA stands where the
    // window has no value to show.
    EXPECT_TRUE(std::regex_match(label("Wavelength:"), std::regex("Wavelength: ([0-9]+m|NA)")))
        << label("Wavelength:");
    EXPECT_TRUE(std::regex_match(label("Sinuosity"), std::regex("Sinuosity: ([0-9]\\.[0-9]{2}|NA)")))
        << label("Sinuosity");
    // The first digit may not be 0: a count of zero has to be shown as NA.
    EXPECT_TRUE(std::regex_match(label("Nb Cutoffs"), std::regex("Nb Cutoffs: ([1-9][0-9]*|NA)")));
    // The window shows one of two labels here, and either is accepted.
    EXPECT_TRUE(std::regex_match(label(" Upper Limit"), std::regex(" Upper Limit: [0-9]+%")) ||
                std::regex_match(label(" Mean Topo"), std::regex(" Mean Topo: -?[0-9]+\\.[0-9]{2}m")));
    // A matching text is "Forecasts: N/G: 45%      AggRate: 0.12m/10000it      MigRate: 0.03m/it".
    // The six blanks between the parts are matched exactly, so a change of layout fails here.
    EXPECT_TRUE(std::regex_match(
        label("Forecasts"), std::regex("Forecasts: N/G: [0-9]+%      AggRate: -?[0-9]+\\.[0-9]{2}m/10000it"
                                       "      MigRate: -?[0-9]+\\.[0-9]{2}m/it")))
        << label("Forecasts");

    // The window as the user sees it after the run, and the map of the deposits it opened.
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "main_window_after_run");
    // No command asked for this window; the run opened it.
    GraphicWindow* map = _frame->graphic_windows().main_child();
    ASSERT_NE(map, nullptr);
    test::showOnScreen(map);
    EXPECT_GT(test::countColours(test::saveScreenshot(map, "graphic_window_after_run")), 5u);
}

TEST_F(MainFrameRun, WritesTheProjectsJournalByteForByte) {
    setRefreshPeriod(100);
    // The chunks are checked first because the journal is then compared with a reference file for
    // 300 iterations.
    EXPECT_EQ(runUntil(300), (std::vector<int>{100, 100, 100}));
    const Project& project = *_frame->get_project();
    const std::string reference = test::TempDir::read(RAVOL_TEST_DATA_DIR "/project/fluvial-300.jnl");
    EXPECT_EQ(test::TempDir::read(project.currentJournalPath()), reference);
    // The part before the first blank line, with the line break that ends its last line:
    // "a\nb\n\nc" gives "a\nb\n". Iteration 0 must have saved just this part, before any sequence
    // was written.
    const std::string staticPart = reference.substr(0, reference.find("\n\n") + 1);
    EXPECT_EQ(test::TempDir::read(project.iterationDir(0) + "journal_0.jnl"), staticPart);
}

TEST_F(MainFrameRun, AnUpperLimitReachedStopsTheSequenceWithItsReason) {
    SurfaceParams surface;
    surface.type = 1;
    surface.operation = 0;
    // This elevation is low enough for the limit to be reached during the run. The launch below
    // has no target, so it is the limit that lets chunks() come to an end.
    surface.constantElevation = -1000.0;
    test::findWindows<SurfaceInput>(_frame).front()->setParams(surface);
    menu(ID_LAUNCH);
    chunks();
    EXPECT_TRUE(_boxes.shown("Information!", "Current sequence has stopped:\nUpper limit has been reached"));
}

TEST_F(MainFrameRun, ARunErrorPausesTheRunAndBeforeAnyIterationClearsTheSimulator) {
    struct ErrorCase {
        const char* what;
        int before;  // iterations run first
        std::function<void()> breakRun;
        bool cleared;
    };
    const std::vector<ErrorCase> cases = {
        // The simulator has lost its domain: the first chunk fails before any iteration.
        {"at iteration 0", 0, [] { simulator().clear(); }, true},
        // The kernel's progress report stops the chunk after its first iteration.
        {"midway", 10, [] { KernelAccess::tracer()->setProgressCallback([](int32_t) { return false; }); },
         false},
    };
    // The cases share one window and run in this order; the second begins with a run of 10
    // iterations after the first has left the simulator cleared.
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        setRefreshPeriod(10);
        if (c.before > 0) {
            ASSERT_EQ(runUntil(c.before), std::vector<int>{c.before});
        }
        enterInDialogs(ID_LAUNCH_UNTIL, {"50"});
        // Breaks the run between the accepted launch and its first chunk, so the error comes from
        // the run and not from the launch.
        c.breakRun();
        chunks();
        // The callback sits on the shared tracer and would stop later runs as well.
        KernelAccess::tracer()->setProgressCallback(nullptr);
        ASSERT_FALSE(_boxes.boxes().empty());
        const MessageBoxRequest& box = _boxes.boxes().back();
        EXPECT_EQ(box.title, "Error!");
        EXPECT_EQ(box.text, "Error: Problem during simulation run:\n" + _frame->get_project()->getMessage() +
                                "\nSimulation is paused.");
        EXPECT_FALSE(_frame->get_project()->getMessage().empty());
        // Domain and iteration count go together: both are gone when nothing had run, both are
        // kept when the run broke midway.
        EXPECT_EQ(simulator().getDomain() == nullptr, c.cleared);
        EXPECT_EQ(simulator().getIteration() == 0, c.cleared);
        EXPECT_TRUE(enabled(ID_LAUNCH));
        _frame->clear_views();
    }
}

TEST_F(MainFrameRun, ResetAsksOnlyForUnsavedIterationsThenReplaysTheJournalToIterationZero) {
    setRefreshPeriod(10);
    runUntil(30);
    // Boxes are recorded from the start of the test, so this count is the index of the first one
    // that Reset shows.
    const size_t before = _boxes.boxes().size();
    menu(ID_RESET);
    ASSERT_GT(_boxes.boxes().size(), before);
    const MessageBoxRequest& question = _boxes.boxes()[before];
    EXPECT_TRUE(question.question);
    EXPECT_EQ(question.text,
              "The current simulation will not be saved in the current project.\n"
              "Do you really want to reset ?");
    EXPECT_EQ(simulator().getIteration(), 0u);
    EXPECT_EQ(simulator().getDomain(), nullptr);
    // 60 is not the default of this parameter, so a reset that merely restored the defaults would
    // fail here.
    EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 60) << "the journal's parameters are back";
    EXPECT_EQ(label("Iteration"), "Iteration: 0");
    EXPECT_TRUE(_frame->FindWindow(ID_SYSTEM_TYPE)->IsEnabled());

    // At iteration 0 nothing is lost: no question.
    const size_t atZero = _boxes.boxes().size();
    EXPECT_TRUE(_frame->confirm_discard("Do you really want to reset ?"));
    EXPECT_EQ(_boxes.boxes().size(), atZero);
}

TEST_F(MainFrameRun, ResetReplaysTheJournalTheProjectHoldsWhenItsFileIsRemovedOrReplaced) {
    const std::string path = _frame->get_project()->currentJournalPath();
    const std::function<void()> damages[] = {
        [&] { std::filesystem::remove(path); },
        [&] { std::ofstream(path, std::ios::binary) << "no journal\n"; }};
    for (const auto& damage : damages) {
        setRefreshPeriod(10);
        runUntil(20);
        damage();
        const size_t before = _boxes.boxes().size();
        menu(ID_RESET);
        // Questions are expected, but an error or a warning about the damaged file would fail
        // here.
        for (size_t k = before; k < _boxes.boxes().size(); ++k)
            EXPECT_TRUE(_boxes.boxes()[k].question) << _boxes.boxes()[k].text;
        EXPECT_EQ(simulator().getIteration(), 0u);
        EXPECT_EQ(simulator().getDomain(), nullptr);
        EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 60) << "the journal's parameters are back";
    }
}

/// What the fields of a page show, in order.
std::vector<std::string> fieldTexts(wxWindow* page) {
    std::vector<std::string> texts;
    for (const wxTextCtrl* field : test::findWindows<wxTextCtrl>(page))
        texts.push_back(field->GetValue().utf8_string());
    return texts;
}

TEST_F(MainFrameRun, ARefusedLaunchLeavesEveryFieldAsTypedAndTheCorrectedOneRuns) {
    DomainInput* page = test::findWindows<DomainInput>(_frame).front();
    DomainParams typed;
    page->getParams(typed);
    typed.lagX = 0.0;
    page->setParams(typed);
    // Taken after the page has formatted the bad lag, so it holds the exact texts that the refused
    // launch must leave alone.
    const std::vector<std::string> shown = fieldTexts(page);
    menu(ID_LAUNCH);
    ASSERT_TRUE(_frame->is_stopped()) << "a lag of 0 is refused";
    ASSERT_FALSE(_boxes.boxes().empty());
    EXPECT_EQ(_boxes.boxes().back().title, "Error!");
    // The launch is refused before the simulator gets a domain.
    EXPECT_EQ(simulator().getDomain(), nullptr);
    EXPECT_EQ(fieldTexts(page), shown);
    // The user mends the lag alone.
    page->getParams(typed);
    // The other values were just read back from the page, so the run below also shows that the
    // refusal did not spoil them.
    typed.lagX = 10.0;
    page->setParams(typed);
    setRefreshPeriod(10);
    EXPECT_EQ(runUntil(10), std::vector<int>{10});
    EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 60);
}

TEST_F(MainFrameRun, ALaunchAndAnIterationLoadLeaveTheFocusInTheMainWindow) {
    test::showOnScreen(_frame);
    wxTextCtrl* field =
        test::findWindows<wxTextCtrl>(test::findWindows<NetworkInput>(_frame).front()).front();
    // The pages are disabled while a run goes on and a load shows its progress: without a window
    // manager to give the focus back, it may then be nowhere, but never in a graphic window.
    const auto focusStays = [&](const std::function<void()>& action, const char* what) {
        field->SetFocus();
        // Focus arrives through events, so it is waited for. A failed assertion leaves only this
        // lambda: the action is skipped and the test goes on with the next one.
        ASSERT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 5)) << what;
        action();
        test::pumpEvents();
        if (wxWindow* focused = wxWindow::FindFocus(); focused != nullptr) {
            EXPECT_EQ(wxGetTopLevelParent(focused), _frame) << what;
        }
    };
    setRefreshPeriod(10);
    focusStays([&] { runUntil(10); }, "first launch, which opens the graphic window");
    ASSERT_NE(_frame->graphic_windows().main_child(), nullptr);
    // Saves iteration 10, so that the backward step from iteration 20 has a state to load.
    ASSERT_TRUE(_frame->get_project()->saveIteration());
    focusStays([&] { runUntil(20); }, "a launch with the graphic window open");
    focusStays([&] { menu(ID_NAVIGATE_BACKWARD); }, "an iteration loaded");
    EXPECT_EQ(simulator().getIteration(), 10u);
}

TEST_F(MainFrameRun, LaunchUntilOpensWithItsFieldFocusedAndItsTextSelected) {
    NumberInputDialog dialog(251, "Launch until iteration", _frame);
    wxTextCtrl* field = test::entryField(&dialog);
    ASSERT_NE(field, nullptr);
    const int ended = test::whileModal(dialog, [&] {
        // The dialog may have the focus in its buttons a moment before the field takes it.
        EXPECT_TRUE(test::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 5));
        // Starting from -1, the checks cannot pass unless the field really reports a selection.
        long from = -1;
        long to = -1;
        field->GetSelection(&from, &to);
        EXPECT_EQ(from, 0);
        // For "251" the selection runs from 0 to 3, so the first key typed replaces the whole
        // number.
        EXPECT_EQ(to, field->GetLastPosition());
        EXPECT_EQ(field->GetValue(), "251");
        test::saveScreenshot(&dialog, "launch_until_dialog");
        // Ends the modal loop; its code is what whileModal returns.
        dialog.EndModal(wxID_OK);
    });
    EXPECT_EQ(ended, wxID_OK);
}

TEST_F(MainFrameRun, LoadingThenCollectingGivesTheKernelBackItsValues) {
    // A first collection settles what the pages derive (no upper-limit surface: exceed, stop at it).
    _frame->collect_panels();
    // The decimals are there to be lost: the page rounds them, and the expectation below is
    // adjusted for that line alone.
    parameters().setDouble("CHNL_WAVELENGTH", 412.123456789);
    parameters().setInt("AV_LOC_PERIOD", 333);
    _frame->load_panels();
    // Holds a line for each exported parameter, so any other value that a page drops or alters on
    // the way back shows up in the comparison.
    std::map<std::string, std::string> before = parameters().exportLines();
    // The Channel page holds the wavelength in whole metres.
    before["CHNL_WAVELENGTH"] = "CHNL_WAVELENGTH=412";
    _frame->collect_panels();
    EXPECT_EQ(parameters().exportLines(), before);
}

TEST_F(MainFrameRun, RestoringTheDefaultsResetsTheGridOnlyBeforeTheFirstIteration) {
    const int defaultNx = parameters().getIntDefault("DOMAIN_NX");
    // If the default were 60, the check below could not tell a kept grid from a restored one.
    ASSERT_NE(defaultNx, 60);
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started ? "started" : "at iteration 0");
        parameters().setInt("DOMAIN_NX", 60);
        parameters().setInt("AV_LOC_PERIOD", 333);
        _frame->load_panels();
        // The pages are loaded first, so the run starts with the 60 that was just set.
        if (started) runUntil(10);
        button(ID_RESTORE_DEFAULTS);
        EXPECT_EQ(_boxes.boxes().back().text,
                  "You are about to restore all default parameters\nDo you want to continue ?");
        // Once iterations exist the grid keeps its 60, while the period set to 333 goes back to
        // its default in both passes.
        EXPECT_EQ(parameters().getInt("DOMAIN_NX"), started ? 60 : defaultNx);
        EXPECT_EQ(parameters().getInt("AV_LOC_PERIOD"), parameters().getIntDefault("AV_LOC_PERIOD"));
        // Both passes share the window, and the second needs it back at iteration 0.
        _frame->clear_views();
    }
}

TEST_F(MainFrameRun, TheNonExpertInferenceReloadsThePagesOrShowsWhyItRefused) {
    NexusParameters targets;
    targets.MaxDepth = 3.0;
    targets.SandBodyIndex = 80;
    targets.NetToGross = 50.0;
    ASSERT_TRUE(_frame->apply_nexus_params(targets));
    NetworkParams shown;
    test::findWindows<NetworkInput>(_frame).front()->getParams(shown);
    EXPECT_EQ(shown.wavelength, 375.0) << "the page shows the inferred wavelength";

    // Cleared so that the count at the end covers the refused call alone.
    _log.clear();
    // An unfilled set of targets holds 2147483647 and 1e+30, far outside both ranges. The two
    // faults are reported together in one box, not one at a time.
    ASSERT_FALSE(_frame->apply_nexus_params(NexusParameters()));
    const std::string reason =
        "Following parameters are out of range:"
        "\n- Sand bodies extension index (2147483647) must be >= 20 and <= 160"
        "\n- Net to gross (1e+30%) must be >=1% and <= 99%";
    EXPECT_TRUE(_boxes.shown("Error!", reason));
    // The window's box logs it in the Messages Window, once: nothing logs it again.
    EXPECT_EQ(std::count(_log.errors().begin(), _log.errors().end(), reason), 0);
}

// The window is made anew for each answer, so that the second pass does not inherit the first
// one's period or choice.
TEST(MainFrameSystemType, NoPutsTheChoiceBackAndYesResetsEveryParameterAndThePeriod) {
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        test::RecordingBoxes boxes({yes});
        auto* frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        {
            // Must exist before the event is sent, because the dialog opens and closes while that
            // event is processed.
            const test::DialogFiller period([](wxDialog* dialog) {
                dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("NC", dialog))->SetValue("7");
            });
            wxCommandEvent command(wxEVT_MENU, ID_REFRESH_PERIOD);
            frame->ProcessWindowEvent(command);
        }
        // 7 differs from the starting period of 100, so the last checks can tell a kept period
        // from a reset one.
        ASSERT_EQ(frame->refresh_period(), 7);
        parameters().setInt("AV_LOC_PERIOD", 333);
        auto* choice = dynamic_cast<wxChoice*>(frame->FindWindow(ID_SYSTEM_TYPE));
        ASSERT_NE(choice, nullptr);
        choice->SetSelection(1);
        // SetSelection sends no event by itself, so the user's choice is completed by hand with
        // the same index.
        wxCommandEvent event(wxEVT_CHOICE, ID_SYSTEM_TYPE);
        event.SetInt(1);
        frame->ProcessWindowEvent(event);
        EXPECT_EQ(boxes.boxes().back().text,
                  "You are about to change the system type. All parameters will be "
                  "restored to there default values\nDo you want to continue ?");
        EXPECT_EQ(choice->GetSelection(), yes ? 1 : 0);
        EXPECT_EQ(parameters().isTurbidite(), yes);
        // The marker value 333 must survive exactly when the answer was no.
        EXPECT_EQ(parameters().getInt("AV_LOC_PERIOD") == 333, !yes);
        // The Aggradation page has a label of its own that starts with "Turbidite".
        EXPECT_EQ(labelStartingWith(frame, yes ? "Turbidite - " : "Fluvial - "),
                  yes ? "Turbidite - Ready." : "Fluvial - Ready.");
        EXPECT_EQ(frame->refresh_period(), yes ? 100 : 7);
        // The kernel's parameters outlive the window, so the system type is put back for whatever
        // runs next.
        parameters().setFluvial();
        frame->Destroy();
        test::pumpEvents();
    }
}

}  // namespace
}  // namespace ravol
