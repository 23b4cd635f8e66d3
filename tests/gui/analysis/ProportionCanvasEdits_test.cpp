// The class edits of a proportion viewer on the keys CL, PB, SP, CSI: removal, merge, new order,
// the long labels and the replay on new proportions.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionFixtures.h"
#include "gui/views/FaciesColorMapDialog.h"
#include "gui/widgets/ObjectColorInput.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/RecordingBoxes.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using test::BLUE;
using test::DialogTurns;
using test::GREEN;
using test::RED;
using test::YELLOW;

// Colours are compared as text, which also makes a failed comparison readable.
std::vector<std::string> texts(const std::vector<RGBColor>& colours) {
    std::vector<std::string> found;
    for (const RGBColor& colour : colours) found.push_back(colour.to_string());
    return found;
}

/// One level of shares 0.1, 0.2, 0.3 and 0.4 for CL, PB, SP and CSI.
std::unique_ptr<Proportion> oneLevel() {
    auto table = std::make_unique<VerticalProportionCurve>(0);
    table->_nl = 1;
    table->_min = 0;
    table->_max = 1;
    table->_att_names = {"CL", "PB", "SP", "CSI"};
    // Indexed by class, then by level: four rows of one value. The shares all differ, so a value
    // found after an edit tells which class it came from.
    table->_patt = {{0.1}, {0.2}, {0.3}, {0.4}};
    table->_psand = {0.6};
    // One entry per level. It starts at zero, so what a removal leaves here is exactly the share
    // it took away.
    table->_premoved = {0};
    table->_punavailable = {0};
    return table;
}

/// A viewer holding one hand-made proportion, without data source; in grain-size mode its four
/// classes are grain-size labels.
class EditedCanvas : public ProportionCanvas {
public:
    // Mode 0 shows the facies classes and mode 1 the grain-size ones. The base is built from
    // fourClasses(), which is static because no member of this class exists yet at that point.
    explicit EditedCanvas(int32_t mode = 0)
        : ProportionCanvas(nullptr, 1, fourClasses(), FaciesColorMap(true), false, nullptr) {
        createMenus();
        setDataSource(0);
        setDisplayMode(mode, true);
        // extractData() supplies nothing, so the proportion is put in by hand, after the source
        // and the mode are set.
        _props.push_back(oneLevel());
    }
    // The same range as the _min and _max of oneLevel().
    void getDataRange(double& low, double& high) const override {
        low = 0;
        high = 1;
    }
    bool extractData() override { return false; }
    std::unique_ptr<Proportion> newProportion() const override {
        return std::make_unique<VerticalProportionCurve>(0);
    }
    using ProportionCanvas::_cmap;

private:
    // The grain table gets the names and colours of the facies, so both modes start from the same
    // four keys and can share expected values.
    static FaciesColorMap fourClasses() {
        FaciesColorMap map = test::fourFacies();
        for (const ColorEntry& entry : map._map) map.addGrainClass(entry._name, entry._color);
        return map;
    }
};

/// Ticks the boxes of the named classes and types `name` in the text field, if any.
void choose(wxDialog* dialog, const std::vector<std::string>& ticked, const std::string& name) {
    // A label such as "PB (Long Name)" is cut at its first space to give the key, and one without
    // a space is compared whole. Boxes are only ticked, never cleared, so earlier ticks stay.
    for (wxCheckBox* box : test::findWindows<wxCheckBox>(dialog))
        for (const std::string& key : ticked)
            if (box->GetLabel().BeforeFirst(' ') == key) box->SetValue(true);
    for (wxTextCtrl* field : test::findWindows<wxTextCtrl>(dialog)) field->SetValue(name);
}

// In the order of the boxes, one flag per class.
std::vector<bool> ticks(wxDialog* dialog) {
    std::vector<bool> flags;
    for (const wxCheckBox* box : test::findWindows<wxCheckBox>(dialog)) flags.push_back(box->GetValue());
    return flags;
}

// Keeps the canvases a test makes and destroys them after it. They are wx windows, so they go
// through Destroy() and not delete, and the events still queued are handled before the next test
// starts.
class ProportionCanvasEdits : public testing::Test {
protected:
    void TearDown() override {
        for (EditedCanvas* canvas : _canvases) canvas->Destroy();
        test::pumpEvents();
    }
    // emplace_back returns the stored pointer, so the canvas is registered for TearDown and handed
    // out in one step.
    EditedCanvas* canvas(int32_t mode = 0) { return _canvases.emplace_back(new EditedCanvas(mode)); }
    /// Runs a menu command whose dialog gets the named classes ticked and `name` typed.
    static void edit(EditedCanvas* canvas, int id, const std::vector<std::string>& ticked,
                     const std::string& name = "") {
        // The turns must exist before the command is sent: it opens a modal dialog and returns
        // only once that is answered. The returned wxID_OK confirms the dialog.
        const DialogTurns turns({[&](wxDialog* dialog) {
            choose(dialog, ticked, name);
            return wxID_OK;
        }});
        wxCommandEvent event(wxEVT_MENU, id);
        canvas->ProcessWindowEvent(event);
    }
    // In the order of the colour map, which the tests expect to be that of the keys.
    static std::vector<std::string> colours(const EditedCanvas* canvas) {
        std::vector<RGBColor> found;
        for (const ColorEntry& entry : canvas->colorMap()._map) found.push_back(entry._color);
        return texts(found);
    }
    // The first proportion, and the only one these canvases hold.
    static const Proportion& shown(const EditedCanvas* canvas) { return *canvas->proportions().front(); }

    std::vector<EditedCanvas*> _canvases;
};

// In the second case the merged classes are not neighbours: SP joins CL at the front with 0.1 +
// 0.3, and PB moves behind them. In both cases the blue of SP disappears, since SP is not the
// first class of the merge.
TEST_F(ProportionCanvasEdits, AMergeTakesThePlaceAndColourOfItsFirstClass) {
    const struct {
        std::vector<std::string> merged;
        std::string name;
        std::vector<std::string> keys;
        std::vector<RGBColor> colours;
        // The long label of a merge lists the keys it was made of, "PB - SP", while the typed name
        // becomes the key.
        std::vector<std::string> labels;
        // Sums are written as additions because the shares are compared exactly: the expected
        // value must round as the computed one does.
        std::vector<std::vector<double>> shares;
    } cases[] = {
        {{"PB", "SP"},
         "Bars",
         {"CL", "Bars", "CSI"},
         {RED, YELLOW, GREEN},
         {"Channel Lag", "PB - SP", "Crevasse Splay I"},
         {{0.1}, {0.2 + 0.3}, {0.4}}},
        {{"CL", "SP"},
         "Mix",
         {"Mix", "PB", "CSI"},
         {RED, YELLOW, GREEN},
         {"CL - SP", "Point Bar / LAPs", "Crevasse Splay I"},
         {{0.1 + 0.3}, {0.2}, {0.4}}},
    };
    for (const auto& c : cases) {
        EditedCanvas* merged = canvas();
        edit(merged, ProportionCanvas::ID_CONCATENATE, c.merged, c.name);
        EXPECT_EQ(merged->keys(), c.keys) << c.name;
        EXPECT_EQ(colours(merged), texts(c.colours)) << c.name;
        EXPECT_EQ(merged->classLabels(), c.labels) << c.name;
        // The canvas and the proportion it holds each have their own list of names, and an edit
        // must keep the two alike.
        EXPECT_EQ(shown(merged)._att_names, c.keys) << c.name;
        EXPECT_EQ(shown(merged)._patt, c.shares) << c.name;
        ASSERT_EQ(merged->edits().size(), 1u);
        // The edit is also recorded, as replayEdits needs it for proportions that come later.
        EXPECT_EQ(merged->edits().front()._kind, 'C');
    }
}

// The first turn confirms with a bad name, which brings a message and the dialog again. The second
// turn reads the ticks found there and cancels, so the canvas must end as it began.
TEST_F(ProportionCanvasEdits, RefusedNamesBringTheDialogBackWithTheChoicesKept) {
    const struct {
        // Either no name, or the name of a class that is shown and is not part of the merge of PB
        // and SP.
        std::string name;
        const char* message;
    } cases[] = {
        {"", "You must give a name to your new facies!"},
        {"CSI", "A facies named CSI is already shown\nand not concatenated!"},
    };
    for (const auto& c : cases) {
        EditedCanvas* refused = canvas();
        // In place before the command is sent, so that it records the message raised while the
        // command runs.
        const test::RecordingBoxes boxes;
        std::vector<bool> kept;
        const DialogTurns turns({[&](wxDialog* dialog) {
                                     choose(dialog, {"PB", "SP"}, c.name);
                                     return wxID_OK;
                                 },
                                 [&](wxDialog* dialog) {
                                     // Read before anything is ticked in this turn, so the flags
                                     // are those the dialog came back with.
                                     kept = ticks(dialog);
                                     return wxID_CANCEL;
                                 }});
        wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_CONCATENATE);
        refused->ProcessWindowEvent(event);
        EXPECT_EQ(turns.shown(), 2u) << c.name;
        EXPECT_TRUE(boxes.shown("Watch out!", c.message)) << c.name;
        // PB and SP are the second and third of the four classes.
        EXPECT_EQ(kept, std::vector<bool>({false, true, true, false})) << c.name;
        EXPECT_TRUE(refused->edits().empty()) << c.name;
        EXPECT_EQ(refused->keys(), shown(refused)._att_names) << c.name;
        EXPECT_EQ(refused->keys().size(), 4u) << c.name;
    }
}

// The dialog is confirmed with a valid name, yet without a ticked class nothing is recorded. A
// removal of no class, in the next test, does count as an edit.
TEST_F(ProportionCanvasEdits, AMergeOfNoClassRecordsNothing) {
    EditedCanvas* untouched = canvas();
    edit(untouched, ProportionCanvas::ID_CONCATENATE, {}, "Bars");
    EXPECT_TRUE(untouched->edits().empty());
    EXPECT_EQ(untouched->keys(), std::vector<std::string>({"CL", "PB", "SP", "CSI"}));
    EXPECT_EQ(shown(untouched)._patt.size(), 4u);
}

// Removing PB and CSI takes their rows away and adds 0.2 + 0.4 to the removed share of the level.
// With all four removed no key is left and the whole level is in that share.
TEST_F(ProportionCanvasEdits, ARemovalMovesTheSharesToTheRemovedBand) {
    const struct {
        std::vector<std::string> removed;
        std::vector<std::string> keys;
        std::vector<RGBColor> colours;
        double removedShare;
    } cases[] = {
        {{}, {"CL", "PB", "SP", "CSI"}, {RED, YELLOW, BLUE, GREEN}, 0},
        {{"PB", "CSI"}, {"CL", "SP"}, {RED, BLUE}, 0.2 + 0.4},
        {{"CL", "PB", "SP", "CSI"}, {}, {}, 0.1 + 0.2 + 0.3 + 0.4},
    };
    for (const auto& c : cases) {
        EditedCanvas* edited = canvas();
        edit(edited, ProportionCanvas::ID_REMOVE, c.removed);
        EXPECT_EQ(edited->keys(), c.keys);
        EXPECT_EQ(colours(edited), texts(c.colours));
        EXPECT_EQ(shown(edited)._att_names, c.keys);
        // Compared with a tolerance of a few rounding units, unlike the merged shares, so the
        // order in which the shares are added does not matter.
        EXPECT_DOUBLE_EQ(shown(edited)._premoved[0], c.removedShare);
        ASSERT_EQ(edited->edits().size(), 1u) << "even a removal of nothing is an edit";
        EXPECT_EQ(edited->edits().front()._kind, 'R');
        // The edit stores the keys of the classes and not their positions, which later edits would
        // shift.
        EXPECT_EQ(edited->edits().front()._keys, c.removed);
    }
}

// Reverses the list in the classify dialog, then checks that names, colours and shares have all
// been put in the new order. If one were left behind, a class would be drawn with the colour or
// share of another.
TEST_F(ProportionCanvasEdits, ANewOrderKeepsEachColourWithItsClass) {
    EditedCanvas* ordered = canvas();
    const DialogTurns turns({[](wxDialog* dialog) {
        for (wxButton* button : test::findWindows<wxButton>(dialog))
            if (button->GetLabel() == "Revert") {
                wxCommandEvent event(wxEVT_BUTTON, button->GetId());
                button->ProcessWindowEvent(event);
            }
        return wxID_OK;
    }});
    wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_CLASSIFY);
    ordered->ProcessWindowEvent(event);
    const std::vector<std::string> reversed = {"CSI", "SP", "PB", "CL"};
    EXPECT_EQ(ordered->keys(), reversed);
    EXPECT_EQ(colours(ordered), texts({GREEN, BLUE, YELLOW, RED}));
    // The colour map keeps its names in a list of their own beside the entries, so that list is
    // checked too.
    EXPECT_EQ(ordered->colorMap()._names, reversed);
    EXPECT_EQ(shown(ordered)._att_names, reversed);
    EXPECT_EQ(shown(ordered)._patt, std::vector<std::vector<double>>({{0.4}, {0.3}, {0.2}, {0.1}}));
}

// The new proportion starts from the four original classes. Replaying the removal of CSI and then
// the merge of CL and PB must give the same as the edits made on screen: Bars with 0.1 + 0.2, SP
// with 0.3 and a removed share of 0.4.
TEST_F(ProportionCanvasEdits, NewProportionsGetEveryEditReplayed) {
    EditedCanvas* edited = canvas();
    edit(edited, ProportionCanvas::ID_REMOVE, {"CSI"});
    edit(edited, ProportionCanvas::ID_CONCATENATE, {"CL", "PB"}, "Bars");
    std::vector<std::unique_ptr<Proportion>> fresh;
    fresh.push_back(oneLevel());
    edited->replayEdits(fresh);
    EXPECT_EQ(fresh.front()->_att_names, std::vector<std::string>({"Bars", "SP"}));
    // Exact comparison is possible because both proportions start from the same values and go
    // through the same edits.
    EXPECT_EQ(fresh.front()->_patt, shown(edited)._patt);
    EXPECT_EQ(fresh.front()->_premoved, shown(edited)._premoved);
    EXPECT_EQ(edited->keys(), fresh.front()->_att_names);
}

// In grain-size mode the keys come from _grmap, so the merged class must be put there, at the
// place of PB and with its yellow. Otherwise the keys would name a class that has no grain colour.
TEST_F(ProportionCanvasEdits, AGrainSizeMergeAddsTheNewClassToTheGrainTable) {
    EditedCanvas* grains = canvas(1);
    edit(grains, ProportionCanvas::ID_CONCATENATE, {"PB", "SP"}, "Bars");
    std::vector<std::string> labels;
    for (const ColorEntry& entry : grains->colorMap()._grmap) labels.push_back(entry._name);
    EXPECT_EQ(labels, std::vector<std::string>({"CL", "Bars", "CSI"}));
    EXPECT_EQ(grains->colorMap()._grmap[1]._color.to_string(), YELLOW.to_string());
    EXPECT_EQ(grains->keys(), labels);
}

// Follows the merged class to the two users of the grain table: the colour dialog, which must
// offer one row per class, and the drawing, which must not throw.
TEST_F(ProportionCanvasEdits, AfterAGrainSizeMergeEveryClassHasAColourToDrawAndEdit) {
    EditedCanvas* grains = canvas(1);
    edit(grains, ProportionCanvas::ID_CONCATENATE, {"PB", "SP"}, "Bars");
    std::vector<std::string> rows;
    const DialogTurns turns({[&](wxDialog* dialog) {
        // If another dialog opened, rows would stay empty and the comparison below would fail.
        const auto* colours = dynamic_cast<FaciesColorMapDialog*>(dialog);
        if (colours != nullptr)
            for (ObjectColorInput* input : colours->grain_inputs())
                rows.push_back(test::findWindows<wxStaticText>(input).front()->GetLabel().utf8_string());
        test::showOnScreen(dialog);
        test::saveScreenshot(dialog, "proportion_colors_after_grain_merge");
        // Cancelled, so the drawing below uses the colours left by the merge and not values from
        // the dialog.
        return wxID_CANCEL;
    }});
    wxCommandEvent event(wxEVT_MENU, ProportionCanvas::ID_CHANGE_COLORS);
    grains->ProcessWindowEvent(event);
    EXPECT_EQ(turns.shown(), 1u);
    EXPECT_EQ(rows, std::vector<std::string>({"CL", "Bars", "CSI"}));
    // Drawn into a bitmap in memory, so the check does not depend on the canvas being visible.
    wxBitmap bitmap(200, 200, 24);
    wxMemoryDC dc(bitmap);
    EXPECT_NO_THROW(grains->drawProportions(dc, 200, 200));
}

}  // namespace
}  // namespace ravol
