// The Aggradation box on its own: what it offers in each system type, the rows each type uses, records
// in and out, and the Summary paragraph.
#include "gui/panels/AggradationInput.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>
#include <tuple>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

enum class System { FLUVIAL, TURBIDITE, LOBES };

const char* name(System system) {
    return system == System::FLUVIAL ? "Fluvial" : system == System::TURBIDITE ? "Turbidite" : "Lobes";
}

/// Overbank-like events every 50 iterations, 0.15 m thick.
AggradationParams aggradationRecord(int32_t type, int32_t facies = 0) {
    AggradationParams params;
    params.type = type;
    // The summary test shows how these are used: kind 1 is periodic and reads the 50, kind 2 is
    // poisson and reads the 70, kind 0 is never and reads neither.
    params.occurrence = {1, 50, 70};
    // Kind 0 is a constant thickness, here 0.15. The remaining values all differ from each other,
    // so two mixed-up fields would show when the record is compared.
    params.thickness = {0, 0.15, 0.1, 0.2, 0.5, 0.05, 0.6, 0.07};
    params.thicknessDecrease = 2.5;
    params.leveeWidth = -1.5;
    params.randomizeLambda = true;
    params.peatlandProportion = 12.5;
    params.drapingIntensity = 0.01;
    params.drapingFacies = facies;
    params.turbiditeHeightCoef = 1.25;
    return params;
}

// Flattens a record into a tuple so that two records compare field by field with one ==. The tuple
// holds copies and so may outlive a temporary record. A field added to the record must be added
// here too, or the round-trip test will not notice it.
auto fields(const AggradationParams& p) {
    const TimeProcessParams& o = p.occurrence;
    const DistributionParams& t = p.thickness;
    return std::tuple(p.type, p.thicknessDecrease, p.leveeWidth, p.randomizeLambda, o.kind, o.period,
                      o.meanPeriod, t.kind, t.constant, t.min, t.max, t.mean, t.stdev, t.logMean, t.logStdev,
                      p.peatlandProportion, p.drapingIntensity, p.drapingFacies, p.turbiditeHeightCoef);
}

std::vector<std::string> entries(const wxChoice* choice) {
    std::vector<std::string> names;
    for (const wxString& entry : choice->GetStrings()) names.push_back(entry.utf8_string());
    return names;
}

// Each test gets a new frame with the page and a label for the summary. The system type is not
// part of the page: it lives in the parameters of the installed simulator, shared by all tests,
// and the page follows it.
class AggradationInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "aggradation");
        _page = new AggradationInput(_frame);
        _label = new wxStaticText(_frame, wxID_ANY, "Aggradation:");
    }
    void TearDown() override {
        // wxWidgets deletes a destroyed frame later, from the event loop, so events are pumped
        // here to have it gone before the next test.
        _frame->Destroy();
        test::pumpEvents();
        // Puts the shared store back to fluvial, since some tests choose another system and the
        // next one may start without choosing any.
        parameters().setFluvial();
    }

    static iParameters& parameters() { return *KernelAccess::parameters(); }
    /// The system type as the store holds it after a project of that type is opened.
    static void useSystem(System system) {
        if (system == System::FLUVIAL) parameters().setFluvial();
        if (system == System::TURBIDITE) parameters().setTurbidite();
        if (system == System::LOBES) parameters().setString(kw::SIM_TYPE, "Lobes");
    }
    /// The page's own choice with this id; the time-process and distribution inputs hold choices
    /// with the same ids.
    wxChoice* choice(int id) const {
        // The search also returns choices nested inside the inputs on the page. The page's own
        // ones have it as their grandparent, while the nested ones lie deeper, so this check tells
        // equal ids apart.
        for (wxChoice* found : test::findWindows<wxChoice>(_page))
            if (found->GetId() == id && found->GetGrandParent() == _page) return found;
        return nullptr;
    }
    /// Wetland, intensity, thickness decrease, levee width and turbidite coefficient, top to bottom.
    NumericControl* field(size_t index) const { return test::findWindows<NumericControl>(_page).at(index); }
    // The page writes its values into the record passed in. Passing a filled record therefore
    // shows which fields the page leaves alone; the default one serves where only the written
    // fields matter.
    AggradationParams collected(AggradationParams params = {}) const {
        _page->getParams(params);
        return params;
    }
    // The same label is used again for every case of a test, so the page has to replace the whole
    // text, heading included, and not append to it.
    std::string summary() const {
        _page->summary(_label);
        return _label->GetLabel().utf8_string();
    }

    wxFrame* _frame = nullptr;
    AggradationInput* _page = nullptr;
    wxStaticText* _label = nullptr;
};

// A type the system does not offer is shown as "None" but must survive a round trip: type 3 in a
// fluvial system selects "None", yet the page gives back 3 and not 0.
TEST_F(AggradationInputTest, OffersTheTypesOfTheSystemAndKeepsAStoredTypeItDoesNotOffer) {
    const std::vector<std::string> fluvial = {"None", "Draping", "Overbank Flow"};
    const std::vector<std::string> all = {"None", "Draping", "Overbank Flow", "Ghost Migration", "Erosive"};
    const struct {
        System system;
        int32_t type;
        const std::vector<std::string>& offered;
        const char* selected;
    } cases[] = {
        {System::FLUVIAL, 2, fluvial, "Overbank Flow"},
        {System::FLUVIAL, 3, fluvial, "None"},
        {System::FLUVIAL, 9, fluvial, "None"},
        {System::FLUVIAL, -1, fluvial, "None"},
        {System::TURBIDITE, 3, all, "Ghost Migration"},
        {System::LOBES, 4, all, "Erosive"},
        {System::TURBIDITE, 9, all, "None"},
    };
    // Checked before any record is set, so the list must already be filled when the page is built.
    EXPECT_EQ(entries(choice(AggradationInput::ID_TYPE)), fluvial) << "as the page opens";
    for (const auto& c : cases) {
        useSystem(c.system);
        _page->setParams(aggradationRecord(c.type));
        EXPECT_EQ(entries(choice(AggradationInput::ID_TYPE)), c.offered) << name(c.system) << " " << c.type;
        EXPECT_EQ(choice(AggradationInput::ID_TYPE)->GetStringSelection(), c.selected);
        EXPECT_EQ(collected().type, c.type) << name(c.system) << " " << c.type;
    }
    // Type 3 is held behind the "None" entry here. Picking entry 1 replaces it, so the page then
    // gives 1.
    useSystem(System::FLUVIAL);
    _page->setParams(aggradationRecord(3));
    test::pick(choice(AggradationInput::ID_TYPE), 1);
    EXPECT_EQ(collected().type, 1) << "until the user picks an entry";
}

TEST_F(AggradationInputTest, OffersTheFillingFaciesOfTheSystemAndKeepsAStoredCodeItDoesNotOffer) {
    // The second entry depends on the system: code 12, "Draping", for fluvial and code 13,
    // "Pelagic", for the other two. A code belonging to the other kind of system shows as
    // "Undefined" but is still given back unchanged.
    const struct {
        System system;
        int32_t code;
        const char* offered;
        const char* selected;
    } cases[] = {
        {System::FLUVIAL, 12, "Draping", "Draping"},     {System::FLUVIAL, 13, "Draping", "Undefined"},
        {System::TURBIDITE, 12, "Pelagic", "Undefined"}, {System::TURBIDITE, 13, "Pelagic", "Pelagic"},
        {System::LOBES, 13, "Pelagic", "Pelagic"},       {System::LOBES, 0, "Pelagic", "Undefined"},
    };
    for (const auto& c : cases) {
        useSystem(c.system);
        _page->setParams(aggradationRecord(1, c.code));
        EXPECT_EQ(entries(choice(AggradationInput::ID_FILLING_FACIES)),
                  (std::vector<std::string>{"Undefined", c.offered}))
            << name(c.system) << " " << c.code;
        EXPECT_EQ(choice(AggradationInput::ID_FILLING_FACIES)->GetStringSelection(), c.selected);
        EXPECT_EQ(collected().drapingFacies, c.code) << name(c.system) << " " << c.code;
    }
    useSystem(System::TURBIDITE);
    // Code 12 is foreign to a turbidite system, so it starts out held behind "Undefined".
    _page->setParams(aggradationRecord(1, 12));
    test::pick(choice(AggradationInput::ID_FILLING_FACIES), 1);
    EXPECT_EQ(collected().drapingFacies, 13);
    // Choosing "Undefined" by hand means code 0. The 12 held earlier must not come back once the
    // user has picked something.
    test::pick(choice(AggradationInput::ID_FILLING_FACIES), 0);
    EXPECT_EQ(collected().drapingFacies, 0);
}

TEST_F(AggradationInputTest, EnablesTheRowsOfTheTypeAndShowsTheWetlandOrTurbiditeRow) {
    // Enabled: occurrence, thickness, wetland, intensity, filling facies, thickness decrease,
    // "Randomized", levee width, turbidite coefficient. Shown (overbank flow and erosion only):
    // the wetland row, the turbidite row.
    using Flags = std::vector<bool>;
    // The type decides most flags and the system the rest: type 0 disables everything in a fluvial
    // system but leaves thickness decrease, "Randomized" and levee width enabled in the others,
    // and the turbidite coefficient is enabled only for types 2 and 4 in a turbidite system. An
    // empty shown list means visibility is not checked. The last case repeats fluvial type 2 after
    // the lobes, to see the wetland row return and to leave the system fluvial for the pick below.
    const struct {
        System system;
        int32_t type;
        Flags enabled;
        Flags shown;
    } cases[] = {
        {System::FLUVIAL, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {System::FLUVIAL, 1, {1, 1, 0, 0, 1, 0, 0, 0, 0}, {}},
        {System::FLUVIAL, 2, {1, 1, 1, 1, 0, 1, 1, 1, 0}, {1, 0}},
        {System::FLUVIAL, 3, {1, 1, 0, 0, 0, 0, 0, 0, 0}, {}},
        {System::FLUVIAL, 4, {1, 1, 1, 1, 0, 1, 1, 1, 0}, {1, 0}},
        {System::TURBIDITE, 0, {0, 0, 0, 0, 0, 1, 1, 1, 0}, {}},
        {System::TURBIDITE, 1, {1, 1, 0, 0, 1, 0, 0, 0, 0}, {}},
        {System::TURBIDITE, 2, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 1}},
        {System::TURBIDITE, 3, {1, 1, 0, 0, 0, 0, 0, 0, 0}, {}},
        {System::TURBIDITE, 4, {1, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 1}},
        {System::LOBES, 0, {0, 0, 0, 0, 0, 1, 1, 1, 0}, {}},
        {System::LOBES, 2, {1, 1, 1, 1, 0, 1, 1, 1, 0}, {0, 1}},
        {System::FLUVIAL, 2, {1, 1, 1, 1, 0, 1, 1, 1, 0}, {1, 0}},
    };
    // Asks one yes-or-no method of each window, passed as a member pointer, so the same code reads
    // enabling and visibility. With withFlags it covers the nine controls in the order of the
    // enabled column; without it, just the wetland and turbidite coefficient fields of the shown
    // column.
    const auto state = [this](bool (wxWindow::*flag)() const, bool withFlags) {
        std::vector<wxWindow*> windows = {field(0), field(4)};
        if (withFlags)
            windows = {test::findWindows<TimeProcessInput>(_page).at(0),
                       test::findWindows<DistributionGeneratorInput>(_page).at(0),
                       field(0),
                       field(1),
                       choice(AggradationInput::ID_FILLING_FACIES),
                       field(2),
                       test::findWindows<wxCheckBox>(_page).at(0),
                       field(3),
                       field(4)};
        Flags flags;
        for (const wxWindow* window : windows) flags.push_back((window->*flag)());
        return flags;
    };
    for (const auto& c : cases) {
        useSystem(c.system);
        _page->setParams(aggradationRecord(c.type));
        _page->updateEnabling();
        // IsThisEnabled gives the window's own flag and ignores disabled parents, so the result
        // reflects what was set on each control itself.
        EXPECT_EQ(state(&wxWindow::IsThisEnabled, true), c.enabled) << name(c.system) << " " << c.type;
        if (!c.shown.empty()) {
            EXPECT_EQ(state(&wxWindow::IsShown, false), c.shown) << name(c.system);
        }
    }
    // Picking a type refreshes the enabling as a record does.
    test::pick(choice(AggradationInput::ID_TYPE), 1);
    // Entry 1 is "Draping", and the last case left the system fluvial, so the flags must equal
    // those of the fluvial type 1 case.
    EXPECT_EQ(state(&wxWindow::IsThisEnabled, true), cases[1].enabled);
}

TEST_F(AggradationInputTest, ShowsTheRecordAndGivesItBackTheWetlandOnlyInAFluvialSystem) {
    // The store is expected to be fluvial at this point, which is why all fields, the wetland
    // among them, come back here.
    const AggradationParams shown = aggradationRecord(2, 12);
    _page->setParams(shown);
    EXPECT_EQ(fields(collected()), fields(shown));
    useSystem(System::TURBIDITE);
    AggradationParams other = aggradationRecord(4, 13);
    // Three different wetland values tell the paths apart: 12.5 stands in the field from the first
    // record, 40 comes in with the second, and 7 is in the record handed to the page for
    // collecting.
    other.peatlandProportion = 40;
    _page->setParams(other);
    AggradationParams held = other;
    held.peatlandProportion = 7;
    // Outside a fluvial system the page does not write the wetland, so the 7 stays while the other
    // fields are filled from the page.
    EXPECT_EQ(fields(collected(held)), fields(held)) << "the record's own wetland is kept";
    // The 40 never reached the field either, so going back to a fluvial system would show the
    // earlier 12.5.
    EXPECT_EQ(field(0)->GetValue(), "12.5") << "the field is left as it was";
    // An emptied field is read as the unset marker and not as 0 or the last number.
    field(1)->ChangeValue("");
    EXPECT_EQ(collected().drapingIntensity, NumericControl::UNSET_REAL);
}

TEST_F(AggradationInputTest, TheSummaryGivesTheTypeItsEventsAndTheSystemsCoefficients) {
    // These lines apply to fluvial systems only. The others leave out the wetland and say "Pelagic
    // Intensity", as the texts of the cases show. The extension of 2.5 is the record's
    // thicknessDecrease.
    const std::string coefficients =
        "\n      Extension = 2.5m\n      Wetland = 12.5%\n      Draping Intensity = ";
    const std::string events = "      Occurence = periodic (50 it.)\n      Thickness = constant (0.15m)";
    // Type 0 gives no event lines even though the record has an occurrence, and the unknown type 9
    // reads the same. With occurrence kind 0 the thickness line is dropped too, because nothing is
    // ever laid down. Kind 2 prints the mean period, 70, where kind 1 prints 50.
    const struct {
        System system;
        int32_t type;
        int32_t kind;  // of the occurrence
        std::string text;
    } cases[] = {
        {System::FLUVIAL, 0, 1, "Aggradation: No aggradation" + coefficients + "0.01m/10000it"},
        {System::FLUVIAL, 2, 1, "Aggradation: Overbank: \n" + events + coefficients + "0.01m/10000it"},
        {System::FLUVIAL, 9, 1, "Aggradation: No aggradation" + coefficients + "0.01m/10000it"},
        {System::TURBIDITE, 1, 0,
         "Aggradation: Draping: \n      Occurence = never\n      Extension = 2.5m\n"
         "      Pelagic Intensity = 0.01m/10000it"},
        {System::TURBIDITE, 3, 1,
         "Aggradation: Ghost Migration: \n" + events +
             "\n      Extension = 2.5m\n"
             "      Pelagic Intensity = 0.01m/10000it"},
        {System::LOBES, 4, 2,
         "Aggradation: Erosion: \n      Occurence = poisson (70 it.)\n      Thickness = constant (0.15m)\n"
         "      Extension = 2.5m\n      Pelagic Intensity = 0.01m/10000it"},
    };
    for (const auto& c : cases) {
        useSystem(c.system);
        AggradationParams params = aggradationRecord(c.type);
        // Overrides the periodic kind that the record helper sets, so one record serves all three
        // occurrence texts.
        params.occurrence.kind = c.kind;
        _page->setParams(params);
        EXPECT_EQ(summary(), c.text) << name(c.system) << " " << c.type;
    }
    useSystem(System::FLUVIAL);
    _page->setParams(aggradationRecord(0));
    // An empty intensity must read "not set", without the unit that follows a number.
    field(1)->ChangeValue("");
    EXPECT_EQ(summary(), "Aggradation: No aggradation" + coefficients + "not set");
}

}  // namespace
}  // namespace ravol
