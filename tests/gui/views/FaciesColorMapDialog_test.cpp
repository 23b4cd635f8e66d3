// The colour map dialog as it is built: its pages, the labels of its choosers, its buttons with and
// without a registry, and the keys that end it.
#include "gui/views/FaciesColorMapDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/views/GraphicWindowRegistry.h"
#include "gui/widgets/ObjectColorInput.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"
#include "support/gui/WhileModal.h"

namespace ravol {
namespace {

// Buttons labelled "Change" are left out, so the lists compared below hold only the buttons that
// act on the whole dialog, in the order the search finds them.
std::vector<std::string> buttonLabels(wxWindow* dialog) {
    std::vector<std::string> labels;
    for (const wxButton* button : test::findWindows<wxButton>(dialog)) {
        if (button->GetLabel() != "Change") labels.push_back(button->GetLabel().utf8_string());
    }
    return labels;
}

// The cast is there because the search takes a non-const window; nothing is modified. The input
// must hold at least one static text, as front() on an empty list is undefined.
std::string labelOf(const ObjectColorInput* input) {
    return test::findWindows<wxStaticText>(const_cast<ObjectColorInput*>(input))
        .front()
        ->GetLabel()
        .utf8_string();
}

// Hands the key straight to the dialog's own handlers, so neither keyboard focus nor a visible
// window is needed.
void key(wxDialog& dialog, int code) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    dialog.ProcessWindowEvent(event);
}

class FaciesColorMapDialogTest : public testing::Test {
protected:
    void SetUp() override { _main = new wxFrame(nullptr, wxID_ANY, "main"); }
    void TearDown() override {
        // Destroy() on a top-level window only schedules the deletion; pumping the events lets it
        // happen before the next test makes its own frame.
        _main->Destroy();
        test::pumpEvents();
    }
    wxFrame* _main = nullptr;
    FaciesColorMap _colors;
};

TEST_F(FaciesColorMapDialogTest, OneChooserPerEntryLabelledByAbbreviationAndLongName) {
    // Works on a copy, so the map keeps its own names. Entry 2 is emptied and the list cut to
    // indices 0 to 4, which gives the two cases without a long name: one that is blank and one,
    // index 7, past the end. Both must fall back to the abbreviation alone.
    std::vector<std::string> names = _colors._names;
    names[2] = "";
    names.resize(5);
    // An edited map may have lost grain entries: one chooser for each that is left.
    ASSERT_TRUE(_colors.removeGrainClass(15));
    const test::OwnedDialog dialog =
        test::owned(new FaciesColorMapDialog(&_colors, names, _main, nullptr, nullptr));
    auto& editor = static_cast<FaciesColorMapDialog&>(*dialog);
    EXPECT_EQ(editor.GetTitle(), "Change Colors Dialog");
    ASSERT_EQ(editor.facies_inputs().size(), _colors._map.size());
    EXPECT_EQ(editor.grain_inputs().size(), 15u);
    EXPECT_EQ(labelOf(editor.facies_inputs()[1]), "CL (Channel Lag)");
    EXPECT_EQ(labelOf(editor.facies_inputs()[2]), _colors._map[2]._name) << "an empty long name";
    EXPECT_EQ(labelOf(editor.facies_inputs()[7]), _colors._map[7]._name) << "beyond the names";
    EXPECT_EQ(labelOf(editor.grain_inputs()[1]), " 1 - Clay (11-14)");
    auto* book = dynamic_cast<wxNotebook*>(wxWindow::FindWindowByName("notebook", &editor));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->GetPageText(0), "Facies Colors");
    EXPECT_EQ(book->GetPageText(1), "Grain Size Colors");
    EXPECT_EQ(book->GetSelection(), 0);
    EXPECT_EQ(buttonLabels(&editor), (std::vector<std::string>{"OK", "Reset", "Cancel"}))
        << "no registry, no Apply";
}

TEST_F(FaciesColorMapDialogTest, ApplyComesWithARegistryAndTheDialogIsScreenshot) {
    GraphicWindowRegistry registry(_main, &_colors);
    const test::OwnedDialog dialog =
        test::owned(new FaciesColorMapDialog(&_colors, _colors._names, _main, &registry, nullptr));
    EXPECT_EQ(buttonLabels(dialog.get()), (std::vector<std::string>{"OK", "Apply", "Reset", "Cancel"}));
    test::showOnScreen(dialog.get());
    const wxImage shot = test::saveScreenshot(dialog.get(), "facies_color_map_dialog");
    EXPECT_GT(test::countColours(shot), 10u) << "the swatches in their colours";
}

TEST_F(FaciesColorMapDialogTest, KeysEndTheDialogOrResetAndAWithoutRegistryDoesNothing) {
    struct Case {
        int key;
        int ending;
    };
    // Without a registry there is no Apply, so 'A' must leave the dialog open instead of ending
    // it.
    const Case cases[] = {{WXK_RETURN, wxID_OK}, {WXK_ESCAPE, wxID_CANCEL}, {'A', test::STILL_OPEN}};
    for (const Case& c : cases) {
        // A fresh dialog for each key, since a modal run that has ended cannot show how the next
        // key behaves.
        FaciesColorMapDialog editor(&_colors, _colors._names, _main, nullptr, nullptr);
        EXPECT_EQ(test::whileModal(editor, [&] { key(editor, c.key); }), c.ending) << c.key;
    }
    const RGBColor first = _colors._map[0]._color;
    FaciesColorMapDialog editor(&_colors, _colors._names, _main, nullptr, nullptr);
    // The colours change after the dialog is built, one facies entry and one grain entry, so the
    // reset has to restore both maps. The map still held its defaults at construction, which is
    // why a new FaciesColorMap can supply the expected grain colour.
    _colors._map[0]._color = RGBColor{0.1, 0.2, 0.3};
    _colors._grmap[15]._color = RGBColor{0.1, 0.2, 0.3};
    // No modal loop runs here: the handler must have put the colours back by the time the call
    // returns.
    key(editor, 'R');
    EXPECT_EQ(_colors._map[0]._color.to_string(), first.to_string());
    EXPECT_EQ(_colors._grmap[15]._color.to_string(), FaciesColorMap()._grmap[15]._color.to_string());
}

}  // namespace
}  // namespace ravol
