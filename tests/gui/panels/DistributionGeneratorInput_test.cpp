// The distribution input: what it shows, which dialog each kind opens with which fields, and
// what the page reads back.
#include "gui/panels/DistributionGeneratorInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "support/RecordingBoxes.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

/// Every kind's values differ, so that a value read from the wrong field shows.
DistributionParams params(int kind) {
    // The numbers are exact in binary (0.125 is 1/8, 2.25 is 9/4), so the tests can compare them
    // with == after a trip through the input.
    DistributionParams p;
    p.kind = kind;
    p.constant = 4.5;
    p.min = -1.5;
    p.max = 2.25;
    p.mean = 10;
    p.stdev = 0.5;
    p.logMean = 3;
    p.logStdev = 0.125;
    return p;
}

using Fields = std::tuple<int32_t, double, double, double, double, double, double, double>;

/// The record as one comparable, printable value.
Fields fields(const DistributionParams& p) {
    // Takes in the members of the other kinds too, so a page that loses the normal values while
    // showing a uniform distribution is caught.
    return {p.kind, p.constant, p.min, p.max, p.mean, p.stdev, p.logMean, p.logStdev};
}

// The message box recorder lives as long as the fixture and collects across the cases of a test,
// so a test that looks at one case must count from where that case began.
class DistributionGeneratorInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "distribution");
        _input = new DistributionGeneratorInput(_frame);
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
    }
    // The input is expected to hold its kind choice and its edit button as the first of their
    // type; front() needs at least one match.
    wxChoice* choice() const { return test::findWindows<wxChoice>(_input).front(); }
    wxButton* edit() const { return test::findWindows<wxButton>(_input).front(); }
    Fields read() const {
        DistributionParams p;
        // No test uses this kind, so a getParams that fails to write the kind shows up instead of
        // passing with the default.
        p.kind = -1;
        _input->getParams(p);
        return fields(p);
    }
    // The selection is an empty string when no entry is selected, which is how a kind without an
    // entry appears.
    std::string entry() const { return choice()->GetStringSelection().utf8_string(); }

    wxFrame* _frame = nullptr;
    DistributionGeneratorInput* _input = nullptr;
    test::RecordingBoxes _boxes;
};

TEST_F(DistributionGeneratorInputTest, AFreshInputShowsAConstantZeroWithEditEnabled) {
    // The ids are pinned as well as the look, since events from the two controls carry them.
    EXPECT_EQ(choice()->GetId(), 0);
    EXPECT_EQ(edit()->GetId(), 1);
    EXPECT_TRUE(edit()->IsEnabled());
    EXPECT_EQ(entry(), "Constant ( 0 )");
    EXPECT_EQ(read(), fields(DistributionParams()));
    EXPECT_EQ(_input->summaryText(), "constant (0m)");
}

TEST_F(DistributionGeneratorInputTest, EachKindRoundTripsThroughSetAndGet) {
    struct Case {
        int kind;
        const char* entry;
        const char* summary;
    };
    // Kind 4 has no entry in the choice: nothing is selected and the summary is empty, but the
    // record must still come back with kind 4 and its values intact.
    const std::vector<Case> cases = {
        {0, "Constant ( 4.5 )", "constant (4.5m)"},
        {1, "Uniform ( -1.5 , 2.25 )", "uniform (-1.5m , 2.25m)"},
        {2, "Normal ( 10 , 0.5 )", "normal (10m , 0.5m)"},
        {3, "Lognormal ( 3 , 0.125 )", "lognormal (3m , 0.125m)"},
        {4, "", ""},
    };
    for (const Case& c : cases) {
        _input->setParams(params(c.kind));
        EXPECT_EQ(entry(), c.entry) << c.kind;
        // Compares the whole record, not just the values of the kind on show, so the input has to
        // hold on to the parameters of the other three.
        EXPECT_EQ(read(), fields(params(c.kind))) << c.kind;
        EXPECT_EQ(_input->summaryText(), c.summary) << c.kind;
    }
}

TEST_F(DistributionGeneratorInputTest, PickingAKindOpensItsDialogAndTakesTheKindOnlyAfterOk) {
    // Typed texts go to the dialog's fields in order, and a null leaves a field as it was shown.
    // The shown list is what the fields hold before typing, and warnings are the message boxes
    // raised by this case alone.
    struct Case {
        const char* what;
        int entry;
        std::vector<const char*> typed;
        int button;
        const char* title;
        std::vector<std::string> shown;
        const char* entryAfter;
        std::vector<std::string> warnings;
    };
    const std::string SWAPPED =
        "Uniform Distribution: Minimum > Maximum\nMinimum and Maximum are interchanged";
    // Answers are corrected before they are stored: 5 and 2 become "Uniform ( 2 , 5 )" with a
    // warning, and a lognormal mean of 0 becomes 1 with a warning. An emptied deviation is stored
    // as 1e+30 without one.
    const std::vector<Case> cases = {
        {"constant", 0, {"-7"}, wxID_OK, "Number Input Dialog", {"4.5"}, "Constant ( -7 )", {}},
        {"uniform swapped",
         1,
         {"5", "2"},
         wxID_OK,
         "Uniform Distribution Definition",
         {"-1.5", "2.25"},
         "Uniform ( 2 , 5 )",
         {SWAPPED}},
        {"normal",
         2,
         {"1", "0.25"},
         wxID_OK,
         "Normal Distribution Definition",
         {"10", "0.5"},
         "Normal ( 1 , 0.25 )",
         {}},
        {"normal deviation emptied",
         2,
         {nullptr, ""},
         wxID_OK,
         "Normal Distribution Definition",
         {"10", "0.5"},
         "Normal ( 10 , 1e+30 )",
         {}},
        {"lognormal",
         3,
         {"0", nullptr},
         wxID_OK,
         "Lognormal Distribution Definition",
         {"3", "0.125"},
         "Lognormal ( 1 , 0.125 )",
         {"Lognormal Distribution: Mean <= 0\nMean has been set to 1."}},
        {"uniform cancelled",
         1,
         {"5", "2"},
         wxID_CANCEL,
         "Uniform Distribution Definition",
         {"-1.5", "2.25"},
         "Lognormal ( 3 , 0.125 )",
         {}},
    };
    for (const Case& c : cases) {
        // Starts from a kind other than the one picked: normal for the lognormal case, lognormal
        // for the rest. The entry therefore has to change on OK, and after the cancelled uniform
        // dialog it must be back at "Lognormal ( 3 , 0.125 )".
        _input->setParams(params(c.entry == 3 ? 2 : 3));
        // Marks where this case's boxes begin, because the recorder still holds those of the
        // earlier cases.
        const size_t boxesBefore = _boxes.boxes().size();
        // Must exist before the pick: the dialog is modal and opens inside that call, which cannot
        // return until something answers it.
        const test::DialogAnswer answer(c.typed, c.button);
        test::pick(choice(), c.entry);
        // Stops here if no dialog or more than one opened, since the next lines index the first.
        ASSERT_EQ(answer.seen().size(), 1u) << c.what;
        EXPECT_EQ(answer.seen()[0].title, c.title) << c.what;
        EXPECT_EQ(answer.seen()[0].shown, c.shown) << c.what;
        EXPECT_EQ(entry(), c.entryAfter) << c.what;
        std::vector<std::string> warnings;
        for (size_t i = boxesBefore; i < _boxes.boxes().size(); ++i)
            warnings.push_back(_boxes.boxes()[i].text);
        EXPECT_EQ(warnings, c.warnings) << c.what;
    }
}

TEST_F(DistributionGeneratorInputTest, EditKeepsTheKindAndStoresTheValuesOnlyAfterOk) {
    _input->setParams(params(1));
    {
        // Each answer has its own block, so the cancelling one is gone before the confirming one
        // is set up.
        const test::DialogAnswer cancelled({"7", "8"}, wxID_CANCEL);
        test::press(edit());
    }
    // Cancel must leave the whole record as it was, although 7 and 8 were typed.
    EXPECT_EQ(read(), fields(params(1)));
    {
        const test::DialogAnswer confirmed({"7", "8"}, wxID_OK);
        test::press(edit());
        ASSERT_EQ(confirmed.seen().size(), 1u);
    }
    // Only the two edited values may differ from the starting record. The kind and the parameters
    // of the other kinds stay the same, and as 7 is below 8 nothing is swapped.
    DistributionParams expected = params(1);
    expected.min = 7;
    expected.max = 8;
    EXPECT_EQ(read(), fields(expected));
    EXPECT_EQ(entry(), "Uniform ( 7 , 8 )");
}

TEST_F(DistributionGeneratorInputTest, TheFlagsReachTheConstantAndUniformFieldsOnly) {
    // The typable text is what test::takes must return for each field of the dialog: empty for
    // constant and uniform, where the flags apply, and "." for normal and lognormal, which go on
    // taking a decimal point.
    struct Case {
        int kind;
        std::vector<std::string> shown;
        std::string typable;
    };
    // With whole numbers asked for, the uniform limits lose their fraction towards zero: -1.5
    // shows as -1 and 2.25 as 2. The normal deviation keeps its 0.5.
    const std::vector<Case> cases = {
        {0, {"4"}, ""},
        {1, {"-1", "2"}, ""},
        {2, {"10", "0.5"}, "."},
        {3, {"3", "0.125"}, "."},
    };
    // Both flags are set once, before the first dialog, and must survive the setParams calls in
    // the loop.
    _input->setReal(false);
    _input->setPositive(true);
    for (const Case& c : cases) {
        DistributionParams start = params(c.kind);
        // A whole number, so the constant row is about what can be typed; dropping a fraction is
        // covered by the uniform row.
        start.constant = 4;
        _input->setParams(start);
        std::vector<std::string> shown;
        std::vector<std::string> passed;
        // Inspects the fields while the modal dialog is open, then cancels it, so whatever takes()
        // does to a field is not stored.
        const test::DialogFiller look(
            [&](wxDialog* dialog) {
                for (NumericControl* field : test::findWindows<NumericControl>(dialog)) {
                    shown.push_back(field->GetValue().utf8_string());
                    passed.push_back(test::takes(*field));
                }
            },
            wxID_CANCEL);
        test::press(edit());
        EXPECT_EQ(shown, c.shown) << c.kind;
        // Builds one expected text per field: a normal dialog with two fields must give {".",
        // "."}.
        EXPECT_EQ(passed, std::vector<std::string>(c.shown.size(), c.typable)) << c.kind;
    }
}

TEST_F(DistributionGeneratorInputTest, Screenshot) {
    _input->setParams(params(1));
    // The frame shrinks to the input's best size, so the picture holds the whole input and little
    // else.
    _frame->SetClientSize(_input->GetBestSize());
    test::showOnScreen(_frame);
    const wxImage image = test::saveScreenshot(_frame, "distribution_generator_input");
    // A blank window or a plain two-colour one would not pass, so something of the controls must
    // have been drawn.
    EXPECT_GT(test::countColours(image), 2u);
}

}  // namespace
}  // namespace ravol
