// Every "Edit..." dialog of every parameter page and each of its fields, at the hard limits of the
// keyword the field's value is applied and journaled as: a number just inside is taken, and after
// File > Save Project and File > Open Project the page holds it again; a number just beyond keeps the
// dialog open behind one box that names the field, the text and the range, and the page keeps what
// it held.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/generic/msgdlgg.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/panels/DistributionGeneratorInput.h"
#include "gui/panels/TimeProcessInput.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/RunningFrame.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "support/TempDir.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/NotebookPages.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

/// The largest whole number a field holds: 2147483647 stands for a value not given.
constexpr double LARGEST_WHOLE = 2147483646.0;

/// One field of an Edit... dialog: the control of the page that opens it, the choice's entry that
/// opens the dialog, the field (top to bottom) and the keyword its value goes to.
struct LimitField {
    std::string control;
    int kind;
    size_t at;
    const char* keyword;
    /// The field takes no number below 0, or only whole numbers.
    bool positive;
    bool whole;
    /// The keyword of the dialog's other field where the two are bounds of one range.
    const char* otherBound = nullptr;
};

struct ProcessControl {
    const char* control;
    const char* period;
    const char* poisson;
};

/// Constant, uniform minimum and maximum, normal and lognormal mean and deviation.
struct DistributionControl {
    const char* control;
    std::array<const char*, 7> keywords;
    bool positive;
    bool whole;
};

const ProcessControl PROCESSES[] = {
    {"Regional Avulsion", kw::AV_REG_PERIOD, kw::AV_REG_POISSON},
    {"Local Avulsion", kw::AV_LOC_PERIOD, kw::AV_LOC_POISSON},
    {"Occurrence", kw::AG_OB_PERIOD, kw::AG_OB_POISSON},
    {"Changes", kw::AG_EP_PERIOD, kw::AG_EP_POISSON},
};

const DistributionControl DISTRIBUTIONS[] = {
    {"Channel Variable Scale (%)",
     {kw::CHNL_SCALE_CONST, kw::CHNL_SCALE_MIN, kw::CHNL_SCALE_MAX, kw::CHNL_SCALE_NORM_MEAN,
      kw::CHNL_SCALE_NORM_STDEV, kw::CHNL_SCALE_LOGNORM_MEAN, kw::CHNL_SCALE_LOGNORM_STDEV},
     true,
     true},
    {"Thickness (m)",
     {kw::AG_OB_CONST, kw::AG_OB_MIN, kw::AG_OB_MAX, kw::AG_OB_NORM_MEAN, kw::AG_OB_NORM_STDEV,
      kw::AG_OB_LOGNORM_MEAN, kw::AG_OB_LOGNORM_STDEV},
     true,
     false},
    {"Variation (m)",
     {kw::AG_EP_CONST, kw::AG_EP_MIN, kw::AG_EP_MAX, kw::AG_EP_NORM_MEAN, kw::AG_EP_NORM_STDEV,
      kw::AG_EP_LOGNORM_MEAN, kw::AG_EP_LOGNORM_STDEV},
     false,
     false},
};

/// Every field of every Edit... dialog. The period is a whole number, the Poisson parameter a real;
/// the normal and lognormal fields are reals of positive numbers whatever the control.
std::vector<LimitField> limitFields() {
    std::vector<LimitField> fields;
    for (const ProcessControl& process : PROCESSES) {
        fields.push_back({process.control, 1, 0, process.period, true, true});
        fields.push_back({process.control, 2, 0, process.poisson, true, false});
    }
    for (const DistributionControl& d : DISTRIBUTIONS) {
        const auto& k = d.keywords;
        fields.push_back({d.control, 0, 0, k[0], d.positive, d.whole});
        fields.push_back({d.control, 1, 0, k[1], d.positive, d.whole, k[2]});
        fields.push_back({d.control, 1, 1, k[2], d.positive, d.whole, k[1]});
        for (int kind = 2; kind <= 3; ++kind) {
            for (size_t at = 0; at < 2; ++at)
                fields.push_back({d.control, kind, at, k[2 * kind - 1 + at], true, false});
        }
    }
    return fields;
}

/// The numbers the field takes at its ends: the hard limits of its keyword, none below 0 in a field
/// of positive numbers, and no whole number beyond the largest a field holds.
std::array<double, 2> takenRange(const LimitField& field) {
    const std::optional<HardLimits> hard = ParameterTable::hardLimits(field.keyword);
    EXPECT_TRUE(hard.has_value()) << field.keyword;
    double low = hard ? hard->minimum : 0.0;
    double high = hard ? hard->maximum : 0.0;
    if (field.positive) low = std::max(low, 0.0);
    const ParameterType type = ParameterTable::find(field.keyword)->type;
    if (field.whole || type == ParameterType::Integer) high = std::min(high, LARGEST_WHOLE);
    return {low, high};
}

/// The text of the uniform dialog's other bound: the far end of its own range, so that the bounds
/// never come the wrong way round; none for the other dialogs.
std::string otherBoundText(const LimitField& field) {
    if (field.otherBound == nullptr) return {};
    LimitField other = field;
    other.keyword = field.otherBound;
    return NumberText::exact(takenRange(other)[field.at == 0 ? 1 : 0]);
}

/// The number next to `limit` on the far side, `away` from the range: the next whole number, or the
/// next real (a normal one, as a user types it).
double beyond(double limit, double away, bool whole) {
    if (whole) return limit + away;
    const double next = std::nextafter(limit, away * HUGE_VAL);
    return std::abs(next) < DBL_MIN ? away * DBL_MIN : next;
}

/// What the field's value becomes once the dialog takes it: the lognormal dialog makes a mean at
/// most 0 into 1.
double takenAs(const LimitField& field, double value) {
    return field.kind == 3 && field.at == 0 && value <= 0.0 ? 1.0 : value;
}

/// The screenshot of a field's refusal: "edit_dialog_limit_poisson_process_definition_parameter".
std::string shotName(const std::string& field) {
    std::string name = "edit_dialog_limit_";
    for (const char c : field) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else if (name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

/// The value of a field as the control holds it, and the control's kind.
double heldValue(wxWindow* input, const LimitField& field, int& kind) {
    if (const auto* process = dynamic_cast<const TimeProcessInput*>(input)) {
        TimeProcessParams p;
        process->getParams(p);
        kind = p.kind;
        return field.kind == 1 ? p.period : p.meanPeriod;
    }
    DistributionParams p;
    dynamic_cast<const DistributionGeneratorInput*>(input)->getParams(p);
    kind = p.kind;
    const std::array<std::array<double, 2>, 4> values = {
        {{p.constant, p.constant}, {p.min, p.max}, {p.mean, p.stdev}, {p.logMean, p.logStdev}}};
    return values.at(static_cast<size_t>(field.kind))[field.at];
}

class EditDialogLimits : public test::RunningFrame {
protected:
    void SetUp() override {
        test::RunningFrame::SetUp();
        test::showOnScreen(_frame);
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_dir.path().string())}});
        enterInDialogs(ID_SAVE_PROJECT_AS, {"Limits"});
        _path = _frame->get_project()->getPath();
        ASSERT_FALSE(_frame->get_project()->isTemporary());
    }

    /// The page's control that opens the field's dialog.
    wxWindow* control(const LimitField& field) const {
        std::vector<wxWindow*> controls;
        for (wxWindow* input : test::findWindows<TimeProcessInput>(_frame)) controls.push_back(input);
        for (wxWindow* input : test::findWindows<DistributionGeneratorInput>(_frame))
            controls.push_back(input);
        for (wxWindow* input : controls) {
            if (FieldName::of(input).ends_with(field.control)) return input;
        }
        ADD_FAILURE() << "no control " << field.control;
        return nullptr;
    }
    /// Opens the dialog of `kind` as the user does: the kind picked, or "Edit..." when it is picked.
    static void openDialogOf(wxWindow* input, int kind) {
        wxChoice* choice = test::findWindows<wxChoice>(input).front();
        if (choice->GetSelection() == kind) {
            test::press(test::findWindows<wxButton>(input).front());
        } else {
            test::pick(choice, kind);
        }
    }
    /// Opens the field's dialog, puts `text` in the field, typed or pasted, and `companion` in the
    /// dialog's other field when given, and presses Enter. Answers how the dialog ended and the
    /// field's name.
    static int enterLimit(wxWindow* input, const LimitField& field, const std::string& text,
                          const std::string& companion, bool typed, std::string& name) {
        return test::whileOpenedModal([&] { openDialogOf(input, field.kind); },
                                      [&](wxDialog& dialog) {
                                          const std::vector<NumericControl*> fields =
                                              test::findWindows<NumericControl>(&dialog);
                                          NumericControl* typedInto = fields.at(field.at);
                                          name = FieldName::of(typedInto);
                                          if (!companion.empty())
                                              fields.at(1 - field.at)->ChangeValue(companion);
                                          typedInto->ChangeValue(typed ? "" : wxString::FromUTF8(text));
                                          typedInto->SetFocus();
                                          wxUIActionSimulator typist;
                                          if (typed) typist.Text(text.c_str());
                                          typist.Char(WXK_RETURN);
                                      });
    }
    /// File > Save Project, then File > Open Project on it.
    void saveAndOpen() {
        menu(ID_SAVE_PROJECT);
        const test::FileDialogAnswers folder({{wxString::FromUTF8(_path)}});
        menu(ID_OPEN_PROJECT);
    }
    /// Shows the refusal box with the dialog opened with `text`, as the user sees them, and saves what
    /// the screen shows of the two, for the eye.
    void screenshotWithDialog(wxWindow* input, const LimitField& field, const std::string& text,
                              const std::string& refusal, const std::string& shot) {
        test::whileOpenedModal(
            [&] { openDialogOf(input, field.kind); },
            [&](wxDialog& dialog) {
                test::findWindows<NumericControl>(&dialog).at(field.at)->ChangeValue(
                    wxString::FromUTF8(text));
                wxGenericMessageDialog box(&dialog, wxString::FromUTF8(refusal), "Error!",
                                           wxOK | wxICON_ERROR);
                test::whileModal(box, [&] {
                    // Below the dialog rather than over it: without a window manager the dialog may
                    // stay on top. The two are saved one above the other, each whole.
                    box.Move(_frame->GetScreenPosition().x, dialog.GetScreenRect().GetBottom() + 1);
                    test::pumpEvents();
                    test::syncWithServer();
                    const wxImage top = test::screenshot(&dialog);
                    const wxImage bottom = test::screenshot(&box);
                    wxImage both(std::max(top.GetWidth(), bottom.GetWidth()),
                                 top.GetHeight() + bottom.GetHeight());
                    both.SetRGB(wxRect(wxPoint(0, 0), both.GetSize()), 255, 255, 255);
                    both.Paste(top, 0, 0);
                    both.Paste(bottom, 0, top.GetHeight());
                    both.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + shot + ".png", wxBITMAP_TYPE_PNG);
                    box.EndModal(wxID_OK);
                });
                dialog.EndModal(wxID_CANCEL);
            });
    }

    test::TempDir _dir;
    std::string _path;
};

TEST_F(EditDialogLimits, ANumberJustInsideItsKeywordsHardLimitsIsTakenAndOpensAgainJustBeyondIsRefused) {
    const std::vector<LimitField> fields = limitFields();
    ASSERT_EQ(fields.size(), 29u) << "four time processes, three distributions";
    std::set<std::string> shot;
    size_t turn = 0;
    for (const LimitField& field : fields) {
        wxWindow* input = control(field);
        ASSERT_NE(input, nullptr);
        test::showPageOf(input);
        const std::string owner = FieldName::of(input);
        const auto [low, high] = takenRange(field);
        for (const double limit : {low, high}) {
            const double away = limit == low ? -1.0 : 1.0;
            // Just beyond: the dialog stays open behind one box; the control keeps what it held.
            const std::string outside = NumberText::exact(beyond(limit, away, field.whole));
            int kindBefore = 0;
            const double before = heldValue(input, field, kindBefore);
            const size_t boxes = _boxes.boxes().size();
            std::string name;
            const int refused = enterLimit(input, field, outside, "", turn++ % 2 == 0, name);
            SCOPED_TRACE(owner + " / " + name + " (" + field.keyword + ") '" + outside + "'");
            EXPECT_EQ(refused, test::STILL_OPEN) << "the dialog stays open";
            ASSERT_EQ(_boxes.boxes().size(), boxes + 1) << "one box";
            const MessageBoxRequest& box = _boxes.boxes().back();
            EXPECT_EQ(box.title, "Error!");
            EXPECT_TRUE(box.text.starts_with("Error: Cannot take the values of " + owner + ":")) << box.text;
            const std::string why = "'" + outside + "' is out of " + InputLimits::interval(low, high);
            EXPECT_NE(box.text.find("\nRefused " + name + ": " + why), std::string::npos) << box.text;
            int kind = 0;
            EXPECT_EQ(heldValue(input, field, kind), before);
            EXPECT_EQ(kind, kindBefore);
            // Each dialog's refusal as the user sees it, once.
            if (shot.insert(name).second)
                screenshotWithDialog(input, field, outside, box.text, shotName(name));

            // Just inside: taken, saved and back after the project is opened again.
            const std::string inside = NumberText::exact(limit);
            const size_t errors = _boxes.boxes().size();
            const int taken = enterLimit(input, field, inside, otherBoundText(field), turn++ % 2 == 0, name);
            EXPECT_EQ(taken, wxID_OK) << inside;
            EXPECT_EQ(heldValue(input, field, kind), takenAs(field, limit));
            saveAndOpen();
            for (size_t k = errors; k < _boxes.boxes().size(); ++k)
                EXPECT_NE(_boxes.boxes()[k].title, "Error!") << _boxes.boxes()[k].text;
            EXPECT_EQ(_frame->get_project()->getPath(), _path) << "the project opened";
            EXPECT_EQ(heldValue(input, field, kind), takenAs(field, limit)) << "after Open";
            EXPECT_EQ(kind, field.kind);
        }
    }
}

TEST_F(EditDialogLimits, NumbersAProjectCouldNotOpenWithAreRefusedSoTheProjectSavedOpensAgain) {
    // Each was taken and saved, and the project then refused to open: the fixture's File > Save
    // Project opens what it saved again.
    const struct {
        LimitField field;
        const char* text;
    } typed[] = {
        {{"Regional Avulsion", 2, 0, kw::AV_REG_POISSON, true, false}, "0"},
        {{"Channel Variable Scale (%)", 0, 0, kw::CHNL_SCALE_CONST, true, true}, "1e9"},
        {{"Local Avulsion", 1, 0, kw::AV_LOC_PERIOD, true, true}, "0"},
        {{"Thickness (m)", 2, 0, kw::AG_OB_NORM_MEAN, true, false}, "1e9"},
    };
    for (const auto& [field, text] : typed) {
        wxWindow* input = control(field);
        ASSERT_NE(input, nullptr);
        test::showPageOf(input);
        std::string name;
        EXPECT_EQ(enterLimit(input, field, text, "", true, name), test::STILL_OPEN)
            << field.control << " takes " << text;
    }
    menu(ID_SAVE_PROJECT);
}

}  // namespace
}  // namespace ravol
