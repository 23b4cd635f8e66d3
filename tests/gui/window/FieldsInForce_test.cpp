// A field that comes into force after it showed what it could not be worked out from (a node count
// or a size when the other pair of the domain is chosen, a channel value or the erodibility
// coefficient when its Auto is released) holds a number, and a refused launch quotes what the
// fields hold now. The page is driven as a user drives it: keys and Tab, the radio buttons and the
// Auto toggles as a click on them sets them, Launch Until.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gui/panels/DomainInput.h"
#include "gui/panels/ErodibilityInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace fields_in_force {

/// What a field shows when its value cannot be worked out from `source`, which holds `text`.
std::string unknownFrom(const NumericControl* source, const std::string& text) {
    return "cannot be worked out from " + FieldName::of(source) + ": '" + text + "'";
}

/// The refusal of a field in force that holds `text`, no number.
std::string refusalOf(const NumericControl* field, const std::string& text) {
    return "Refused " + FieldName::of(field) + ": '" + text + "' is not a number";
}

class FieldsInForce : public test::RunningFrame {
public:
    DomainInput* domain() const { return test::findWindows<DomainInput>(_frame).front(); }
    NetworkInput* channel() const { return test::findWindows<NetworkInput>(_frame).front(); }
    ErodibilityInput* erodibility() const { return test::findWindows<ErodibilityInput>(_frame).front(); }
    NumericControl* field(wxWindow* page, int id) const {
        return dynamic_cast<NumericControl*>(page->FindWindow(id));
    }
    NumericControl* maxDepth() const {
        return dynamic_cast<NumericControl*>(wxWindow::FindWindowByName("maxDepth", channel()));
    }
    wxRadioButton* radio(int id) const { return dynamic_cast<wxRadioButton*>(domain()->FindWindow(id)); }
    /// The Auto toggle beside an automatic field.
    wxToggleButton* autoOf(const NumericControl* automatic) const {
        return test::findWindows<wxToggleButton>(automatic->GetParent()).front();
    }

    /// Types the text into the field on its tab, then Tab, as the user does.
    void typeThenTab(NumericControl* target, const std::string& text) {
        test::showPageOf(target);
        ASSERT_EQ(test::typeInto(*target, text), text);
        // What the toolkit does with a Tab typed in a field.
        target->Navigate(wxNavigationKeyEvent::IsForward);
        test::pumpEvents();
    }
    /// Picks the radio button as a click on it does: it is set, then the page hears of it.
    void choose(wxRadioButton* button) {
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(1);
        button->ProcessWindowEvent(event);
        test::pumpEvents();
    }
    /// Clicks the Auto toggle as a click on it does: down when it was up, up when it was down.
    void toggle(wxToggleButton* button) {
        button->SetValue(!button->GetValue());
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, button->GetId());
        event.SetEventObject(button);
        event.SetInt(button->GetValue() ? 1 : 0);
        button->ProcessWindowEvent(event);
        test::pumpEvents();
    }
    /// Launch Until 10 refused: the lines of its box that refuse a field.
    std::vector<std::string> refusedLaunch() {
        const size_t before = _boxes.boxes().size();
        enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
        EXPECT_EQ(simulator().getIteration(), 0u) << "the launch is refused";
        if (_boxes.boxes().size() != before + 1) {
            ADD_FAILURE() << "one box";
            return {};
        }
        std::istringstream text(_boxes.boxes().back().text);
        std::vector<std::string> refused;
        for (std::string line; std::getline(text, line);) {
            if (line.starts_with("Refused ")) refused.push_back(line);
        }
        return refused;
    }
    /// The fields of the tab that holds `window` that show no number, with their texts.
    std::vector<std::string> withoutNumber(wxWindow* window, bool inForce) const {
        while (dynamic_cast<wxBookCtrlBase*>(window->GetParent()) == nullptr ||
               window->GetParent()->GetId() != ID_NOTEBOOK)
            window = window->GetParent();
        std::vector<std::string> found;
        for (const NumericControl* shown : test::findWindows<NumericControl>(window)) {
            if (shown->IsEnabled() == inForce && !shown->isValid())
                found.push_back(FieldName::of(shown) + ": " + shown->GetValue().utf8_string());
        }
        return found;
    }
};

TEST_F(FieldsInForce, NodeCountsChosenAfterAnUnreadableLagHoldTheProjectsCountAndTheMendedLagLaunches) {
    test::showOnScreen(_frame);
    NumericControl* lagX = field(domain(), DomainInput::ID_LAG_X);
    NumericControl* nx = field(domain(), DomainInput::ID_NX);
    NumericControl* length = field(domain(), DomainInput::ID_LENGTH);
    const std::string lag = lagX->GetValue().utf8_string();
    const std::string count = nx->GetValue().utf8_string();
    const std::string size = length->GetValue().utf8_string();
    ASSERT_EQ(count, "60");

    choose(radio(DomainInput::ID_SIZE_MODE));
    typeThenTab(lagX, "1 000");
    EXPECT_EQ(nx->GetValue().utf8_string(), unknownFrom(lagX, "1 000"));
    EXPECT_FALSE(nx->IsEnabled());
    test::paintedAfter(_frame, [] {});
    test::saveScreenshot(_frame, "initialization_unreadable_lag_grid_size");

    choose(radio(DomainInput::ID_NODE_MODE));
    EXPECT_TRUE(nx->IsEnabled());
    EXPECT_EQ(nx->GetValue().utf8_string(), count) << "the project's count";
    EXPECT_EQ(length->GetValue().utf8_string(), unknownFrom(lagX, "1 000"));
    test::paintedAfter(_frame, [] {});
    test::saveScreenshot(_frame, "initialization_unreadable_lag_node_counts");

    EXPECT_EQ(refusedLaunch(), std::vector<std::string>{refusalOf(lagX, "1 000")});
    test::screenshotOfBox(_frame, _boxes.boxes().back().text, "Error!", wxOK | wxICON_ERROR,
                          "initialization_unreadable_lag_refusal_box");

    typeThenTab(lagX, lag);
    EXPECT_EQ(length->GetValue().utf8_string(), size);
    choose(radio(DomainInput::ID_SIZE_MODE));
    EXPECT_EQ(length->GetValue().utf8_string(), size);
    EXPECT_EQ(nx->GetValue().utf8_string(), count);
    choose(radio(DomainInput::ID_NODE_MODE));
    const size_t boxes = _boxes.boxes().size();
    setRefreshPeriod(10);
    runUntil(10);
    EXPECT_EQ(simulator().getIteration(), 10u);
    for (size_t k = boxes; k < _boxes.boxes().size(); ++k)
        EXPECT_EQ(_boxes.boxes()[k].text.find("Refused"), std::string::npos) << _boxes.boxes()[k].text;
    EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 60);
}

/// A value a page works out from `source` that the user can also type: `derived`. `setUp` puts the
/// page where `derived` follows `source`; `intoForce` is the control the user clicks to type
/// `derived` instead, `back` the one to have it worked out again.
struct SwitchCase {
    const char* what;
    std::function<void(FieldsInForce&)> setUp;
    std::function<NumericControl*(FieldsInForce&)> source;
    std::function<NumericControl*(FieldsInForce&)> derived;
    std::function<void(FieldsInForce&)> intoForce;
    std::function<void(FieldsInForce&)> back;
};

/// The node counts or the sizes chosen by their radio button.
std::function<void(FieldsInForce&)> chosen(int id) {
    return [id](FieldsInForce& test) { test.choose(test.radio(id)); };
}

/// The Auto toggle beside `automatic` clicked.
std::function<void(FieldsInForce&)> autoClicked(std::function<NumericControl*(FieldsInForce&)> automatic) {
    return [automatic](FieldsInForce& test) { test.toggle(test.autoOf(automatic(test))); };
}

std::function<NumericControl*(FieldsInForce&)> domainField(int id) {
    return [id](FieldsInForce& test) { return test.field(test.domain(), id); };
}

std::function<NumericControl*(FieldsInForce&)> channelField(int id) {
    return [id](FieldsInForce& test) { return test.field(test.channel(), id); };
}

NumericControl* coefficient(FieldsInForce& test) {
    return test.field(test.erodibility(), ErodibilityInput::ID_COEFFICIENT);
}

const std::vector<SwitchCase>& switchCases() {
    static const std::vector<SwitchCase> cases = {
        {"a node count once the grid size was given", chosen(DomainInput::ID_SIZE_MODE),
         domainField(DomainInput::ID_LAG_X), domainField(DomainInput::ID_NX),
         chosen(DomainInput::ID_NODE_MODE), chosen(DomainInput::ID_SIZE_MODE)},
        {"a size once the node counts were given", chosen(DomainInput::ID_NODE_MODE),
         domainField(DomainInput::ID_LAG_Y), domainField(DomainInput::ID_WIDTH),
         chosen(DomainInput::ID_SIZE_MODE), chosen(DomainInput::ID_NODE_MODE)},
        {"the automatic width", autoClicked(channelField(NetworkInput::ID_WIDTH)),
         [](FieldsInForce& test) { return test.maxDepth(); }, channelField(NetworkInput::ID_WIDTH),
         autoClicked(channelField(NetworkInput::ID_WIDTH)),
         autoClicked(channelField(NetworkInput::ID_WIDTH))},
        {"the automatic wavelength", autoClicked(channelField(NetworkInput::ID_WAVELENGTH)),
         channelField(NetworkInput::ID_WIDTH), channelField(NetworkInput::ID_WAVELENGTH),
         autoClicked(channelField(NetworkInput::ID_WAVELENGTH)),
         autoClicked(channelField(NetworkInput::ID_WAVELENGTH))},
        {"the automatic erodibility coefficient", autoClicked(coefficient),
         channelField(NetworkInput::ID_WAVELENGTH), coefficient, autoClicked(coefficient),
         autoClicked(coefficient)},
    };
    return cases;
}

TEST_F(FieldsInForce, AFieldThatComesIntoForceHoldsANumberAndARefusalQuotesWhatTheFieldsHoldNow) {
    test::showOnScreen(_frame);
    for (const SwitchCase& c : switchCases()) {
        // An empty field is left by no key typed, hence by no change the page hears of.
        for (const std::string& unreadable : test::UNREADABLE_TEXTS) {
            if (unreadable.empty()) continue;
            SCOPED_TRACE(std::string(c.what) + ": '" + unreadable + "'");
            _frame->load_panels();
            NumericControl* source = c.source(*this);
            NumericControl* derived = c.derived(*this);
            const std::string loaded = derived->GetValue().utf8_string();
            const std::string mended = source->GetValue().utf8_string();
            c.setUp(*this);
            typeThenTab(source, unreadable);
            ASSERT_EQ(derived->GetValue().utf8_string(), unknownFrom(source, unreadable));

            c.intoForce(*this);
            EXPECT_TRUE(derived->IsEnabled());
            EXPECT_EQ(derived->GetValue().utf8_string(), loaded) << "the project's value";
            EXPECT_EQ(withoutNumber(derived, true),
                      std::vector<std::string>{FieldName::of(source) + ": " + unreadable});
            EXPECT_EQ(refusedLaunch(), std::vector<std::string>{refusalOf(source, unreadable)});

            typeThenTab(source, mended);
            c.back(*this);
            EXPECT_FALSE(derived->IsEnabled());
            EXPECT_TRUE(derived->isValid()) << derived->GetValue().utf8_string();
            EXPECT_EQ(withoutNumber(derived, true), std::vector<std::string>{});
            EXPECT_EQ(withoutNumber(derived, false), std::vector<std::string>{});
        }
    }
    _frame->load_panels();
}

TEST_F(FieldsInForce, TheAutomaticCoefficientQuotesTheFieldItIsWorkedOutFromNow) {
    test::showOnScreen(_frame);
    NumericControl* width = field(channel(), NetworkInput::ID_WIDTH);
    NumericControl* wavelength = field(channel(), NetworkInput::ID_WAVELENGTH);
    toggle(autoOf(coefficient(*this)));
    typeThenTab(wavelength, "1 000");
    ASSERT_EQ(coefficient(*this)->GetValue().utf8_string(), unknownFrom(wavelength, "1 000"));
    typeThenTab(width, "3,5");

    toggle(autoOf(wavelength));
    EXPECT_EQ(wavelength->GetValue().utf8_string(), unknownFrom(width, "3,5"));
    EXPECT_EQ(coefficient(*this)->GetValue().utf8_string(), unknownFrom(width, "3,5"));
    const std::string summary = test::summaryTab(_frame);
    EXPECT_NE(summary.find("Coefficient = " + unknownFrom(width, "3,5")), std::string::npos) << summary;
    test::showPageOf(wavelength);
    test::paintedAfter(_frame, [] {});
    test::saveScreenshot(_frame, "channel_coefficient_quotes_the_width");

    // Released, the wavelength holds the project's value, and the coefficient follows it.
    toggle(autoOf(wavelength));
    EXPECT_TRUE(wavelength->isValid()) << wavelength->GetValue().utf8_string();
    EXPECT_TRUE(coefficient(*this)->isValid()) << coefficient(*this)->GetValue().utf8_string();
    _frame->load_panels();
}

}  // namespace fields_in_force
}  // namespace ravol
