// The time-process input: what it shows, what its choice and Edit button do with the dialogs'
// answers, and what the page reads back.
#include "gui/panels/TimeProcessInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

// The three numbers are kind, period and mean period, with kind 0 for never, 1 for periodic and 2
// for Poisson. The two running records share 30 and 7 and differ in kind alone, so a test can tell
// which value a kind shows (30 or 7) and whether the other one survives.
const TimeProcessParams FRESH = {0, 0, 0};
const TimeProcessParams PERIODIC_30 = {1, 30, 7};
const TimeProcessParams POISSON_7 = {2, 30, 7};

/// The record as one comparable, printable value.
std::tuple<int32_t, int32_t, int32_t> fields(const TimeProcessParams& p) {
    // A tuple brings its own comparison and gtest prints it element by element, so a mismatch
    // reads like (1, 30, 7) against (1, 60, 7).
    return {p.kind, p.period, p.meanPeriod};
}

// Each test gets its own frame and input. The input is a child of the frame and goes with it, so
// neither pointer is deleted here. Tests set a record, work the choice or the button, and compare
// the four things expectShows looks at.
class TimeProcessInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "time process");
        _input = new TimeProcessInput(_frame);
    }
    void TearDown() override {
        // Destroy only queues a top-level window for deletion, so events are pumped afterwards to
        // let the deletion happen before the next test builds its frame.
        _frame->Destroy();
        test::pumpEvents();
    }
    // The control is looked up at each call, so no pointer is kept across changes. front() needs
    // at least one match, which means the input must create its choice and its button in its
    // constructor.
    wxChoice* choice() const { return test::findWindows<wxChoice>(_input).front(); }
    wxButton* edit() const { return test::findWindows<wxButton>(_input).front(); }
    std::tuple<int32_t, int32_t, int32_t> read() const {
        // No expected record holds a -1, so a field that getParams leaves unwritten shows up as -1
        // and cannot pass for a real zero.
        TimeProcessParams params{-1, -1, -1};
        _input->getParams(params);
        return fields(params);
    }
    /// The entry shown, whether Edit is enabled, the record read and the summary.
    void expectShows(const std::string& entry, bool editable, const TimeProcessParams& params,
                     const std::string& summary, const char* what) const {
        // The four checks do not stop at a failure, so one bad case reports the entry, the button,
        // the record and the summary together, each labelled with what.
        EXPECT_EQ(choice()->GetStringSelection().utf8_string(), entry) << what;
        EXPECT_EQ(edit()->IsEnabled(), editable) << what;
        EXPECT_EQ(read(), fields(params)) << what;
        EXPECT_EQ(_input->summaryText(), summary) << what;
    }

    wxFrame* _frame = nullptr;
    TimeProcessInput* _input = nullptr;
};

TEST_F(TimeProcessInputTest, AFreshInputShowsNeverWithEditDisabledAndReadsZeros) {
    EXPECT_EQ(choice()->GetId(), 0);
    EXPECT_EQ(edit()->GetId(), 1);
    EXPECT_EQ(edit()->GetLabel(), "Edit...");
    std::vector<std::string> entries;
    // The entries are bare names here. A value in brackets, as in "Periodic ( 30 )", belongs to
    // the entry of a kind that has been given one.
    for (const wxString& entry : choice()->GetStrings()) entries.push_back(entry.utf8_string());
    EXPECT_EQ(entries, (std::vector<std::string>{"Never", "Periodic", "Poisson"}));
    expectShows("Never", false, FRESH, "never", "fresh");
}

TEST_F(TimeProcessInputTest, EachKindRoundTripsThroughSetAndGet) {
    struct Case {
        TimeProcessParams params;
        const char* entry;
        bool editable;
        const char* summary;
    };
    // The first case checks that 45 and 12 are kept and read back although Never shows neither.
    // The last takes the largest int32_t as period, which must come through without overflow or
    // rounding, beside a mean of 0.
    const std::vector<Case> cases = {
        {{0, 45, 12}, "Never", false, "never"},
        {PERIODIC_30, "Periodic ( 30 )", true, "periodic (30 it.)"},
        {POISSON_7, "Poisson ( 7 )", true, "poisson (7 it.)"},
        {{1, 2147483647, 0}, "Periodic ( 2147483647 )", true, "periodic (2147483647 it.)"},
    };
    // One input runs through all the cases, so each setParams must also replace all that the case
    // before it left behind.
    for (const Case& c : cases) {
        _input->setParams(c.params);
        expectShows(c.entry, c.editable, c.params, c.summary, c.entry);
    }
}

// Picking periodic or Poisson opens a dialog that starts from the value held for that kind. OK
// with a value that fits switches the kind; Cancel or an unfit value puts back the earlier entry,
// button state, record and summary.
TEST_F(TimeProcessInputTest,
       PickingAKindAsksForItsValueAndKeepsThePreviousProcessUnlessAFittingValueIsConfirmed) {
    struct Case {
        const char* what;
        TimeProcessParams start;
        int entry;
        const char* typed;  // null: no dialog expected
        int button;
        // The text the dialog's field held when it opened, before typed replaced it; null where no
        // dialog may open.
        const char* shownInDialog;
        const char* entryAfter;
        bool editable;
        TimeProcessParams read;
        const char* summary;
    };
    // In "Poisson 2.5" the entry and the summary keep the fraction while the int32_t record reads
    // 2. For the periods, 4294967296 is one more than a 32-bit unsigned holds, and 3000000000 fits
    // that but exceeds the record's 2147483647; both leave Poisson 7 in place. Where a pick is
    // cancelled over the other kind, the dialog still shows the value held for the picked one: 30
    // over Poisson, 7 over periodic.
    const std::vector<Case> cases = {
        {"Poisson 2.5",
         FRESH,
         2,
         "2.5",
         wxID_OK,
         "0",
         "Poisson ( 2.5 )",
         true,
         {2, 0, 2},
         "poisson (2.5 it.)"},
        {"periodic 150",
         FRESH,
         1,
         "150",
         wxID_OK,
         "0",
         "Periodic ( 150 )",
         true,
         {1, 150, 0},
         "periodic (150 it.)"},
        {"periodic cancelled", FRESH, 1, "150", wxID_CANCEL, "0", "Never", false, FRESH, "never"},
        {"periodic cancelled over Poisson", POISSON_7, 1, "150", wxID_CANCEL, "30", "Poisson ( 7 )", true,
         POISSON_7, "poisson (7 it.)"},
        {"Poisson cancelled over periodic", PERIODIC_30, 2, "9", wxID_CANCEL, "7", "Periodic ( 30 )", true,
         PERIODIC_30, "periodic (30 it.)"},
        {"period emptied", POISSON_7, 1, "", wxID_OK, "30", "Poisson ( 7 )", true, POISSON_7,
         "poisson (7 it.)"},
        {"period beyond unsigned", POISSON_7, 1, "4294967296", wxID_OK, "30", "Poisson ( 7 )", true,
         POISSON_7, "poisson (7 it.)"},
        {"period beyond the record", POISSON_7, 1, "3000000000", wxID_OK, "30", "Poisson ( 7 )", true,
         POISSON_7, "poisson (7 it.)"},
        {"Poisson emptied", PERIODIC_30, 2, "", wxID_OK, "7", "Periodic ( 30 )", true, PERIODIC_30,
         "periodic (30 it.)"},
        {"Poisson 1e30", PERIODIC_30, 2, "1000000000000000000000000000000", wxID_OK, "7", "Periodic ( 30 )",
         true, PERIODIC_30, "periodic (30 it.)"},
        {"never keeps the values",
         PERIODIC_30,
         0,
         nullptr,
         wxID_OK,
         nullptr,
         "Never",
         false,
         {0, 30, 7},
         "never"},
        {"never set keeps its period for the dialog",
         {0, 45, 12},
         1,
         "46",
         wxID_OK,
         "45",
         "Periodic ( 46 )",
         true,
         {1, 46, 12},
         "periodic (46 it.)"},
    };
    for (const Case& c : cases) {
        // Setting the start record first makes the cases independent of each other's outcome.
        _input->setParams(c.start);
        // The answer has to be in place before the pick, because the dialog is modal and pick does
        // not return until it has closed. Being local to the loop body, it collects just this
        // case's dialogs.
        const test::DialogAnswer answer({c.typed}, c.button);
        test::pick(choice(), c.entry);
        if (c.shownInDialog == nullptr) {
            EXPECT_TRUE(answer.seen().empty()) << c.what;
        } else {
            // Fatal, since the next line indexes the first dialog. Exactly one also means that a
            // refused value does not bring up a second dialog.
            ASSERT_EQ(answer.seen().size(), 1u) << c.what;
            EXPECT_EQ(answer.seen()[0].shown, std::vector<std::string>{c.shownInDialog}) << c.what;
        }
        expectShows(c.entryAfter, c.editable, c.read, c.summary, c.what);
    }
}

// Unlike a pick, Edit never changes the kind: it opens the dialog of the kind in force and
// replaces that kind's value alone.
TEST_F(TimeProcessInputTest, EditChangesTheValueOfTheCurrentKindOnlyAfterOk) {
    struct Case {
        TimeProcessParams start;
        const char* typed;
        int button;
        const char* title;
        const char* entryAfter;
        TimeProcessParams read;
    };
    // The title tells which dialog came up, the number dialog for a period and the Poisson one for
    // a mean. After 60 the record is {1, 60, 7}, with the mean untouched. A mean of 0.5 is shown
    // as such but reads as 0 in the whole-number record, and the kind stays Poisson all the same.
    const std::vector<Case> cases = {
        {PERIODIC_30, "60", wxID_OK, "Number Input Dialog", "Periodic ( 60 )", {1, 60, 7}},
        {PERIODIC_30, "60", wxID_CANCEL, "Number Input Dialog", "Periodic ( 30 )", PERIODIC_30},
        {PERIODIC_30, "", wxID_OK, "Number Input Dialog", "Periodic ( 30 )", PERIODIC_30},
        {POISSON_7, "0.5", wxID_OK, "Poisson Process Definition", "Poisson ( 0.5 )", {2, 30, 0}},
        {POISSON_7, "0.5", wxID_CANCEL, "Poisson Process Definition", "Poisson ( 7 )", POISSON_7},
    };
    for (const Case& c : cases) {
        _input->setParams(c.start);
        const test::DialogAnswer answer({c.typed}, c.button);
        test::press(edit());
        ASSERT_EQ(answer.seen().size(), 1u) << c.entryAfter;
        EXPECT_EQ(answer.seen()[0].title, c.title) << c.entryAfter;
        EXPECT_EQ(choice()->GetStringSelection().utf8_string(), c.entryAfter);
        EXPECT_EQ(read(), fields(c.read)) << c.entryAfter;
        // The kind stays periodic or Poisson whatever the answer, so the button must remain
        // usable, even after the mean has read as 0.
        EXPECT_TRUE(edit()->IsEnabled()) << c.entryAfter;
    }
}

TEST_F(TimeProcessInputTest, Screenshot) {
    _input->setParams({2, 30, 7});
    {
        // The inner block ends the scripted answer before the frame is shown and captured. The
        // edit leaves "Poisson ( 2.5 )" in the picture, an entry with a fraction.
        const test::DialogAnswer answer({"2.5"}, wxID_OK);
        test::press(edit());
    }
    // The frame is fitted to the input's best size after the edit, when the entry already has its
    // final text.
    _frame->SetClientSize(_input->GetBestSize());
    test::showOnScreen(_frame);
    const wxImage image = test::saveScreenshot(_frame, "time_process_input");
    // An empty picture has one or two colours, so more than two means that the controls were
    // drawn.
    EXPECT_GT(test::countColours(image), 2u);
}

}  // namespace
}  // namespace ravol
