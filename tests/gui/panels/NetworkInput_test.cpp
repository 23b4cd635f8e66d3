/*
 * Drives the channel page through its controls and checks what it shows, returns and summarises.
 * Each test starts from one known record loaded into a page on its own frame, changes it by
 * typing, toggling or loading another record, and then reads the fields, the collected parameters
 * or the summary text. Setting a control from code raises no event, so the helpers set the value
 * first and then send the matching event by hand, which lets the page react as it would to a user.
 * The summary test also changes the verbosity of the shared kernel tracer and has to put it back.
 */
#include "gui/panels/NetworkInput.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/Tracer.h"
#include "support/RecordingBoxes.h"
#include "support/gui/FileDialogAnswers.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// A page on its own frame, loaded with a record of small round numbers.
class NetworkInputTest : public testing::Test {
protected:
    void SetUp() override {
        _frame = new wxFrame(nullptr, wxID_ANY, "channel");
        _page = new NetworkInput(_frame);
        // The record must be loaded before the label is looked up: it names no centerline file, so
        // the page shows the text "None" that the search below relies on.
        _page->setParams(record());
        const std::vector<wxCheckBox*> boxes = test::findWindows<wxCheckBox>(_page);
        // The two boxes are told apart by their order on the page, import first and toss second.
        // Using at() makes a missing box throw instead of handing out a bad pointer.
        _import = boxes.at(0);
        _toss = boxes.at(1);
        _file = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel("File...", _page));
        _fileLabel = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByLabel("None", _page));
    }
    void TearDown() override {
        _frame->Destroy();
        test::pumpEvents();
    }

    // The centerline fields are not set, so they keep the defaults of NetworkParams; tests that
    // need a file or a toss point fill them in on their copy.
    static NetworkParams record() {
        NetworkParams params;
        params.width = 11;
        params.maxDepth = 1;
        params.wavelength = 222;
        params.margin = 7;
        params.flowDirection = -45;
        params.slope = 0.0025;
        params.dimensionFactor = 1.5;
        params.scale.kind = 1;
        params.scale.min = 5;
        params.scale.max = 20;
        return params;
    }
    NumericControl* field(const char* name) const {
        return dynamic_cast<NumericControl*>(wxWindow::FindWindowByName(name, _page));
    }
    NumericControl* autoField(int id) const { return dynamic_cast<NumericControl*>(_page->FindWindow(id)); }
    std::string shown(NumericControl* field) const { return field->GetValue().utf8_string(); }
    /// Types a text as the user does: the field raises its text event.
    static void type(NumericControl* field, const char* text) {
        // ChangeValue is silent, so the event sent below is what makes the page recompute the
        // values that depend on this field.
        field->ChangeValue(text);
        wxCommandEvent event(wxEVT_TEXT, field->GetId());
        event.SetEventObject(field);
        field->ProcessWindowEvent(event);
    }
    /// Presses (or releases) the Auto toggle of the width (0) or the wavelength (1).
    void pressAuto(size_t which, bool down) {
        // The toggles carry no name here and are picked by position, so adding another toggle
        // before them on the page would shift these indices.
        wxToggleButton* toggle = test::findWindows<wxToggleButton>(_page).at(which);
        toggle->SetValue(down);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        event.SetInt(down);
        toggle->ProcessWindowEvent(event);
    }
    static void tick(wxCheckBox* box, bool ticked) {
        box->SetValue(ticked);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(ticked);
        box->ProcessWindowEvent(event);
    }
    std::string summary() const {
        // Each call makes a new label owned by the frame, so no text is left over from an earlier
        // summary and the label goes away with the frame.
        auto* label = new wxStaticText(_frame, wxID_ANY, "");
        _page->summary(label);
        return label->GetLabel().utf8_string();
    }

    wxFrame* _frame = nullptr;
    NetworkInput* _page = nullptr;
    wxCheckBox* _import = nullptr;
    wxCheckBox* _toss = nullptr;
    wxButton* _file = nullptr;
    wxStaticText* _fileLabel = nullptr;
};

TEST_F(NetworkInputTest, TheWidthFollowsTheMaximumDepthAndTheWavelengthTheWidthWhileTheirAutoIsDown) {
    // Typing a depth of 3 gives an automatic width of 30, and that width gives an automatic
    // wavelength of 375. With the wavelength's toggle up it keeps the loaded 222, and with both up
    // the width keeps its 11 as well.
    const struct {
        bool widthAuto;
        bool wavelengthAuto;
        const char* width;
        const char* wavelength;
    } cases[] = {
        {true, true, "30", "375"},
        {true, false, "30", "222"},
        {false, false, "11", "222"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.widthAuto) + std::to_string(c.wavelengthAuto));
        // Reloading the record undoes the computed values of the case before, and both toggles are
        // then set explicitly, so no case depends on the state the last one left.
        _page->setParams(record());
        pressAuto(0, c.widthAuto);
        pressAuto(1, c.wavelengthAuto);
        // The depth is typed after the toggles are set, so the text event finds them in their
        // final state.
        type(field("maxDepth"), "3");
        EXPECT_EQ(shown(autoField(NetworkInput::ID_WIDTH)), c.width);
        EXPECT_EQ(shown(autoField(NetworkInput::ID_WAVELENGTH)), c.wavelength);
        EXPECT_EQ(_page->wavelength(), std::stod(c.wavelength));
        // An automatic width cannot be typed over: its field is disabled while the toggle is down.
        EXPECT_EQ(autoField(NetworkInput::ID_WIDTH)->IsEnabled(), !c.widthAuto);
    }
    // Ids without an automatic value yield 0. The braces turn wxID_ANY, an enumerator, into an
    // int, because all items of the list must have the same type.
    for (const int id : {0, 1, 2, 5, int{wxID_ANY}}) EXPECT_EQ(_page->autoValue(id), 0.0) << id;
}

TEST_F(NetworkInputTest, TheWavelengthIsAWholeNumberTruncatedTowardZero) {
    // The 999.99 case tells truncation from rounding, which would give 1000. The fraction is gone
    // from the field, the record read back and wavelength() alike.
    const struct {
        double loaded;
        const char* shown;
        double read;
    } cases[] = {{412.5, "412", 412}, {375, "375", 375}, {999.99, "999", 999}};
    for (const auto& c : cases) {
        NetworkParams params = record();
        params.wavelength = c.loaded;
        _page->setParams(params);
        EXPECT_EQ(shown(autoField(NetworkInput::ID_WAVELENGTH)), c.shown) << c.loaded;
        NetworkParams read;
        _page->getParams(read);
        EXPECT_EQ(read.wavelength, c.read) << c.loaded;
        EXPECT_EQ(_page->wavelength(), c.read) << c.loaded;
    }
}

TEST_F(NetworkInputTest, TheTwoCenterlineBoxesExcludeEachOther) {
    ASSERT_NE(_file, nullptr);
    ASSERT_NE(_fileLabel, nullptr);
    // The file name is used by the step that loads a record, to check that a later tick of the
    // toss box drops it.
    NetworkParams withFile = record();
    withFile.useCenterlineFile = true;
    withFile.centerlineFile = "river.txt";
    // The steps run on one page and build on each other, so their order matters. Ticking toss
    // after the file is loaded clears import and resets the label, and ticking import again does
    // not bring "river.txt" back.
    const struct {
        const char* step;
        std::function<void()> act;
        bool import, toss;
        const char* label;
    } steps[] = {
        {"start", [] {}, false, false, "None"},
        {"tick import", [this] { tick(_import, true); }, true, false, "None"},
        {"load a file", [&] { _page->setParams(withFile); }, true, false, "river.txt"},
        {"tick toss", [this] { tick(_toss, true); }, false, true, "None"},
        {"tick import again", [this] { tick(_import, true); }, true, false, "None"},
        {"clear import", [this] { tick(_import, false); }, false, false, "None"},
        {"tick toss, clear it",
         [this] {
             tick(_toss, true);
             tick(_toss, false);
         },
         false, false, "None"},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(_import->GetValue(), s.import) << s.step;
        EXPECT_EQ(_toss->GetValue(), s.toss) << s.step;
        // The file button follows the import box and the two coordinates follow the toss box, so
        // with neither ticked all three are disabled.
        EXPECT_EQ(_file->IsEnabled(), s.import) << s.step;
        EXPECT_EQ(field("tossX")->IsEnabled(), s.toss) << s.step;
        EXPECT_EQ(field("tossY")->IsEnabled(), s.toss) << s.step;
        EXPECT_EQ(_fileLabel->GetLabel(), s.label) << s.step;
    }
}

TEST_F(NetworkInputTest, ARecordShownIsReadBackWithItsCenterlineChoice) {
    struct Choice {
        const char* name;
        bool useFile;
        const char* file;
        bool toss;
    };
    for (const Choice& c : {Choice{"none", false, "", false}, Choice{"file", true, "river.txt", false},
                            Choice{"toss", false, "", true}}) {
        NetworkParams params = record();
        params.useCenterlineFile = c.useFile;
        params.centerlineFile = c.file;
        params.tossCenterline = c.toss;
        params.tossX = 100;
        params.tossY = 250.5;
        _page->setParams(params);
        NetworkParams read;
        // These marks differ from the loaded 100 and 250.5, so a coordinate that getParams leaves
        // alone can be told from one it has written.
        read.tossX = -1;
        read.tossY = -2;
        _page->getParams(read);
        EXPECT_EQ(read.width, 11) << c.name;
        EXPECT_EQ(read.maxDepth, 1) << c.name;
        EXPECT_EQ(read.wavelength, 222) << c.name;
        EXPECT_EQ(read.margin, 7) << c.name;
        EXPECT_EQ(read.flowDirection, -45) << c.name;
        EXPECT_EQ(read.slope, 0.0025) << c.name;
        EXPECT_EQ(read.dimensionFactor, 1.5) << c.name;
        EXPECT_EQ(read.scale.kind, 1) << c.name;
        EXPECT_EQ(read.scale.min, 5) << c.name;
        EXPECT_EQ(read.scale.max, 20) << c.name;
        EXPECT_EQ(read.useCenterlineFile, c.useFile) << c.name;
        EXPECT_EQ(read.centerlineFile, c.file) << c.name;
        EXPECT_EQ(read.tossCenterline, c.toss) << c.name;
        // The toss point is read only while the toss box is ticked.
        EXPECT_EQ(read.tossX, c.toss ? 100 : -1) << c.name;
        EXPECT_EQ(read.tossY, c.toss ? 250.5 : -2) << c.name;
    }
}

TEST_F(NetworkInputTest, TheSummaryListsTheGeometryScaleAndCenterline) {
    const std::string head =
        "Channel:\n      Width = 11m\n      Wavelength = 222m\n      Max Depth = 1m\n"
        "      Dimension Factor = 1.5\n      Variable Scale = uniform (5m , 20m)\n      ";
    const struct {
        bool useFile, toss;
        const char* last;
    } cases[] = {{false, false, "Centerline Not Used"},
                 {true, false, "Centerline Loaded from river.txt"},
                 {false, true, "Centerline Tossed from {100, 250.5}"}};
    Tracer* tracer = KernelAccess::tracer();
    // The tracer is shared with other tests, so its level is saved here and restored once the last
    // summary is taken.
    const int32_t verbosity = tracer->getVerbosity();
    tracer->setVerbosity(3);
    for (const auto& c : cases) {
        NetworkParams params = record();
        params.useCenterlineFile = c.useFile;
        // The name is set in all three cases, even where no file is used, so the last line of the
        // summary must follow the flags and not the presence of a name.
        params.centerlineFile = "river.txt";
        params.tossCenterline = c.toss;
        params.tossX = 100;
        params.tossY = 250.5;
        _page->setParams(params);
        EXPECT_EQ(summary(), head + c.last);
    }
    // The debug level adds the friction coefficient and the flow velocity after the wavelength.
    tracer->setVerbosity(5);
    // The page still holds the last record of the loop, which is why the debug text must end with
    // the tossed centerline.
    const std::string debug = summary();
    tracer->setVerbosity(verbosity);
    // The friction coefficient and velocity are computed, so the test checks their captions and
    // the text around them instead of the numbers.
    EXPECT_TRUE(debug.starts_with("Channel:\n      Width = 11m\n      Wavelength = 222m\n      Cf = "))
        << debug;
    EXPECT_NE(debug.find("\n      U0 = "), std::string::npos) << debug;
    EXPECT_TRUE(debug.ends_with(
        "\n      Max Depth = 1m\n      Dimension Factor = 1.5\n"
        "      Variable Scale = uniform (5m , 20m)\n      Centerline Tossed from {100, 250.5}"))
        << debug;
}

TEST_F(NetworkInputTest, WithoutAProjectFileWarnsAndOpensNoDialog) {
    // The file button is enabled only while the import box is ticked, so this puts the page in the
    // state where a user could click it.
    tick(_import, true);
    const test::RecordingBoxes boxes;
    // An answer is prepared although no dialog should ask for it: if one did open, it would appear
    // in the requests and the file name could reach the label.
    const test::FileDialogAnswers answers({{"/tmp/river.txt"}});
    wxCommandEvent click(wxEVT_BUTTON, _file->GetId());
    click.SetEventObject(_file);
    _file->ProcessWindowEvent(click);
    // The count stops the test unless exactly one box appeared, so a second message cannot hide
    // behind the expected warning.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(boxes.shown("Warning!", "Warning: You must start an existing project before."));
    EXPECT_TRUE(answers.requests().empty());
    EXPECT_EQ(_fileLabel->GetLabel(), "None");
}

}  // namespace
}  // namespace ravol
