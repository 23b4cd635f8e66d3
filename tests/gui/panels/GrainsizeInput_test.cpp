// The grain-size box with the two pages it commands: the choice of variable grain size, the enabling
// it gives the box and its neighbours in each system type, records in and out, and the summary.
#include "gui/panels/GrainsizeInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/MassBalanceInput.h"
#include "gui/panels/SedimentInput.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using GrainsizeId = GrainsizeInput::ControlId;

// The values match the order of the radio buttons: click() adds a choice to ID_NONE, so PROXY,
// which is 2, selects the button at ID_NONE + 2. The enabling test also loops from NONE to
// OPTIMIZED, so the values have to stay contiguous.
enum Choice { NONE, ROUSE, PROXY, OPTIMIZED };
enum SystemType { FLUVIAL, TURBIDITE, LOBE };

// ROUSE is pb alone, PROXY and OPTIMIZED add their own flag to it, and NONE leaves all three flags
// false. The numbers are the same whatever the choice, so tests can look for them after a round
// trip. quickC0 keeps the record's default, which the summary test expects to read as slow.
GrainsizeParams grainsizeRecord(Choice choice) {
    GrainsizeParams params;
    params.pb = choice != NONE;
    params.pbProxy = choice == PROXY;
    params.pbOptim = choice == OPTIMIZED;
    params.rouseThreshold = 0.1;
    params.optimMinClass = 6;
    params.optimMaxClass = 13;
    params.optimAlpha = 0.25;
    return params;
}

// The type is written to the parameters shared through KernelAccess, so it outlives the test that
// sets it unless it is put back.
void useSystem(SystemType system) {
    iParameters& parameters = *KernelAccess::parameters();
    if (system == FLUVIAL) parameters.setFluvial();
    if (system == TURBIDITE) parameters.setTurbidite();
    if (system == LOBE) parameters.setString("SIM_TYPE", "Lobes");
}

/// The Grain Size tab's three pages on one frame, linked as the main window links them.
class GrainsizeInputTest : public testing::Test {
protected:
    // Linking comes last because it needs both neighbours to exist.
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "grain size");
        _sediment = new SedimentInput(_frame);
        _page = new GrainsizeInput(_frame);
        _massBalance = new MassBalanceInput(_frame);
        _page->setLinkedPages(_massBalance, _sediment);
    }
    // Destroy() on a top-level window only schedules the deletion, so events are pumped to let it
    // happen before the next test. FLUVIAL is put back because several tests set no system type
    // and expect that one.
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
        useSystem(FLUVIAL);
    }

    // The search stays within the given page. The result is null when the id is absent or belongs
    // to another kind of control, and callers use it unchecked, so the id must exist on that page.
    template <class T>
    T* control(wxWindow* page, int id) const {
        return dynamic_cast<T*>(page->FindWindow(id));
    }
    NumericControl* field(int id) const { return control<NumericControl>(_page, id); }
    /// Selects a choice as the user does.
    void click(Choice choice) const {
        auto* button = control<wxRadioButton>(_page, GrainsizeId::ID_NONE + static_cast<int>(choice));
        button->SetValue(true);
        // SetValue() sends no event, so the page's handler is reached by sending one that carries
        // the button's id and object, as a real click would.
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }
    // Works like click(): the value first, then the event that SetValue() does not send.
    void tickMassBalance() const {
        auto* box = control<wxCheckBox>(_massBalance, MassBalanceInput::ID_ACTIVATE);
        box->SetValue(true);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        box->ProcessWindowEvent(event);
    }
    // Starts from a fresh record on each call, so nothing carries over from an earlier collection.
    GrainsizeParams collected() const {
        GrainsizeParams params;
        _page->getParams(params);
        return params;
    }

    /// What the choice leaves in use, read from the widgets.
    struct Enabling {
        bool rouse;
        bool optimized;
        bool massBalance;
        bool sediment;
        // Lets one EXPECT_EQ compare all four flags.
        bool operator==(const Enabling&) const = default;
    };
    // Where a flag covers two widgets it is true when both are enabled, so false means that at
    // least one is not. IsThisEnabled() gives the widget's own state and ignores its parents.
    Enabling enabling() const {
        return {field(GrainsizeId::ID_THRESHOLD)->IsThisEnabled() &&
                    control<wxWindow>(_page, GrainsizeId::ID_QUICK_C0)->IsThisEnabled(),
                field(GrainsizeId::ID_MIN_CLASS)->IsThisEnabled() &&
                    field(GrainsizeId::ID_ALPHA)->IsThisEnabled(),
                control<wxWindow>(_massBalance, MassBalanceInput::ID_ACTIVATE)->IsThisEnabled(),
                control<wxWindow>(_sediment, SedimentInput::ID_FIRST_CLASS)->IsThisEnabled() &&
                    control<wxWindow>(_sediment, SedimentInput::ID_FIRST_TEMPLATE)->IsThisEnabled()};
    }
    bool massBalanceTicked() const {
        return control<wxCheckBox>(_massBalance, MassBalanceInput::ID_ACTIVATE)->GetValue();
    }

    // The frame owns the pages as its children, so destroying it is enough and these pointers are
    // never deleted here.
    wxFrame* _frame = nullptr;
    SedimentInput* _sediment = nullptr;
    GrainsizeInput* _page = nullptr;
    MassBalanceInput* _massBalance = nullptr;
};

// In each system type the mass balance is offered for NONE alone and the optimized fields for
// OPTIMIZED alone. The Rouse fields and the sediment page depend on both: in FLUVIAL they are
// enabled for ROUSE only, while in the other two types they stay enabled whatever the choice.
TEST_F(GrainsizeInputTest, TheChoiceEnablesTheBoxAndItsNeighboursByTheSystemType) {
    const struct {
        SystemType system;
        Choice choice;
        Enabling expected;
    } cases[] = {
        {FLUVIAL, NONE, {false, false, true, false}},   {FLUVIAL, ROUSE, {true, false, false, true}},
        {FLUVIAL, PROXY, {false, false, false, false}}, {FLUVIAL, OPTIMIZED, {false, true, false, false}},
        {TURBIDITE, NONE, {true, false, true, true}},   {TURBIDITE, ROUSE, {true, false, false, true}},
        {TURBIDITE, PROXY, {true, false, false, true}}, {TURBIDITE, OPTIMIZED, {true, true, false, true}},
        {LOBE, NONE, {true, false, true, true}},        {LOBE, PROXY, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        useSystem(c.system);
        // Loaded as the main window loads a project: the record, then the enabling.
        _page->setParams(grainsizeRecord(c.choice));
        // Called by hand after a load, but not after click(), whose event has to bring the
        // enabling up to date by itself.
        _page->updateEnabling();
        EXPECT_EQ(enabling(), c.expected) << c.system << " " << c.choice << " loaded";
        // Picked by the user from another choice.
        click(c.choice == NONE ? ROUSE : NONE);
        // The click before this one went to ROUSE when NONE is tested and to NONE otherwise, so
        // this click always changes the choice.
        click(c.choice);
        EXPECT_EQ(enabling(), c.expected) << c.system << " " << c.choice << " clicked";
        // The four buttons stay enabled in each case, so the user can always leave a choice.
        for (int choice = NONE; choice <= OPTIMIZED; ++choice)
            EXPECT_TRUE(control<wxWindow>(_page, GrainsizeId::ID_NONE + choice)->IsThisEnabled());
    }
}

// No system type is set here: the expected flags are the FLUVIAL rows of the table above.
TEST_F(GrainsizeInputTest, AVariableGrainSizeUnticksTheMassBalanceWhichNoneOffersAgainUnticked) {
    _page->setParams(grainsizeRecord(NONE));
    _page->updateEnabling();
    tickMassBalance();
    click(PROXY);
    EXPECT_EQ(enabling(), (Enabling{false, false, false, false}));
    EXPECT_FALSE(massBalanceTicked());
    click(NONE);
    EXPECT_EQ(enabling(), (Enabling{false, false, true, false}));
    EXPECT_FALSE(massBalanceTicked());
    click(ROUSE);
    EXPECT_EQ(enabling(), (Enabling{true, false, false, true}));
    // The next collection switches the mass balance off.
    MassBalanceParams massBalance;
    _massBalance->getParams(massBalance);
    EXPECT_FALSE(massBalance.active);
}

// The record is loaded once, with a choice whose sediment flag differs between the two types. The
// flag can then change only because updateEnabling() asks for the type again.
TEST_F(GrainsizeInputTest, TheSystemTypeIsReadAtEachEnabling) {
    _page->setParams(grainsizeRecord(PROXY));
    _page->updateEnabling();
    EXPECT_FALSE(enabling().sediment);
    useSystem(TURBIDITE);
    _page->updateEnabling();
    EXPECT_TRUE(enabling().sediment);
    useSystem(FLUVIAL);
    _page->updateEnabling();
    EXPECT_FALSE(enabling().sediment);
}

TEST_F(GrainsizeInputTest, TheFlagsComeBackAsTheOneChoiceTheButtonsShow) {
    const struct {
        bool pb, pbProxy, pbOptim;
        bool backProxy, backOptim;
    } cases[] = {
        {false, false, false, false, false},
        {true, false, false, false, false},
        {true, true, false, true, false},
        {true, false, true, false, true},
        // Shown as None: the optimized flag does not come back.
        {false, false, true, false, false},
        // The buttons are exclusive and Optimized is set last.
        {true, true, true, false, true},
    };
    for (const auto& c : cases) {
        GrainsizeParams params = grainsizeRecord(NONE);
        params.pb = c.pb;
        params.pbProxy = c.pbProxy;
        params.pbOptim = c.pbOptim;
        // Tied to pbProxy just to send both values of quickC0 through the page.
        params.quickC0 = c.pbProxy;
        _page->setParams(params);
        const GrainsizeParams back = collected();
        EXPECT_EQ(back.pb, c.pb) << c.pb << c.pbProxy << c.pbOptim;
        EXPECT_EQ(back.pbProxy, c.backProxy) << c.pb << c.pbProxy << c.pbOptim;
        EXPECT_EQ(back.pbOptim, c.backOptim) << c.pb << c.pbProxy << c.pbOptim;
        EXPECT_EQ(back.quickC0, c.pbProxy);
        // The numbers come back whatever the flags, so a choice that does not use them loses
        // nothing. The comparison has no tolerance: 0.1 must return as the same double.
        EXPECT_EQ(back.rouseThreshold, 0.1);
        EXPECT_EQ(back.optimMinClass, 6);
        EXPECT_EQ(back.optimMaxClass, 13);
        EXPECT_EQ(back.optimAlpha, 0.25);
    }
}

// 2147483647 is the largest int32_t and marks a field without a usable integer. "1.3e1" passes
// because its value is exactly 13, while "99999999999" is whole but does not fit in 32 bits.
TEST_F(GrainsizeInputTest, AClassFieldReadsItsWholeNumberAndOneWithoutGivesTheUnsetInteger) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"13", 13},
        {"-3", -3},
        {"1.3e1", 13},
        // A fraction is refused, never cut to its whole part.
        {"7.9", 2147483647},
        {"-3.5", 2147483647},
        {"", 2147483647},
        {"1e30", 2147483647},
        {"abc", 2147483647},
        {"99999999999", 2147483647},
    };
    _page->setParams(grainsizeRecord(OPTIMIZED));
    for (const auto& c : cases) {
        // ChangeValue() sets the text without a text event, so the page has to interpret it when
        // the record is collected.
        field(GrainsizeId::ID_MIN_CLASS)->ChangeValue(c.text);
        field(GrainsizeId::ID_MAX_CLASS)->ChangeValue(c.text);
        EXPECT_EQ(collected().optimMinClass, c.expected) << c.text;
        EXPECT_EQ(collected().optimMaxClass, c.expected) << c.text;
    }
}

TEST_F(GrainsizeInputTest, TheSummaryGivesTheConcentrationTheThresholdAndTheChoice) {
    const std::string head =
        "Grain size Control:\n      Initial Concentration Calculation (slow)\n"
        "      Rouse Threshold = 0.1\n      Variable Grain Size in PB/LAPs: ";
    const struct {
        Choice choice;
        const char* last;
    } cases[] = {
        {NONE, "Deactivated"},
        {ROUSE, "Activated"},
        {PROXY, "Proxy"},
        {OPTIMIZED, "Optimized [Min = 6 / Max = 13 / Alpha = 0.25]"},
    };
    // One label serves all the cases, so each summary must replace the text before it.
    auto* label = new wxStaticText(_frame, wxID_ANY, "");
    for (const auto& c : cases) {
        _page->setParams(grainsizeRecord(c.choice));
        _page->summary(label);
        EXPECT_EQ(label->GetLabel().utf8_string(), head + c.last);
    }
    // Only quickC0 differs from the NONE case, so it is enough to look for the line it changes.
    GrainsizeParams quick = grainsizeRecord(NONE);
    quick.quickC0 = true;
    _page->setParams(quick);
    _page->summary(label);
    EXPECT_NE(label->GetLabel().utf8_string().find("Calculation (quick)\n"), std::string::npos);
}

}  // namespace
}  // namespace ravol
