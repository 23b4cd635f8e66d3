// The progress display of the main window, and the kernel operations that report to it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/progdlg.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/shell/MainFrame.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "support/TempDir.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// The progress dialog on screen, or null; there is never more than one.
wxGenericProgressDialog* progressDialog() {
    // Collects every match among the top-level windows, so a second dialog is reported rather than
    // overlooked. A null from the cast just means another kind of window.
    std::vector<wxGenericProgressDialog*> dialogs;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<wxGenericProgressDialog*>(window); dialog != nullptr)
            dialogs.push_back(dialog);
    }
    EXPECT_LE(dialogs.size(), 1u);
    return dialogs.empty() ? nullptr : dialogs.back();
}

/// A main window as the application's top window, where the progress callback finds it.
class ProgressTest : public testing::Test {
protected:
    // A plain new suits wxWidgets here: a top-level window is released by Destroy, not by delete.
    void SetUp() override {
        _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
        wxTheApp->SetTopWindow(_frame);
    }
    void TearDown() override {
        // Ends a display that a failed test left open before the window it belongs to goes.
        // Destroy only marks the frame for deletion; the events pumped afterwards let it happen,
        // so the next test begins without it.
        _frame->end_progress();
        wxTheApp->SetTopWindow(nullptr);
        _frame->Hide();
        _frame->Destroy();
        test::pumpEvents();
    }
    MainFrame* _frame = nullptr;
};

// Cannot be mistaken for a dialog's value, as those count from 0.
constexpr int NO_DIALOG = -1;

// A negative step is a total: it opens the dialog at 0 with that range. Positive steps add up from
// there, and a step before any total is answered false and opens nothing.
TEST_F(ProgressTest, FollowsTheKernelsReportsUntilTheEnd) {
    struct Report {
        int step;
        bool answer;
        int value;  // the dialog's after the report, or NO_DIALOG
        int range;
    };
    struct Case {
        const char* name;
        const char* message;
        std::vector<Report> reports;
        const char* shownMessage;
    };
    // In the first case 50 and 50 give 100 of 200; the last step of 100 completes the total, and
    // the dialog is expected to keep showing 100. In the last case -30 sets the count back to 0,
    // so the 4 reached under the former total is not carried into the 6.
    const Case cases[] = {
        {"a total, then steps up to it",
         "Writing the block",
         {{-200, true, 0, 200}, {50, true, 50, 200}, {50, true, 100, 200}, {100, true, 100, 200}},
         "Writing the block"},
        {"a step before any total", "Writing the block", {{10, false, NO_DIALOG, 0}}, ""},
        {"an empty message", "", {{-10, true, 0, 10}, {5, true, 5, 10}}, "Saving Simulation in file..."},
        {"a second total replaces the first",
         "Loading",
         {{-10, true, 0, 10}, {4, true, 4, 10}, {-30, true, 0, 30}, {6, true, 6, 30}},
         "Loading"},
    };
    Tracer* tracer = KernelAccess::tracer();
    for (const Case& c : cases) {
        // Installs the callback anew for each case, since the end of the case before has removed
        // it.
        _frame->set_progress_text("Saving Simulation in file", c.message);
        for (const Report& report : c.reports) {
            EXPECT_EQ(tracer->reportProgress(report.step), report.answer) << c.name << ", " << report.step;
            const wxGenericProgressDialog* dialog = progressDialog();
            if (report.value == NO_DIALOG) {
                EXPECT_EQ(dialog, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(dialog, nullptr) << c.name;
            EXPECT_EQ(dialog->GetValue(), report.value) << c.name << ", " << report.step;
            EXPECT_EQ(dialog->GetRange(), report.range) << c.name << ", " << report.step;
            EXPECT_EQ(dialog->GetTitle(), "Saving Simulation in file") << c.name;
            EXPECT_EQ(dialog->GetMessage(), c.shownMessage) << c.name;
        }
        // After the end the dialog is gone and the callback is cleared. Reports are then answered
        // true and open nothing, so kernel work done without a display is not stopped.
        _frame->end_progress();
        test::pumpEvents();
        EXPECT_EQ(progressDialog(), nullptr) << c.name;
        EXPECT_FALSE(tracer->getProgressCallback()) << c.name;
        EXPECT_TRUE(tracer->reportProgress(-5) && tracer->reportProgress(10)) << c.name;
        EXPECT_EQ(progressDialog(), nullptr) << c.name;
    }
}

/// The kernel's long operations on a 10 x 3 domain, reporting to the main window's display: grid
/// files and sampled blocks announce their own total; the simulation block reports one step per row
/// and leaves the total to its callers (the project's save and load).
class ProgressContractTest : public ProgressTest {
protected:
    // The two extents differ, so the number of steps tells whether an operation reports along X or
    // along Y: 10 for getRegular, 3 for the grid file and the blocks.
    static constexpr int32_t NX = 10;
    static constexpr int32_t NY = 3;

    // Members are built in the order of their declaration, and _domain takes the addresses of
    // those above it, so it has to stay after them.
    Parameters _parameters{*KernelAccess::tracer()};
    MeanderCalculator _calculator{&_parameters, KernelAccess::tracer()};
    SeedGenerator _seed;
    MassBalance _mass_balance{false};
    Topo _flattening;
    Domain _domain{&_calculator, &_seed, &_mass_balance, &_flattening, 10.0, 10.0, NX, NY, Point2D(0, 0), 0.0,
                   0.0,          0,      Facies()};
    test::TempDir _dir;
};

TEST_F(ProgressContractTest, EachOperationAnnouncesItsTotalOrLeavesItToItsCaller) {
    // Written before any progress text is set, to give the read case a valid block of the same
    // domain.
    std::ostringstream written(std::ios::binary);
    _domain.write(written);
    const std::string block = written.str();
    struct Case {
        const char* name;
        int callerTotal;  // announced before the kernel is called; 0 for none
        std::function<bool()> operation;
        bool announces;  // the kernel's first report is the negative total
        int steps;
        bool succeeds;
    };
    const Case cases[] = {
        {"grid write", 0,
         [&] {
             GridReal grid(10.0, 10.0, NX, NY, 0.0, 0.0, 1.0);
             return grid.write_file(_dir.file("grid.kvx"), KernelAccess::tracer(), GRID_FORMAT_KVX,
                                    "+X +Z +Y");
         },
         true, NY, true},
        {"Domain::getRegular", 0,
         [&] {
             std::vector<uint8_t> facies;
             double zmin = 0.0;
             int32_t nz = 4;
             return _domain.getRegular(0, NX - 1, 0, NY - 1, 0.5, facies, nullptr, nullptr, &zmin, &nz);
         },
         true, NX, true},
        {"block write", NY,
         [&] {
             std::ostringstream out(std::ios::binary);
             return _domain.write(out).good();
         },
         false, NY, true},
        {"block read", NY,
         [&] {
             std::istringstream in(block, std::ios::binary);
             return _domain.read(in);
         },
         false, NY, true},
        {"block write without its caller's total", 0,
         [&] {
             std::ostringstream out(std::ios::binary);
             return _domain.write(out).good();
         },
         false, 1, false},
    };
    Tracer* tracer = KernelAccess::tracer();
    for (const Case& c : cases) {
        _frame->set_progress_text("Saving current Project", "");
        // Reported before the recorder below is in place, so the caller's total is not counted
        // among the kernel's own reports.
        if (c.callerTotal > 0) {
            ASSERT_TRUE(tracer->reportProgress(-c.callerTotal)) << c.name;
        }
        std::vector<int32_t> reports;
        // The window's callback is copied because the next call replaces it. The recorder passes
        // each step on and returns the display's answer, so the kernel still learns of a refusal:
        // without a total the first step gets false, the write stops after 1 report and the stream
        // is no longer good.
        const ProgressCallback display = tracer->getProgressCallback();
        tracer->setProgressCallback([&](int32_t step) {
            reports.push_back(step);
            return display(step);
        });
        EXPECT_EQ(c.operation(), c.succeeds) << c.name;
        // Clears the callback too, which refers to the reports and display of this pass and must
        // not outlive them.
        _frame->end_progress();
        ASSERT_FALSE(reports.empty()) << c.name;
        EXPECT_EQ(reports.front() < 0, c.announces) << c.name;
        // Leaves out the announced total if there is one; what remains must be single steps. For
        // the grid file -3, 1, 1, 1 becomes 1, 1, 1.
        const std::vector<int32_t> steps(reports.begin() + (c.announces ? 1 : 0), reports.end());
        EXPECT_EQ(steps, std::vector<int32_t>(c.steps, 1)) << c.name;
        if (c.announces) {
            // The total has to match the steps that follow, or the bar would fill too early or not
            // at all.
            EXPECT_EQ(-reports.front(), c.steps) << c.name;
        }
    }
}

}  // namespace
}  // namespace ravol
