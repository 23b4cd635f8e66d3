// Every number field of every parameter page, found by walking the pages as the window shows them:
// a text typed at the keyboard stays whole in the field, and is read whole or refused naming the field,
// never read as another number ("45,5" typed is no 455, "0,001" no 1); a text a field in force cannot
// read, or a number out of its range, stops the launch with a box naming the page, the field and the
// text, before anything is run or journaled; the Summary shows such a field as the text typed.
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "gui/panels/DomainInput.h"
#include "gui/panels/GrainsizeInput.h"
#include "gui/panels/MassBalanceInput.h"
#include "gui/panels/MiscInput.h"
#include "gui/panels/NexusInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/PropertyCases.h"
#include "support/TempDir.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/PageFields.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

/// A text as the user types it, and what a field reads of it: a real field the value, or a refusal;
/// an integer field the value when it is whole, or a refusal.
struct Typed {
    const char* text;
    double value;  // the unset real when refused
    bool whole;    // the value is a whole number
};

const double REFUSED = NumericControl::UNSET_REAL;

const std::vector<Typed> TYPED = {
    {"45,5", REFUSED, false}, {"0.5abc", REFUSED, false}, {"1e400", REFUSED, false},
    {"1e-3", 0.001, false},   {"2.5E2", 250.0, true},     {"2.5E+2", 250.0, true},
};

const std::vector<std::string>& UNREADABLE = test::UNREADABLE_TEXTS;

/// Shows the pages of the books around `window`, down from the main notebook, so that it is on screen.
void bringIntoView(wxWindow* window) {
    std::vector<std::pair<wxBookCtrlBase*, wxWindow*>> books;
    for (wxWindow* child = window; child->GetParent() != nullptr; child = child->GetParent()) {
        if (auto* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent())) books.emplace_back(book, child);
    }
    for (auto at = books.rbegin(); at != books.rend(); ++at) {
        const int page = at->first->FindPage(at->second);
        if (page != wxNOT_FOUND && at->first->GetSelection() != page) at->first->ChangeSelection(page);
    }
    test::pumpEvents();
}

/// Ticks the box or selects the button `id` of `page` as a user clicks it.
void choose(wxWindow* page, int id) {
    wxWindow* control = page->FindWindow(id);
    auto* box = dynamic_cast<wxCheckBox*>(control);
    if (box != nullptr) box->SetValue(true);
    if (auto* button = dynamic_cast<wxRadioButton*>(control)) button->SetValue(true);
    wxCommandEvent event(box != nullptr ? wxEVT_CHECKBOX : wxEVT_RADIOBUTTON, id);
    event.SetEventObject(control);
    event.SetInt(1);
    control->ProcessWindowEvent(event);
}

class PageFieldsTyped : public test::RunningFrame {
protected:
    /// The number fields of the parameter notebook a user can type into as the window opens.
    std::vector<NumericControl*> typableFields() {
        std::vector<NumericControl*> fields;
        for (NumericControl* field : test::findWindows<NumericControl>(_frame->FindWindow(ID_NOTEBOOK))) {
            bringIntoView(field);
            if (field->IsShownOnScreen() && field->IsEnabled() && field->IsEditable())
                fields.push_back(field);
        }
        return fields;
    }
    /// The fields a run reads: every typable field once each box of the Miscellaneous page that
    /// governs fields is ticked, as a user ticks it; not the targets of the Initialization box, which
    /// serve its Apply alone.
    std::vector<NumericControl*> fieldsOfARun() {
        auto* misc = test::findWindows<MiscInput>(_frame).front();
        for (const int id : {MiscInput::ID_STATS, MiscInput::ID_SCOUR, MiscInput::ID_FRICTION,
                             MiscInput::ID_BANK_ERODIBILITY})
            choose(misc, id);
        auto* nexus = test::findWindows<NexusInput>(_frame).front();
        std::vector<NumericControl*> fields = typableFields();
        std::erase_if(fields, [nexus](NumericControl* field) { return nexus->IsDescendant(field); });
        return fields;
    }
    /// The Summary tab's paragraphs, once the user turned to it.
    std::string summary() {
        auto* book = dynamic_cast<wxBookCtrlBase*>(_frame->FindWindow(ID_NOTEBOOK));
        book->SetSelection(0);
        book->SetSelection(book->GetPageCount() - 1);
        test::pumpEvents();
        std::string text;
        for (const wxStaticText* label :
             test::findWindows<wxStaticText>(book->GetPage(book->GetPageCount() - 1)))
            text += label->GetLabel().utf8_string() + "\n";
        return text;
    }
    std::string journal() const {
        return test::TempDir::read(_frame->get_project()->getPath() + "/Ravol.jnl");
    }
    /// Launch Until 10 with `text` in `field`, typed at the keyboard or pasted: the launch stops at a
    /// box naming the field, the text and `why`, and nothing runs or reaches the journal.
    void launchIsRefused(NumericControl* field, const std::string& text, bool typed, const std::string& why) {
        const std::string name = FieldName::of(field);
        SCOPED_TRACE(name + " holding '" + text + "'");
        bringIntoView(field);
        const wxString shown = field->GetValue();
        if (typed) {
            ASSERT_EQ(test::typeInto(*field, text), text);
        } else {
            field->ChangeValue(wxString::FromUTF8(text));
        }
        const uint32_t iteration = test::simulator().getIteration();
        const std::string journaled = journal();
        const size_t before = _boxes.boxes().size();
        enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
        EXPECT_TRUE(test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS));
        EXPECT_EQ(test::simulator().getIteration(), iteration) << "nothing runs";
        EXPECT_EQ(journal(), journaled) << "nothing is journaled";
        ASSERT_EQ(_boxes.boxes().size(), before + 1) << "one box";
        const MessageBoxRequest& box = _boxes.boxes().back();
        EXPECT_EQ(box.title, "Error!");
        EXPECT_FALSE(box.question);
        const std::string named = "\nRefused " + name + ": " + (text.empty() ? "" : "'" + text + "' ") + why;
        EXPECT_NE(box.text.find(named), std::string::npos) << box.text;
        field->ChangeValue(shown);
    }
};

TEST_F(PageFieldsTyped, EveryFieldKeepsTheTextTypedAndReadsItWholeOrRefusesItByName) {
    test::showOnScreen(_frame);
    const std::vector<NumericControl*> fields = typableFields();
    // The Domain, Channel, Avulsion, Aggradation, Misc pages and the others: dozens of fields.
    ASSERT_GE(fields.size(), 30u);
    for (NumericControl* field : fields) {
        const std::string name = FieldName::of(field);
        ASSERT_FALSE(name.empty()) << "every field is named by what the user reads around it";
        bringIntoView(field);
        const wxString shown = field->GetValue();
        // A field of whole numbers judges a fraction as it judges any text.
        field->ChangeValue("0.5");
        const bool integer = !field->isValid();
        field->ChangeValue(shown);
        for (const Typed& typed : TYPED) {
            SCOPED_TRACE(name + " typed " + typed.text);
            _log.clear();
            ASSERT_EQ(test::typeInto(*field, typed.text), typed.text) << "no key typed is dropped";
            const bool read = typed.value != REFUSED && (!integer || typed.whole);
            // The pages follow the keys, collect the field as a launch does, then the field is read
            // itself: the text is refused once, naming the field, or read whole; no text on the way
            // ("1e" to "1e-3") and no other field is refused.
            _frame->collect_panels();
            // A page may show a value of its own in place of a text it refused, and says so (the
            // seed the kernel gives).
            if (field->GetValue().utf8_string() == typed.text)
                EXPECT_EQ(field->getDouble(), read ? typed.value : REFUSED);
            else
                EXPECT_FALSE(read) << "only a refused text is replaced";
            std::vector<std::string> refusals;
            for (const std::string& error : _log.errors()) {
                if (error.starts_with("Refused ")) refusals.push_back(error);
            }
            const std::string why = typed.value != REFUSED ? "' is not a whole number" : "' is not a number";
            EXPECT_EQ(refusals, read
                                    ? std::vector<std::string>{}
                                    : std::vector<std::string>{"Refused " + name + ": '" + typed.text + why});
            field->ChangeValue(shown);
            field->getDouble();
        }
    }
    _frame->load_panels();
}

/// The fields that take a negative number: coordinates, angles, elevations and offsets.
const std::vector<std::string> SIGNED_FIELDS = {
    "Initialization / Domain / Grid Location (m) Longitude",
    "Initialization / Domain / Grid Location (m) Latitude",
    "Initialization / Domain / Grid Rotation (Degrees Counter-Clockwise)",
    "Initialization / Domain / Grid Elevation (m)",
    "Topography / Graphical ZCut / Elevation Offset (m)",
    "Channel / Flow Direction (Degrees Clockwise)",
    "Aggradation / Equilibrium Profile / Elevation (m)",
};

/// Numbers beyond the range of a field's option, with the range the refusal gives.
const std::vector<std::tuple<std::string, std::string, std::string>> OUT_OF_RANGE = {
    {"Miscellaneous / Every", "1001", "[1, 1000]"},
    {"Miscellaneous / Block Avulsion to Prevent Depositing MP/HP in Sand Wells with Ratio", "1.5", "[0, 1]"},
    {"Miscellaneous / Migration Conditioning by Wells at Maximum Distance", "0", "[1, 10000]"},
    {"Miscellaneous / Migration Conditioning by Wells at Maximum Distance", "10001", "[1, 10000]"},
    {"Miscellaneous / Curvature Points Lag", "21", "[1, 20]"},
    {"Miscellaneous / Mean Local Slope Migration. Sinuosity Updating Period", "0", "[1, 1000]"},
    {"Miscellaneous / Bank Erodibility Coefficient", "1.01", "[0, 1]"},
    {"Miscellaneous / Scour Factor", "10.5", "[0, 10]"},
    {"Miscellaneous / Friction Coefficient", "0.11", "[0, 0.1]"},
};

/// The keyword of the parameter store each field of a run gives its value to, whose hard limits it
/// takes; none for a field whose value goes to no keyword or to one only through another value (a
/// grid size gives a node count through its lag), for one that takes a range of its page's narrower
/// than its keyword's (`OUT_OF_RANGE`), and for the seed, whose keyword takes any whole number.
const std::map<std::string, std::string> KEYWORD_OF_FIELD = {
    {"Initialization / Domain / Grid Lags (m) DX", kw::DOMAIN_DX},
    {"Initialization / Domain / Grid Lags (m) DY", kw::DOMAIN_DY},
    {"Initialization / Domain / Give Grid Size (m) Length", ""},
    {"Initialization / Domain / Give Grid Size (m) Width", ""},
    {"Initialization / Domain / Grid Location (m) Longitude", kw::DOMAIN_OX},
    {"Initialization / Domain / Grid Location (m) Latitude", kw::DOMAIN_OY},
    {"Initialization / Domain / Grid Rotation (Degrees Counter-Clockwise)", kw::DOMAIN_GRID_DIR},
    {"Initialization / Domain / Grid Elevation (m)", kw::DOMAIN_ZREF},
    {"Channel / Maximum Depth (m)", kw::CHNL_MAX_DEPTH},
    {"Channel / Width (m)", kw::CHNL_WIDTH},
    {"Channel / Wavelength (m)", kw::CHNL_WAVELENGTH},
    {"Channel / Dimension Factor", kw::CHNL_DIM_FAC},
    {"Channel / Domain Margin (Multiple of Channel Width)", kw::CHNL_MARGIN},
    {"Channel / Flow Direction (Degrees Clockwise)", kw::CHNL_FLW_DIR},
    {"Channel / Slope Along Flow Direction", kw::DOMAIN_SLOPE},
    {"Channel / Erodibility / Erodibility Coefficient", kw::EROD_COEF},
    {"Seed / Simulation / Seed", ""},
    {"Topography / Graphical ZCut / Elevation Offset (m)", ""},
    {"Avulsions / Avulsion / Probability for Transition from CSI to CSII", kw::AV_LOC_PROB1},
    {"Avulsions / Avulsion / Probability for Adding a New CS Channel", kw::AV_LOC_PROB2},
    {"Aggradation / Equilibrium Profile / Elevation (m)", kw::AG_EP_INIT_ELEV},
    {"Aggradation / Wetland Proportion (%)", kw::AG_OB_PEAT},
    {"Aggradation / Draping/Pelagic Intensity (m/10000 it)", kw::AG_OB_PEL_DRAP_INT},
    {"Aggradation / Thickness Exponential Decrease (m)", kw::AG_EXP_DEC_THICK},
    {"Aggradation / Levee width (Multiple of Channel Width)", kw::AG_LV_WIDTH},
    {"Grain Size / Sediment Load / Global Mean Concentration", kw::SED_LOAD_MEAN},
    {"Miscellaneous / Every", ""},
    {"Miscellaneous / Block Avulsion to Prevent Depositing MP/HP in Sand Wells with Ratio", ""},
    {"Miscellaneous / Migration Conditioning by Wells at Maximum Distance", ""},
    {"Miscellaneous / Curvature Points Lag", ""},
    {"Miscellaneous / Mean Local Slope Migration. Sinuosity Updating Period", ""},
    {"Miscellaneous / Scour Factor", ""},
    {"Miscellaneous / Friction Coefficient", ""},
    {"Miscellaneous / Bank Erodibility Coefficient", ""},
};

/// The numbers beyond the hard limits of the keyword of `field`, each with the refusal's words: above
/// the upper limit, and below the lower one where the field takes a number below 0 or the lower
/// limit is above 0; none for a field without a keyword.
std::vector<std::pair<std::string, std::string>> beyondHardLimits(NumericControl* field) {
    const std::string name = FieldName::of(field);
    const auto keyword = KEYWORD_OF_FIELD.find(name);
    if (keyword == KEYWORD_OF_FIELD.end()) {
        ADD_FAILURE() << "every field of a run is listed with its keyword or none: " << name;
        return {};
    }
    const std::optional<HardLimits> hard = ParameterTable::hardLimits(keyword->second);
    if (!hard) return {};
    const wxString shown = field->GetValue();
    field->ChangeValue("0.5");
    const bool integer = !field->isValid();
    field->ChangeValue(shown);
    const std::string why = "is out of " + InputLimits::interval(hard->minimum, hard->maximum);
    const double step = integer ? 1.0 : std::max(std::abs(hard->maximum), 1.0);
    std::vector<std::pair<std::string, std::string>> beyond = {
        {NumberText::roundTrip(hard->maximum + step), why}};
    const bool isSigned = std::find(SIGNED_FIELDS.begin(), SIGNED_FIELDS.end(), name) != SIGNED_FIELDS.end();
    if (hard->minimum > 0.0)
        beyond.emplace_back(NumberText::roundTrip(integer ? hard->minimum - 1.0 : hard->minimum / 10.0), why);
    if (hard->minimum < 0.0 && isSigned)
        beyond.emplace_back(NumberText::roundTrip(hard->minimum * 10.0), why);
    return beyond;
}

TEST_F(PageFieldsTyped,
       ATextAFieldInForceCannotReadOrANegativeItRefusesStopsTheLaunchNamingPageFieldAndText) {
    test::showOnScreen(_frame);
    const std::vector<NumericControl*> fields = fieldsOfARun();
    ASSERT_GE(fields.size(), 30u);
    for (size_t at = 0; at < fields.size(); ++at) {
        // Each text typed at the keyboard into some of the fields, pasted into the others.
        for (size_t k = 0; k < UNREADABLE.size(); ++k) {
            const std::string& text = UNREADABLE[k];
            launchIsRefused(fields[at], text, at % UNREADABLE.size() == k,
                            text.empty() ? "the field is empty" : "is not a number");
        }
        const std::string name = FieldName::of(fields[at]);
        if (std::find(SIGNED_FIELDS.begin(), SIGNED_FIELDS.end(), name) == SIGNED_FIELDS.end())
            launchIsRefused(fields[at], "-0", false, "is negative");
        for (const auto& [field, text, range] : OUT_OF_RANGE) {
            if (field == name) launchIsRefused(fields[at], text, false, "is out of " + range);
        }
        for (const auto& [text, why] : beyondHardLimits(fields[at]))
            launchIsRefused(fields[at], text, false, why);
    }
    // The same fields as they stand launch the run.
    runUntil(10);
    EXPECT_EQ(test::simulator().getIteration(), 10u);
}

/// A field in force once a box is ticked or a button chosen on its page, the keyword it gives its
/// value to and a number beyond that keyword's hard limits.
struct ChosenField {
    std::function<wxWindow*(wxWindow*)> page;
    int choice;
    int field;
    const char* keyword;
    const char* text;
};

template <class Page>
wxWindow* pageOf(wxWindow* frame) {
    return test::findWindows<Page>(frame).front();
}

const std::vector<ChosenField> CHOSEN_FIELDS = {
    {pageOf<DomainInput>, DomainInput::ID_NODE_MODE, DomainInput::ID_NX, kw::DOMAIN_NX, "100001"},
    {pageOf<DomainInput>, DomainInput::ID_NODE_MODE, DomainInput::ID_NY, kw::DOMAIN_NY, "1"},
    {pageOf<MassBalanceInput>, MassBalanceInput::ID_ACTIVATE, MassBalanceInput::ID_COEFFICIENT,
     kw::MASS_BAL_COEF, "1000.5"},
    {pageOf<GrainsizeInput>, GrainsizeInput::ID_OPTIMIZED, GrainsizeInput::ID_MIN_CLASS, kw::GR_PB_OPTIM_MIN,
     "16"},
    {pageOf<GrainsizeInput>, GrainsizeInput::ID_OPTIMIZED, GrainsizeInput::ID_ALPHA, kw::GR_PB_OPTIM_ALPHA,
     "1.5"},
};

TEST_F(PageFieldsTyped, ANumberBeyondTheHardLimitsOfAFieldsKeywordStopsTheLaunchNamingPageFieldAndRange) {
    test::showOnScreen(_frame);
    for (const ChosenField& row : CHOSEN_FIELDS) {
        wxWindow* page = row.page(_frame);
        choose(page, row.choice);
        const std::optional<HardLimits> hard = ParameterTable::hardLimits(row.keyword);
        ASSERT_TRUE(hard.has_value()) << row.keyword;
        launchIsRefused(dynamic_cast<NumericControl*>(page->FindWindow(row.field)), row.text, true,
                        "is out of " + InputLimits::interval(hard->minimum, hard->maximum));
    }
    // Two fields of two pages beyond their limits: one box names both.
    auto* width = dynamic_cast<NumericControl*>(
        test::findWindows<NetworkInput>(_frame).front()->FindWindow(NetworkInput::ID_WIDTH));
    auto* nx = dynamic_cast<NumericControl*>(pageOf<DomainInput>(_frame)->FindWindow(DomainInput::ID_NX));
    width->ChangeValue("1e9");
    nx->ChangeValue("100001");
    enterInDialogs(ID_LAUNCH_UNTIL, {"10"});
    EXPECT_TRUE(test::pumpUntil([&] { return _frame->is_stopped(); }, test::RUN_SECONDS));
    EXPECT_EQ(test::simulator().getIteration(), 0u);
    ASSERT_FALSE(_boxes.boxes().empty());
    const std::string text = _boxes.boxes().back().text;
    EXPECT_NE(text.find("\nRefused Channel / Width (m): '1e9' is out of [0, 100000]"), std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            "\nRefused Initialization / Domain / Give Number of Nodes NX: '100001' is out of [2, 100000]"),
        std::string::npos)
        << text;
    test::screenshotOfBox(_frame, text, "Error!", wxOK | wxICON_ERROR, "field_beyond_hard_limits_box");
}

/// A text as a user types or pastes it into a number field: digits, signs, points, commas, blanks,
/// exponents and a stray letter, a few of each.
std::string drawnText(std::mt19937_64& random) {
    static const std::string keys = "0123456789-+.,, e E1 0.5xa";
    std::uniform_int_distribution<size_t> length(1, 8);
    std::uniform_int_distribution<size_t> key(0, keys.size() - 1);
    std::string text;
    for (size_t n = length(random); n > 0; --n) text += keys[key(random)];
    return text;
}

TEST_F(PageFieldsTyped, AnyTextAFieldInForceCannotReadStopsTheLaunchNamingIt) {
    test::showOnScreen(_frame);
    const std::vector<NumericControl*> fields = fieldsOfARun();
    const test::PropertyCases cases("any unreadable text stops the launch", 60);
    std::mt19937_64 random(cases.seed);
    std::uniform_int_distribution<size_t> pick(0, fields.size() - 1);
    for (int done = 0; done < cases.count;) {
        const std::string text = drawnText(random);
        NumericControl* field = fields[pick(random)];
        double value = 0.0;
        // A text that reads as one number may be a value of the field: the run would start.
        if (NumberText::parseDoubleExact(text, value)) continue;
        launchIsRefused(field, text, false, "is not a number");
        ++done;
    }
    EXPECT_EQ(test::simulator().getIteration(), 0u);
}

TEST_F(PageFieldsTyped, TheSummaryShowsATextAFieldCannotReadAsTypedNeverAsAnUnsetNumber) {
    test::showOnScreen(_frame);
    const std::vector<NumericControl*> fields = fieldsOfARun();
    for (size_t at = 0; at < fields.size(); ++at) {
        NumericControl* field = fields[at];
        const std::string name = FieldName::of(field);
        const wxString shown = field->GetValue();
        const std::string before = summary();
        for (size_t k = 0; k < UNREADABLE.size(); ++k) {
            const std::string& text = UNREADABLE[k];
            SCOPED_TRACE(name + " holding '" + text + "'");
            bringIntoView(field);
            if (at % UNREADABLE.size() == k) {
                ASSERT_EQ(test::typeInto(*field, text), text);
            } else {
                field->ChangeValue(wxString::FromUTF8(text));
            }
            const std::string after = summary();
            EXPECT_EQ(after.find("e+30"), std::string::npos) << after;
            EXPECT_EQ(after.find("2147483647"), std::string::npos) << after;
            const std::string said = text.empty() ? "not set" : "'" + text + "' (cannot be read)";
            if (after != before) {
                EXPECT_NE(after.find(said), std::string::npos) << after;
            }
        }
        field->ChangeValue(shown);
    }
    // The Channel page as a user left it: a thousands blank and two points.
    auto* network = test::findWindows<NetworkInput>(_frame).front();
    dynamic_cast<NumericControl*>(network->FindWindow(NetworkInput::ID_WAVELENGTH))->ChangeValue("1 000");
    dynamic_cast<NumericControl*>(wxWindow::FindWindowByName("maxDepth", network))->ChangeValue("1.5.2");
    const std::string shown = summary();
    EXPECT_NE(shown.find("Wavelength = '1 000' (cannot be read)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Max Depth = '1.5.2' (cannot be read)"), std::string::npos) << shown;
    test::showOnScreen(_frame);
    test::saveScreenshot(_frame, "summary_unreadable_fields");
}

}  // namespace
}  // namespace ravol
