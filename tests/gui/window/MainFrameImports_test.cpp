// A grid without its own geometry imported into the main window's project: the grid import dialog
// opens preset from the Domain page, and its answer becomes the geometry of the converted grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/panels/ImportGridFileDialog.h"
#include "gui/project/DomainParams.h"
#include "gui/project/GridGeometryQuery.h"
#include "gui/project/Project.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/MainFrameFixture.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/grids/GridReal.h"
#include "support/RecordingBoxes.h"
#include "support/TempDir.h"
#include "support/gui/DialogFiller.h"

namespace ravol {
namespace {

using Dialog = ImportGridFileDialog;

/// Six values, i fastest, for 3 by 2 nodes.
const std::string GSLIB = "map\n1\nVar\n1\n2\n3\n4\n5\n6\n";

class MainFrameImports : public test::MainFrameFixture {
protected:
    /// Imports the GSLIB file as topography, answering the dialog with `button` after typing 3 by 2
    /// nodes of 10 by 20 m at (1000, 2000); the fields shown are kept in `_presetNx`, `_presetNy`.
    bool importAnswering(int button, std::string& name) {
        const std::string path = _files.write("topo.gslib", GSLIB);
        const test::DialogFiller filler(
            [&](wxDialog* shown) {
                auto* dialog = dynamic_cast<Dialog*>(shown);
                ASSERT_NE(dialog, nullptr);
                _opened.push_back(dialog->GetParent() == _frame);
                _presetNx = dialog->field(Dialog::NX)->GetValue().utf8_string();
                _presetNy = dialog->field(Dialog::NY)->GetValue().utf8_string();
                const std::vector<const char*> typed = {"3", "2",    "1",    "10", "20",
                                                        "",  "1000", "2000", "0",  "0"};
                for (int i = 0; i < Dialog::FIELD_COUNT; ++i)
                    dialog->field(Dialog::Field(i))->ChangeValue(typed[i]);
            },
            button);
        return _frame->get_project()->importTopography(path, name);
    }

    test::TempDir _files;
    std::vector<bool> _opened;
    std::string _presetNx;
    std::string _presetNy;
};

TEST_F(MainFrameImports, AGslibTopographyTakesTheGeometryOfTheDialogPresetFromTheDomainPage) {
    DomainParams page;
    _frame->get_domain_panel_params(page);
    const GridParams preset = page.toGridParams();
    std::string name;
    const test::RecordingBoxes boxes;
    ASSERT_TRUE(importAnswering(wxID_OK, name));
    EXPECT_EQ(_opened, std::vector<bool>{true});
    EXPECT_EQ(_presetNx, NumberText::general(preset.get_nx()));
    EXPECT_EQ(_presetNy, NumberText::general(preset.get_ny()));
    EXPECT_TRUE(boxes.boxes().empty());

    EXPECT_EQ(name, "topo.gslib");
    GridReal grid;
    ASSERT_TRUE(grid.read_file(_frame->get_project()->topographyDir() + name)) << grid.get_last_error();
    EXPECT_EQ(grid.get_nx(), 3);
    EXPECT_EQ(grid.get_ny(), 2);
    EXPECT_EQ(grid.get_location(), Point3D(1000, 2000, 0));
}

TEST_F(MainFrameImports, CancelImportsNothingAndAClosedWindowAnswersNoMore) {
    std::string name;
    const test::RecordingBoxes boxes;
    EXPECT_FALSE(importAnswering(wxID_CANCEL, name));
    EXPECT_EQ(_opened, std::vector<bool>{true});
    EXPECT_TRUE(boxes.boxes().empty());

    _frame->Destroy();
    test::pumpEvents();
    GridParams geometry;
    EXPECT_FALSE(GridGeometryQuery::pagePreset(geometry));
    EXPECT_FALSE(GridGeometryQuery::ask("topo.gslib", geometry));
    _frame = new MainFrame(KernelAccess::simulator(), "Ravol");
}

}  // namespace
}  // namespace ravol
