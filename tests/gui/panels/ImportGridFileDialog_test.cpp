// The grid import dialog: what it shows, the geometry it reads and the node counts it refuses.
#include "gui/panels/ImportGridFileDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "gui/widgets/NumericControl.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/DialogFiller.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"
#include "support/gui/WidgetEvents.h"

namespace ravol {
namespace {

using Dialog = ImportGridFileDialog;

// A title, the number of variables, the variable's name, then six values. Nothing in it gives node
// counts or lags.
const std::string GSLIB = "map\n1\nVar\n1\n2\n3\n4\n5\n6\n";

/// A 2-D preset: 7 by 5 nodes of 10 by 20 m at (1000, 2000), turned by 30 degrees.
GridParams preset2d() {
    GridParams geometry;
    // No third axis is given here; the dialog shows it as 1 node with a lag of 1e+30.
    geometry.set_2d(10, 20, 7, 5, 0, 0);
    // This is the position that the OX, OY and OZ fields show.
    geometry.set_location(1000, 2000, 0);
    geometry.set_rotation(30);
    return geometry;
}

// The texts follow the order of Dialog::Field, so the expected lists read NX NY NZ, DX DY DZ, OX
// OY OZ, rotation.
std::vector<std::string> shown(const Dialog& dialog) {
    std::vector<std::string> texts;
    for (int i = 0; i < Dialog::FIELD_COUNT; ++i)
        texts.push_back(dialog.field(Dialog::Field(i))->GetValue().utf8_string());
    return texts;
}

// Same order as shown(), so the two lists can be read side by side.
std::vector<bool> enabled(const Dialog& dialog) {
    std::vector<bool> states;
    for (int i = 0; i < Dialog::FIELD_COUNT; ++i)
        states.push_back(dialog.field(Dialog::Field(i))->IsEnabled());
    return states;
}

TEST(ImportGridFileDialog, ShowsTheFileItsFormatAndThePresetIn2d) {
    struct Case {
        std::string path;
        const char* format;
    };
    const test::TempDir files;
    const Case cases[] = {
        {files.write("map.gslib", GSLIB), "GSLIB"},
        {files.write("grid.asc", "1 2\n3 4\n5 6\n"), "UNDEFINED"},
        {files.write("grid.grdecl", "SPECGRID\n3 2 1 1 F /\n"), "GRDECL"},
    };
    for (const Case& c : cases) {
        Dialog dialog(c.path, nullptr, preset2d());
        EXPECT_EQ(dialog.GetTitle(), "Import Grid File");
        EXPECT_EQ(dialog.GetName(), "Import Grid File");
        EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX) || dialog.HasFlag(wxSYSTEM_MENU));
        // The path and the format are recognised as the disabled text boxes that are not numeric
        // fields. Without the cast, the disabled NZ, DZ and OZ fields would be collected too.
        std::vector<std::string> texts;
        for (wxTextCtrl* text : test::findWindows<wxTextCtrl>(&dialog))
            if (!text->IsEnabled() && dynamic_cast<NumericControl*>(text) == nullptr)
                texts.push_back(text->GetValue().utf8_string());
        EXPECT_EQ(texts, (std::vector<std::string>{c.path, c.format}));
        EXPECT_EQ(dialog.dimensionChoice()->GetStringSelection(), "2D");
        // The fields show the preset whatever the file holds: the GRDECL file declares 3 by 2 by 1
        // nodes, yet 7 by 5 is shown for it as well.
        EXPECT_EQ(shown(dialog),
                  (std::vector<std::string>{"7", "5", "1", "10", "20", "1e+30", "1000", "2000", "0", "30"}));
        // The three disabled entries, at positions 2, 5 and 8, are NZ, DZ and OZ.
        EXPECT_EQ(enabled(dialog),
                  (std::vector<bool>{true, true, false, true, true, false, true, true, false, true}));
    }
}

TEST(ImportGridFileDialog, TheDimensionChoiceEnablesTheThirdAxisAndChangesNoValue) {
    // No file is written for this path: the test needs only the preset.
    Dialog dialog("map.gslib", nullptr, preset2d());
    const std::vector<std::string> before = shown(dialog);
    // Entry 1 of the choice is 3D and entry 0 is 2D.
    test::pick(dialog.dimensionChoice(), 1);
    EXPECT_EQ(enabled(dialog), std::vector<bool>(Dialog::FIELD_COUNT, true));
    test::pick(dialog.dimensionChoice(), 0);
    EXPECT_FALSE(dialog.field(Dialog::NZ)->IsEnabled() || dialog.field(Dialog::DZ)->IsEnabled() ||
                 dialog.field(Dialog::OZ)->IsEnabled());
    // The 1 and 1e+30 of the third axis are still there after the trip through 3D and back.
    EXPECT_EQ(shown(dialog), before);
}

TEST(ImportGridFileDialog, TheCountsTakeOnlyWholeNumbersAndTheCountsAndLagsNoSign) {
    // The origin and the rotation take any real, the lags a fraction, the node counts neither.
    const std::string counts;
    // Each string is what test::takes() reports for a field: nothing for a count, the decimal
    // point for a lag, the point and the minus sign for a signed real.
    const std::string lags = ".";
    const std::string signedReal = ".-";
    const std::vector<std::string> expected = {counts, counts,     counts,     lags,       lags,
                                               lags,   signedReal, signedReal, signedReal, signedReal};
    Dialog dialog("map.gslib", nullptr, preset2d());
    std::vector<std::string> taken;
    for (int i = 0; i < Dialog::FIELD_COUNT; ++i)
        taken.push_back(test::takes(*dialog.field(Dialog::Field(i))));
    EXPECT_EQ(taken, expected);
}

TEST(ImportGridFileDialog, ReadsTheGeometryWithTheLocationFromTheOriginFields) {
    struct Case {
        const char* what;
        // Index in the dimension choice.
        int dimension;
        std::vector<const char*> typed;  // NX NY NZ DX DY DZ OX OY OZ rotation
        int32_t nx, nz;
        double dz, z;
    };
    // Both cases type the same ten values. In 3D the third axis comes back as typed, 4 nodes, 2.5
    // and 55; in 2D it comes back as 1 node, a lag of 1e30 and a height of 0.
    const Case cases[] = {
        {"2D ignores the third axis",
         0,
         {"3", "2", "4", "10", "20", "2.5", "1000", "2000", "55", "30"},
         3,
         1,
         1e30,
         0},
        {"3D", 1, {"3", "2", "4", "10", "20", "2.5", "1000", "2000", "55", "30"}, 3, 4, 2.5, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog("map.gslib", nullptr, preset2d());
        test::pick(dialog.dimensionChoice(), c.dimension);
        // ShowModal() blocks until the dialog ends, so the filler is set up first and does its
        // typing while that call runs. Each case needs one typed value per field, since the loop
        // indexes them by field.
        const test::DialogFiller filler([&](wxDialog*) {
            for (int i = 0; i < Dialog::FIELD_COUNT; ++i)
                dialog.field(Dialog::Field(i))->ChangeValue(c.typed[i]);
        });
        ASSERT_EQ(dialog.ShowModal(), wxID_OK);
        const GridParams geometry = dialog.getGridParams();
        EXPECT_EQ(geometry.get_nx(), c.nx);
        EXPECT_EQ(geometry.get_ny(), 2);
        EXPECT_EQ(geometry.get_nz(), c.nz);
        EXPECT_EQ(geometry.get_dx(), 10);
        EXPECT_EQ(geometry.get_dy(), 20);
        EXPECT_EQ(geometry.get_dz(), c.dz);
        // The origin fields go into the location, while the grid's own origin stays at zero, as
        // the next checks show.
        EXPECT_EQ(geometry.get_location(), Point3D(1000, 2000, c.z));
        EXPECT_EQ(geometry.get_origin(), Point2D(0, 0));
        EXPECT_EQ(geometry.get_oz(), 0);
        EXPECT_EQ(geometry.get_rotation(), 30);
    }
}

// Fractions are refused rather than rounded, so neither 0.5 nor 12.9 passes. The upper limit is
// the largest int32_t, which is itself accepted. A zero in NZ blocks OK in 3D only, because in 2D
// that field is disabled and its text is ignored.
TEST(ImportGridFileDialog, OkStaysRefusedWithAnAlertWhileAnEnabledNodeCountIsUnusable) {
    struct Case {
        const char* what;
        int dimension;
        Dialog::Field field;
        const char* typed;
        const char* alert;  // null when OK closes the dialog
    };
    const char* nx = "Number of Nodes along Ox (NX): a whole number of nodes from 1 to 2147483647 is needed";
    const char* nz = "Number of Nodes along 0z (NZ): a whole number of nodes from 1 to 2147483647 is needed";
    const Case cases[] = {
        {"empty", 0, Dialog::NX, "", nx},
        {"zero", 0, Dialog::NX, "0", nx},
        {"below one", 0, Dialog::NX, "0.5", nx},
        {"a fraction of a node", 0, Dialog::NX, "12.9", nx},
        {"negative", 0, Dialog::NX, "-3", nx},
        {"beyond 32 bits", 0, Dialog::NX, "3000000000", nx},
        {"the largest count", 0, Dialog::NX, "2147483647", nullptr},
        {"NZ in 3D", 1, Dialog::NZ, "0", nz},
        {"NZ ignored in 2D", 0, Dialog::NZ, "0", nullptr},
        {"usable", 1, Dialog::NZ, "8", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dialog dialog("map.gslib", nullptr, preset2d());
        test::pick(dialog.dimensionChoice(), c.dimension);
        dialog.field(c.field)->ChangeValue(c.typed);
        // Shown without a modal loop, so the press returns to the test and IsShown() tells whether
        // OK closed the dialog.
        dialog.Show();
        // Created before the press so that an alert raised by it is recorded.
        const test::RecordingBoxes boxes;
        test::press(static_cast<wxButton*>(dialog.FindWindow(wxID_OK)));
        EXPECT_EQ(dialog.IsShown(), c.alert != nullptr);
        if (c.alert == nullptr) {
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            // Ends the test if the box is missing, since the next lines index it.
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].title, "Alert");
            EXPECT_EQ(boxes.boxes()[0].text, c.alert);
        }
    }
}

TEST(ImportGridFileDialog, EnterConfirmsAsOkOnceTheCountsAreUsableAndEscapeCancels) {
    struct Case {
        const char* nx;
        int key;
        // The code the dialog ended with, or STILL_OPEN when the key left it open.
        int ended;
        size_t alerts;
    };
    // Escape with an empty count raises no alert: the counts matter only when confirming.
    const Case cases[] = {
        {"3", WXK_RETURN, wxID_OK, 0},
        {"", WXK_RETURN, test::STILL_OPEN, 1},
        {"", WXK_ESCAPE, wxID_CANCEL, 0},
    };
    for (const Case& c : cases) {
        Dialog dialog("map.gslib", nullptr, preset2d());
        dialog.field(Dialog::NX)->ChangeValue(c.nx);
        const test::RecordingBoxes boxes;
        const int ended = test::whileModal(dialog, [&] {
            // The simulated key goes to the window that has the focus, so the focus is set first.
            // A text field is chosen, from which the key still has to reach the dialog.
            dialog.field(Dialog::NY)->SetFocus();
            wxUIActionSimulator().Char(c.key);
        });
        EXPECT_EQ(ended, c.ended) << c.nx << " key " << c.key;
        EXPECT_EQ(boxes.boxes().size(), c.alerts) << c.nx << " key " << c.key;
    }
}

TEST(ImportGridFileDialog, Screenshot) {
    const test::TempDir files;
    Dialog dialog(files.write("map.gslib", GSLIB), nullptr, preset2d());
    test::showOnScreen(&dialog);
    const wxImage image = test::saveScreenshot(&dialog, "import_grid_file_dialog");
    // A blank image would have a single colour, so more than two is a rough sign that the controls
    // were drawn.
    EXPECT_GT(test::countColours(image), 2u);
}

}  // namespace
}  // namespace ravol
