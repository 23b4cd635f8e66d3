// The equilibrium-profile box on its own: records in and out, the summary, and the flattening
// surface that pins the base level where the kernel holds it.
#include "gui/panels/EquilibriumProfileInput.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <string>
#include <tuple>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/NumericControl.h"
#include "interface/iParameters.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

using ProfileId = EquilibriumProfileInput::ControlId;

// The time process is given as kind, period and mean period. Without a variation argument the
// record gets the default distribution.
EquilibriumProfileParams profileRecord(double elevation, TimeProcessParams changes,
                                       DistributionParams variation = {}) {
    EquilibriumProfileParams params;
    params.initialElevation = elevation;
    params.changes = changes;
    params.variation = variation;
    return params;
}

/// The record as one comparable, printable value.
auto fields(const EquilibriumProfileParams& p) {
    // Of the variation it takes the kind and the members used by constant and uniform
    // distributions, the two kinds these tests set.
    return std::make_tuple(p.initialElevation, p.changes.kind, p.changes.period, p.changes.meanPeriod,
                           p.variation.kind, p.variation.constant, p.variation.min, p.variation.max);
}

// The page reads the kernel's parameters, which are shared by the whole test process, so the
// fixture puts back the one that its tests change.
class EquilibriumProfileInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "equilibrium profile");
        _page = new EquilibriumProfileInput(_frame);
        _summary = new wxStaticText(_frame, wxID_ANY, "");
    }
    void TearDown() override {
        // Restores the elevation even after a failed test, so that 37.25 does not leak into the
        // tests that follow.
        KernelAccess::parameters()->setDouble("AG_EP_INIT_ELEV", _kernelElevation);
        _frame->Destroy();
        test::pumpEvents();
    }

    EquilibriumProfileParams collected() const {
        EquilibriumProfileParams params;
        _page->getParams(params);
        return params;
    }
    std::string summary() const {
        _page->summary(_summary);
        return _summary->GetLabel().utf8_string();
    }
    NumericControl* elevation() const {
        // The lookup by id also searches nested children. The cast gives null if the control is
        // missing or of another type.
        return dynamic_cast<NumericControl*>(_page->FindWindow(ProfileId::ID_ELEVATION));
    }
    std::string note() const { return _page->FindWindow(ProfileId::ID_NOTE)->GetLabel().utf8_string(); }
    // True only if the elevation, the changes and the variation are enabled together; one disabled
    // input makes it false.
    bool inputsEnabled() const {
        bool all = true;
        for (int id : {ProfileId::ID_ELEVATION, ProfileId::ID_CHANGES, ProfileId::ID_VARIATION})
            all = all && _page->FindWindow(id)->IsEnabled();
        return all;
    }

    // Read while the fixture is constructed, before SetUp and the test body, so it is the value
    // from before the test.
    const double _kernelElevation = KernelAccess::parameters()->getDouble("AG_EP_INIT_ELEV");
    wxFrame* _frame = nullptr;
    EquilibriumProfileInput* _page = nullptr;
    wxStaticText* _summary = nullptr;
};

TEST_F(EquilibriumProfileInputTest, GivesBackTheRecordItShowsAndAnEmptyElevationAsUnset) {
    // The changes are a poisson process with period 30 and mean 40. The variation is uniform from
    // -2 to 3, and its unused constant, 0.5, has to come back as well.
    const EquilibriumProfileParams shown = profileRecord(-12.5, {2, 30, 40}, {1, 0.5, -2, 3});
    _page->setParams(shown);
    EXPECT_EQ(elevation()->GetValue(), "-12.5");
    EXPECT_EQ(fields(collected()), fields(shown));
    elevation()->ChangeValue("");
    // An empty field is read as 1e30, not as zero, which would be a valid elevation.
    EXPECT_EQ(collected().initialElevation, 1e30);
}

// A process that never fires makes no use of the variation, so its line is left out even where a
// constant of 2 is set. Periodic prints the period, 10, and poisson the mean, 50.
TEST_F(EquilibriumProfileInputTest, SummarisesTheVariationOnlyForAProcessThatFires) {
    const struct {
        const char* name;
        EquilibriumProfileParams shown;
        const char* elevation;
        const char* text;
    } cases[] = {
        {"never", profileRecord(0, {0, 10, 20}, {0, 2}), nullptr,
         "Equilibrium Profile: \n      Elevation = 0m\n      Changes =  never"},
        {"periodic", profileRecord(-3.5, {1, 10, 20}, {0, 2}), nullptr,
         "Equilibrium Profile: \n      Elevation = -3.5m\n      Changes =  periodic (10 it.)\n"
         "      Variation = constant (2m)"},
        {"poisson", profileRecord(1e-7, {2, 10, 50}, {1, 0, -1, 1}), nullptr,
         "Equilibrium Profile: \n      Elevation = 1e-07m\n      Changes =  poisson (50 it.)\n"
         "      Variation = uniform (-1m , 1m)"},
        {"empty elevation", profileRecord(0, {0, 10, 20}), "",
         "Equilibrium Profile: \n      Elevation = not set\n      Changes =  never"},
    };
    for (const auto& c : cases) {
        _page->setParams(c.shown);
        // Comes after setParams, which would otherwise write the record's elevation over the
        // emptied field.
        if (c.elevation != nullptr) elevation()->ChangeValue(c.elevation);
        EXPECT_EQ(summary(), c.text) << c.name;
    }
}

TEST_F(EquilibriumProfileInputTest, AFlatteningSurfacePinsTheKernelsElevationAndANeverProcess) {
    // Differs from the -5 given to the page, so the 37.25 expected below can only have come from
    // the kernel.
    KernelAccess::parameters()->setDouble("AG_EP_INIT_ELEV", 37.25);
    _page->setParams(profileRecord(-5, {1, 10, 20}, {0, 2}));
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(inputsEnabled());

    _page->setFlattening(true);
    EXPECT_EQ(note(), "Flattening surface used");
    EXPECT_FALSE(inputsEnabled());
    EXPECT_TRUE(_page->flatteningUsed());
    // The surface replaces the elevation and turns the process into never with both periods at
    // 100, in place of periodic 10 and 20. The variation, constant 2, is left alone.
    EXPECT_EQ(fields(collected()), fields(profileRecord(37.25, {0, 100, 100}, {0, 2})));
    EXPECT_EQ(summary(), "Equilibrium Profile: \n      Elevation = 37.25m\n      Changes =  never");

    // Without the surface the inputs come back with what the surface left, not what was there before.
    _page->setFlattening(false);
    EXPECT_EQ(note(), "");
    EXPECT_TRUE(inputsEnabled());
    EXPECT_FALSE(_page->flatteningUsed());
    // The same record as with the surface on: -5 and the periodic process are not restored, so a
    // caller that wants them back has to set them again.
    EXPECT_EQ(fields(collected()), fields(profileRecord(37.25, {0, 100, 100}, {0, 2})));
}

}  // namespace
}  // namespace ravol
