// The Compute menu: proportion curves, the proportion matrix and the bed-thickness histograms of the
// simulated block or of the wells, each opened in its viewer after its parameters dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/modalhook.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/analysis/HistogramCanvas.h"
#include "gui/analysis/ProportionParametersDialog.h"
#include "gui/analysis/VPCCanvas.h"
#include "gui/project/Project.h"
#include "gui/views/FaciesColorMapDialog.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::parameters;
using test::simulator;

// Runs the menu commands on a frame with a simulator and finds the viewers they open among the
// frame's children.
class MainFrameCompute : public test::RunningFrame {
protected:
    void TearDown() override {
        // The viewers go while their parent still exists. Destroy() is deferred, so events are
        // pumped before the base takes the frame down.
        for (ProportionCanvas* view : views()) view->Destroy();
        test::pumpEvents();
        RunningFrame::TearDown();
    }
    /// The viewers the main window opened, in creation order.
    std::vector<ProportionCanvas*> views() const {
        // A closed viewer stays among the children until its deferred deletion runs, so those
        // already scheduled are left out; otherwise a cancelled viewer would count as open.
        std::vector<ProportionCanvas*> found;
        for (wxWindow* child : _frame->GetChildren())
            if (auto* view = dynamic_cast<ProportionCanvas*>(child);
                view != nullptr && !wxTheApp->IsScheduledForDestruction(view))
                found.push_back(view);
        return found;
    }
    /// Runs a command whose parameters dialog is answered with `answer` and the fields typed.
    std::vector<std::string> compute(int id, int answer = wxID_OK,
                                     std::function<void(ProportionParametersDialog*)> type = nullptr) {
        // Gathers the title of each dialog the command shows. An empty result means that it was
        // refused before asking for parameters, which the tests on missing wells and missing data
        // rely on.
        std::vector<std::string> titles;
        const test::DialogFiller filler(
            [&](wxDialog* dialog) {
                titles.push_back(dialog->GetTitle().utf8_string());
                // The cast gives null for a dialog of another kind, so pass a typing function only
                // with commands that ask for proportion parameters.
                if (type) type(dynamic_cast<ProportionParametersDialog*>(dialog));
            },
            answer);
        menu(id);
        return titles;
    }
};

TEST_F(MainFrameCompute, EachSimulationCommandOpensItsViewerAfterItsParameters) {
    runUntil(100);
    // The matrix has four proportions because its dialog is accepted untouched, which gives 2 x 2;
    // the other viewers hold one each.
    const struct {
        int id;
        const char* title;
        size_t proportions;
        const char* screenshot;
    } cases[] = {
        {ID_SIM_VPC, "Simulation VPC", 1, "simulation_vpc"},
        {ID_SIM_PROPORTION_MATRIX, "Simulation Proportion Matrix", 4, "simulation_proportion_matrix"},
        {ID_SIM_FACIES_HISTOGRAM, "Simulation Facies-Crossing Histogram", 1, "simulation_facies_histogram"},
        {ID_SIM_SAND_HISTOGRAM, "Simulation Sand-Crossing Cumulative Histogram", 1,
         "simulation_sand_histogram"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> asked = compute(c.id);
        // Comparing the whole list also checks that the dialog is shown exactly once.
        EXPECT_EQ(asked, std::vector<std::string>{std::string(c.title) + " Parameters"}) << c.title;
        ASSERT_FALSE(views().empty()) << c.title;
        // The viewers of earlier cases are still open; the newest is the last in creation order.
        ProportionCanvas* view = views().back();
        EXPECT_EQ(view->GetTitle(), c.title);
        EXPECT_TRUE(view->IsShown()) << c.title;
        EXPECT_EQ(view->proportions().size(), c.proportions) << c.title;
        test::showOnScreen(view);
        EXPECT_GT(test::countColours(test::saveScreenshot(view, c.screenshot)), 3u) << c.title;
    }
}

/// Answers the modal dialogs in turn: each gets its typing and its button.
class Answers : public wxModalDialogHook {
public:
    struct Answer {
        std::function<void(ProportionParametersDialog*)> type;
        int button;
    };
    // Registered for its own lifetime, so it must be made before the command that opens the
    // dialogs and outlive it.
    explicit Answers(std::vector<Answer> answers) : _answers(std::move(answers)) { Register(); }
    ~Answers() override { Unregister(); }
    size_t shown() const { return _shown; }

protected:
    int Enter(wxDialog* dialog) override {
        // Beyond the prepared answers a dialog is cancelled, so an unexpected extra one cannot
        // leave the test waiting for a user. It is not counted: shown() stops at the number of
        // answers.
        if (_shown >= _answers.size()) return wxID_CANCEL;
        const Answer& answer = _answers[_shown++];
        if (answer.type) answer.type(dynamic_cast<ProportionParametersDialog*>(dialog));
        // A result other than wxID_NONE makes ShowModal() return it at once, so the dialog never
        // appears on the screen.
        return answer.button;
    }
    // The base class demands it; wxWidgets does not call it for a dialog that Enter() has
    // answered.
    void Exit(wxDialog*) override {}

private:
    std::vector<Answer> _answers;
    size_t _shown = 0;
};

TEST_F(MainFrameCompute, RefusedParametersAreShownAgainAndCancelClosesTheNewViewer) {
    runUntil(60);
    const test::RecordingBoxes boxes;
    // Both values are wrong at once, and one OK must report both. The thickness counts only with
    // its option on, hence setUseTh().
    const Answers answers({{[](ProportionParametersDialog* dialog) {
                                dialog->setNox(0);
                                dialog->setTh(0);
                                dialog->setUseTh(true);
                            },
                            wxID_OK},
                           {nullptr, wxID_CANCEL}});
    menu(ID_SIM_PROPORTION_MATRIX);
    // The first dialog was refused and came back; the second answer cancelled it.
    EXPECT_EQ(answers.shown(), 2u);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_TRUE(boxes.shown("Watch out!", "Check number of proportions along Ox."));
    EXPECT_EQ(boxes.boxes()[1].text, "Check out thickness.");
    EXPECT_TRUE(views().empty()) << "Cancel of the first parameters closes the viewer";
}

TEST_F(MainFrameCompute, CancelOfLaterParametersRecomputesWithThePreviousOnes) {
    runUntil(60);
    compute(ID_SIM_VPC);
    ASSERT_EQ(views().size(), 1u);
    ProportionCanvas* view = views().front();
    // Kept to compare with the curve after the refused change.
    const double top = view->proportions().front()->_max;
    const test::RecordingBoxes boxes;
    const Answers answers({{[](ProportionParametersDialog* dialog) {
                                dialog->setNl(0);
                                dialog->setUseNl(true);
                            },
                            wxID_OK},
                           {nullptr, wxID_CANCEL}});
    // Sent to the viewer, whose own menu holds this command, and not to the main frame.
    wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_CHANGE_PARAMETERS);
    view->ProcessWindowEvent(event);
    // One box refuses the zero levels, the other announces the return to the previous settings.
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Check out number of levels.");
    EXPECT_TRUE(boxes.shown("Nota Bene!", "Simulation VPC will be updated using previous settings."));
    ASSERT_EQ(view->proportions().size(), 1u);
    // The 100 levels of the first computation, not the 0 typed. The maximum below can be compared
    // exactly, as the same settings give the same result.
    EXPECT_EQ(view->proportions().front()->_nl, 100);
    EXPECT_EQ(view->proportions().front()->_max, top);
}

// 60 / 7 gives 8 columns each and leaves 4 over, so 2 are skipped on each side and the first
// rectangle starts at column 3. 50 / 2 leaves no row over, so rows start at 1. The second corner
// is exclusive: columns 3 to 10 read "[3,1] to [11,26]".
TEST_F(MainFrameCompute, MatrixRectanglesAreCentredAndTakenColumnByColumn) {
    runUntil(60);
    // 60 x 50 columns in 7 across and 2 down: 8 columns each from column 3, 25 rows each.
    compute(ID_SIM_PROPORTION_MATRIX, wxID_OK, [this](ProportionParametersDialog* dialog) {
        // The command has pushed the Miscellaneous page's trace options; these are the test's.
        KernelAccess::tracer()->setTraceManagement(true);
        KernelAccess::tracer()->setVerbosity(5);
        // Drops what was logged so far, leaving the messages of this computation.
        _log.clear();
        dialog->setNox(7);
        dialog->setNoy(2);
    });
    // The row advances first: the second rectangle lies in the same columns as the first, and the
    // third starts the next eight.
    const std::vector<std::string> expected = {"[3,1] to [11,26]", "[3,26] to [11,51]", "[11,1] to [19,26]"};
    std::vector<std::string> selected;
    for (const auto& message : _log.emitted()) {
        const size_t at = message.text.find("Selecting Cores for VPC from ");
        // 29 is the length of the searched phrase; the text from there to the line end is the
        // rectangle. Only the first three messages are kept, enough to show the order.
        if (at != std::string::npos && selected.size() < expected.size())
            selected.push_back(message.text.substr(at + 29, message.text.find('\n') - at - 29));
    }
    EXPECT_EQ(selected, expected);
    ASSERT_EQ(views().size(), 1u);
    EXPECT_EQ(views().front()->proportions().size(), 14u);
    // The tracer is shared through KernelAccess, so the settings made in the dialog must not reach
    // the next test.
    KernelAccess::tracer()->setTraceManagement(false);
    KernelAccess::tracer()->setVerbosity(4);
}

TEST_F(MainFrameCompute, AViewersOwnCommandsNeverReachTheMainWindow) {
    runUntil(60);
    compute(ID_SIM_VPC);
    ASSERT_EQ(views().size(), 1u);
    // A command that leaked to the main window would start a run and move this number.
    const uint32_t iteration = simulator().getIteration();
    // Its Remove data has the main window's Refreshment Loop id; its dialog is cancelled.
    const test::DialogFiller cancel([](wxDialog*) {}, wxID_CANCEL);
    wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_REMOVE);
    views().front()->ProcessWindowEvent(event);
    // Gives a run started by mistake the idle time it needs to show itself before the checks.
    test::runIdle();
    EXPECT_TRUE(_frame->is_stopped());
    EXPECT_EQ(simulator().getIteration(), iteration);
}

TEST_F(MainFrameCompute, EachViewerAnnouncesItsProgressTotal) {
    runUntil(40);
    std::vector<int32_t> totals;
    // A negative step announces a total, so its sign is turned; ordinary progress steps are
    // ignored.
    KernelAccess::tracer()->setProgressCallback([&](int32_t step) {
        if (step < 0) totals.push_back(-step);
        return true;
    });
    const FaciesColorMap colors;
    Project* project = _frame->get_project();
    // Built directly, without the menu and its dialog. The constructors already compute, since the
    // totals are complete when the callback is taken off.
    const std::vector<ProportionCanvas*> made = {
        new VPCCanvas(project, 100, colors, colors, false, 0, _frame),
        new VPCCanvas(project, 100, colors, colors, true, 0, _frame),
        new HistogramCanvas(project, 1000, colors, colors, 0, _frame, true, 1e30, 1e30, 0),
    };
    // The callback refers to the local totals, so it must be gone before the test returns.
    KernelAccess::tracer()->setProgressCallback(nullptr);
    // NX 60: a curve, a 2 x 2 matrix, and 3 NX + 1000 levels + 13 for the cumulative histogram.
    EXPECT_EQ(totals, (std::vector<int32_t>{60, 120, 1193}));
    for (ProportionCanvas* view : made) EXPECT_TRUE(view->hasData());
}

TEST_F(MainFrameCompute, LevelsFollowTheLimitsAndOptionsOrAreRefusedBeforeComputing) {
    runUntil(60);
    // A cumulative histogram opens with its lower limit fixed at 0.
    compute(ID_SIM_SAND_HISTOGRAM, wxID_OK, [](ProportionParametersDialog* dialog) {
        EXPECT_TRUE(dialog->useMin());
        EXPECT_EQ(dialog->getMin(), 0);
    });
    // Both limits free with both options on: the upper limit follows the levels.
    compute(ID_SIM_VPC, wxID_OK, [](ProportionParametersDialog* dialog) {
        dialog->setNl(40);
        dialog->setUseNl(true);
        dialog->setTh(0.25);
        dialog->setUseTh(true);
    });
    ASSERT_EQ(views().size(), 2u);
    const Proportion& curve = *views().back()->proportions().front();
    EXPECT_EQ(curve._nl, 40);
    // 40 levels of 0.25 make a range of 10 above the lower limit, whatever that limit is.
    EXPECT_DOUBLE_EQ(curve._max, curve._min + 40 * 0.25);

    // Each entry pairs a value with the option that puts it to use.
    const struct {
        const char* what;
        std::function<void(ProportionParametersDialog*)> type;
    } refused[] = {
        {"a fixed lower limit above the data",
         [](ProportionParametersDialog* dialog) {
             dialog->setMin(1000);
             dialog->setUseMin(true);
         }},
        {"more levels than can be held",
         [](ProportionParametersDialog* dialog) {
             dialog->setNl(2000000);
             dialog->setUseNl(true);
         }},
    };
    for (const auto& r : refused) {
        // Also the index of the first box the command will add.
        const size_t before = _boxes.boxes().size();
        // The refusal brings the dialog back, and cancelling it there ends the command.
        const Answers answers({{r.type, wxID_OK}, {nullptr, wxID_CANCEL}});
        menu(ID_SIM_VPC);
        // At least one new box is needed before it can be read; more may follow, and only the
        // first is checked.
        ASSERT_GT(_boxes.boxes().size(), before) << r.what;
        EXPECT_EQ(_boxes.boxes()[before].title, "Error") << r.what;
        EXPECT_EQ(_boxes.boxes()[before].text,
                  "Cannot update Simulation VPC.\nPlease choose another parameters.")
            << r.what;
        EXPECT_EQ(answers.shown(), 2u) << r.what;
        // The two viewers left are those of the accepted computations above.
        EXPECT_EQ(views().size(), 2u) << r.what << ": the new viewer closes";
    }
}

TEST_F(MainFrameCompute, ChangeDataColorsEditsTheViewersClasses) {
    runUntil(60);
    compute(ID_SIM_VPC);
    ASSERT_EQ(views().size(), 1u);
    size_t choosers = 0;
    {
        // The block ends the filler once the viewer's command has returned.
        const test::DialogFiller filler(
            [&](wxDialog* dialog) {
                auto* colours = dynamic_cast<FaciesColorMapDialog*>(dialog);
                // Allowed here because the lambda returns nothing; on failure it leaves the lambda
                // and choosers stays 0, which fails the check below.
                ASSERT_NE(colours, nullptr);
                choosers = colours->facies_inputs().size();
            },
            wxID_CANCEL);
        wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_CHANGE_COLORS);
        views().front()->ProcessWindowEvent(event);
    }
    // A fresh map gives the number of classes, so the test needs no fixed count.
    EXPECT_EQ(choosers, FaciesColorMap().getFaciesAbbreviations().size()) << "one chooser per class";
    EXPECT_TRUE(_frame->is_stopped());
}

TEST_F(MainFrameCompute, WellsCommandsNeedWells) {
    const struct {
        int id;
        const char* message;
    } cases[] = {
        {ID_WELLS_VPC, "Vertical Proportion Curves can't be computed because there is no well"},
        {ID_WELLS_FACIES_HISTOGRAM, "Histograms can't be computed because there is no well"},
        {ID_WELLS_SAND_HISTOGRAM, "Histograms can't be computed because there is no well"},
    };
    for (const auto& c : cases) {
        const test::RecordingBoxes boxes;
        // No title means that the missing wells are noticed before any parameters are asked for.
        EXPECT_TRUE(compute(c.id).empty());
        EXPECT_TRUE(boxes.shown("Warning!", c.message)) << c.id;
        EXPECT_TRUE(views().empty());
    }
}

TEST_F(MainFrameCompute, ABlockWithoutDataOpensNoViewer) {
    // There is deliberately no runUntil() here: the block has to be without data.
    const test::RecordingBoxes boxes;
    EXPECT_TRUE(compute(ID_SIM_VPC).empty());
    EXPECT_TRUE(boxes.shown("Error!", "Vertical Proportion Curves can't be computed!"));
    EXPECT_TRUE(compute(ID_SIM_FACIES_HISTOGRAM).empty());
    EXPECT_TRUE(boxes.shown("Error!", "Histogram can't be computed!"));
    // Lets pending deletions run before the viewers are counted.
    test::pumpEvents();
    EXPECT_TRUE(views().empty());
}

TEST_F(MainFrameCompute, ConditioningStatisticsNeedARunAndWells) {
    // The window's own recorder answers the run's questions; only the boxes of the command count.
    const auto refusal = [this] {
        const size_t before = _boxes.boxes().size();
        menu(ID_CONDITIONING_STATISTICS);
        std::vector<std::string> shown;
        // Starts at the boxes added by this call and keeps the warnings alone, so questions asked
        // during the run do not mix in.
        for (size_t b = before; b < _boxes.boxes().size(); ++b)
            if (_boxes.boxes()[b].title == "Warning!") shown.push_back(_boxes.boxes()[b].text);
        return shown;
    };
    EXPECT_EQ(refusal(),
              std::vector<std::string>{"Statistics can't be computed because the simulation is not ready"});
    // There are no wells in either call. The first refusal names the simulation, so that is
    // checked first; after 20 iterations the wells are what is left to complain about.
    runUntil(20);
    EXPECT_EQ(refusal(), std::vector<std::string>{"Statistics can't be computed because there is no well"});
}

}  // namespace
}  // namespace ravol
