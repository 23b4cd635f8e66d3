// The Avulsion box on its own: records in and out, the splay probabilities left alone while no splay
// is generated, and the Summary paragraph.
#include "gui/panels/AvulsionInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>
#include <tuple>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// Regional avulsions every 500 iterations, levee breaches as a Poisson process of mean 280.
AvulsionParams avulsionRecord(bool leveeBreach, bool noSplay) {
    // The two flags vary from test to test; the rest is fixed, with distinct values, so that a
    // number shown in the wrong place can be told from the right one.
    AvulsionParams params;
    params.leveeBreachOverbank = leveeBreach;
    params.noSplay = noSplay;
    // The three numbers are kind, period and mean period. Kind 1 is summarised as periodic with
    // the period, 500; the unused mean, 470, differs so that a mix-up would show.
    params.regional = {1, 500, 470};
    // Kind 2 is summarised as poisson with the mean period, so the text must say 280 and not the
    // period of 288.
    params.local = {2, 288, 280};
    params.csiToCsiiProbability = 0.25;
    params.newCsChannelProbability = 0.75;
    return params;
}

// Flattens a record into a tuple, so that one EXPECT_EQ compares the listed members and a failure
// prints them. A new member of the record has to be added here to be covered.
auto fields(const AvulsionParams& p) {
    return std::tuple(p.leveeBreachOverbank, p.noSplay, p.local.kind, p.local.period, p.local.meanPeriod,
                      p.regional.kind, p.regional.period, p.regional.meanPeriod, p.csiToCsiiProbability,
                      p.newCsChannelProbability);
}

// Builds a fresh page and label on a frame for each test. The frame is their parent and deletes
// them with itself, so the raw pointers need no delete.
class AvulsionInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "avulsion");
        _page = new AvulsionInput(_frame);
        _label = new wxStaticText(_frame, wxID_ANY, "Avulsions:");
    }
    void TearDown() override {
        // Destroying a top-level window only queues it for deletion, so the events are pumped
        // straight after it.
        _frame->Destroy();
        test::pumpEvents();
    }

    /// The second box; the time-process inputs' choices share its id.
    wxCheckBox* noSplayBox() const { return test::findWindows<wxCheckBox>(_page).at(1); }
    // Found in the page's child order: index 0 is the CSI to CSII probability and index 1 the new
    // channel one. The tests rely on that order.
    std::vector<NumericControl*> probabilities() const { return test::findWindows<NumericControl>(_page); }
    /// Ticks or clears the no-splay box as the user does.
    void clickNoSplay(bool ticked) const {
        // SetValue sends no event, so the checkbox event is built and sent by hand. The box
        // changes first, so a handler finds the same state in the box and in the event.
        noSplayBox()->SetValue(ticked);
        wxCommandEvent event(wxEVT_CHECKBOX, AvulsionInput::ID_NO_SPLAY);
        event.SetEventObject(noSplayBox());
        // IsChecked() on the event reads this integer, not the box.
        event.SetInt(ticked ? 1 : 0);
        noSplayBox()->ProcessWindowEvent(event);
    }
    AvulsionParams collected() const {
        // Starts from a default record at each call, so nothing is carried over from an earlier
        // read.
        AvulsionParams params;
        _page->getParams(params);
        return params;
    }
    std::string summary() const {
        // The same label is written again at each call, and the summary test expects the same full
        // form each time, so the page must not append to an earlier summary.
        _page->summary(_label);
        return _label->GetLabel().utf8_string();
    }

    wxFrame* _frame = nullptr;
    AvulsionInput* _page = nullptr;
    wxStaticText* _label = nullptr;
};

TEST_F(AvulsionInputTest, ShowsTheRecordAndGivesItBack) {
    for (const bool ticked : {false, true}) {
        // The two flags are given opposite values, so boxes wired to each other's member would
        // fail in both rounds.
        const AvulsionParams shown = avulsionRecord(ticked, !ticked);
        _page->setParams(shown);
        EXPECT_EQ(fields(collected()), fields(shown)) << ticked;
    }
    // An emptied field reads back as the unset value and leaves its neighbour at 0.75.
    probabilities().at(0)->ChangeValue("");
    EXPECT_EQ(collected().csiToCsiiProbability, NumericControl::UNSET_REAL) << "the kernel reports it";
    EXPECT_EQ(collected().newCsChannelProbability, 0.75);
}

TEST_F(AvulsionInputTest, NoSplayLeavesBothProbabilitiesOutOfUseAndKeepsTheirValues) {
    // Each case flips the state left by the one before, starting from the enabled fields of a new
    // page, so an update that does nothing fails at once. Both ways of changing the flag are tried
    // in both directions.
    const struct {
        bool noSplay;
        bool clicked;  // by the user; otherwise shown from a record, then refreshed
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}, {true, false}};
    EXPECT_EQ(noSplayBox()->GetLabel(), "Don't generate splays");
    EXPECT_EQ(noSplayBox()->GetId(), AvulsionInput::ID_NO_SPLAY);
    EXPECT_TRUE(probabilities().at(0)->IsEnabled()) << "as the page opens";
    for (const auto& c : cases) {
        if (c.clicked) {
            clickNoSplay(c.noSplay);
        } else {
            _page->setParams(avulsionRecord(false, c.noSplay));
            // The record path asks for the refresh explicitly. The click path does not, so there
            // the page's own handler must do the enabling.
            _page->updateEnabling();
        }
        for (const NumericControl* field : probabilities())
            EXPECT_EQ(field->IsEnabled(), !c.noSplay) << c.noSplay << " " << c.clicked;
        // The values are checked while the fields are disabled too: the flag greys them out but
        // must not clear them.
        EXPECT_EQ(probabilities().at(0)->GetValue(), "0.25");
        EXPECT_EQ(probabilities().at(1)->GetValue(), "0.75");
        EXPECT_EQ(collected().noSplay, c.noSplay);
    }
}

TEST_F(AvulsionInputTest, TheSummarySaysHowLeveesBreachDuringOverbankFlowAndElsewhere) {
    // The overbank line gets "(No splay)" only when breaches are on: with both flags set it reads
    // "Yes (No splay)", with noSplay alone just "No". The other-breaches line follows noSplay by
    // itself.
    const struct {
        bool leveeBreach;
        bool noSplay;
        const char* overbank;
        const char* other;
    } cases[] = {
        {false, false, "No", "Other levee breaches = "},
        {false, true, "No", "Other levee breaches (No splay) = "},
        {true, false, "Yes", "Other levee breaches = "},
        {true, true, "Yes (No splay)", "Other levee breaches (No splay) = "},
    };
    for (const auto& c : cases) {
        // The regional and local processes stay the same in the four cases, so just the two texts
        // taken from the table can differ.
        _page->setParams(avulsionRecord(c.leveeBreach, c.noSplay));
        EXPECT_EQ(summary(), std::string("Avulsions: \n      Regional = periodic (500 it.)\n"
                                         "      Levee breaches during Overbank Flow = ") +
                                 c.overbank + "\n      " + c.other + "poisson (280 it.)")
            << c.leveeBreach << " " << c.noSplay;
    }
}

}  // namespace
}  // namespace ravol
