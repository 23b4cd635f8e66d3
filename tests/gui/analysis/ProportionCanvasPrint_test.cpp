// Printing and copying a proportion viewer: the page layout, the print dialog's cancel and the
// picture on the clipboard.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <memory>
#include <string>

#include "gui/analysis/ProportionCanvas.h"
#include "gui/analysis/ProportionPrintout.h"
#include "kernel/wells/VerticalProportionCurve.h"
#include "support/RecordingBoxes.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// Two levels of four classes in red, yellow, blue and green.
std::unique_ptr<Proportion> twoLevels() {
    auto table = std::make_unique<VerticalProportionCurve>(0);
    table->_nl = 2;
    table->_min = 0;
    table->_max = 10;
    table->_att_names = {"CL", "PB", "SP", "CSI"};
    // Indexed by class first and level second: the lower index of each pair is level 0, with
    // shares 0.1, 0.2, 0.3 and 0.4, which add up to 1 as those of level 1 do.
    table->_patt = {{0.1, 0.4}, {0.2, 0.3}, {0.3, 0.2}, {0.4, 0.1}};
    // The sum of the first three classes: 0.1 + 0.2 + 0.3 in level 0 and 0.4 + 0.3 + 0.2 in level
    // 1.
    table->_psand = {0.6, 0.9};
    table->_premoved = {0, 0};
    table->_punavailable = {0, 0};
    return table;
}

/// A shown viewer holding one hand-made proportion, without data source.
class PrintedCanvas : public ProportionCanvas {
public:
    explicit PrintedCanvas(bool withProportion = true)
        : ProportionCanvas(nullptr, 2, fourFacies(), FaciesColorMap(true), false, nullptr) {
        _title = "Vertical Proportion Curve";
        createMenus();
        setDataSource(0);
        if (withProportion) _props.push_back(twoLevels());
        // Nothing is computed here, so the flag is set by hand; tests lower it afterwards to
        // imitate a viewer whose proportions are out of date.
        _updated = true;
        // The client size decides the size of the copied picture. The window is shown and its
        // events are handled before a test uses it.
        SetClientSize(300, 200);
        Show();
        test::pumpEvents();
    }
    void getDataRange(double& low, double& high) const override {
        low = 0;
        high = 10;
    }
    bool extractData() override { return false; }
    std::unique_ptr<Proportion> newProportion() const override {
        return std::make_unique<VerticalProportionCurve>(0);
    }
    void menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        ProcessWindowEvent(event);
    }
    using ProportionCanvas::_updated;

private:
    // Static because it is called while the arguments of the base class are built, before this
    // object's own part exists.
    static FaciesColorMap fourFacies() {
        FaciesColorMap map(true);
        map.addFacies("CL", "Channel Lag", RGBColor{1, 0, 0});
        map.addFacies("PB", "Point Bar / LAPs", RGBColor{1, 1, 0});
        map.addFacies("SP", "Sand Plug", RGBColor{0, 0, 1});
        map.addFacies("CSI", "Crevasse Splay I", RGBColor{0, 1, 0});
        return map;
    }
};

/// Counts the modal dialogs and answers each with `answer` without showing it.
class DialogCounter : public wxModalDialogHook {
public:
    // The hook acts from construction to destruction, so a counter must be created before the
    // command that may open a dialog.
    explicit DialogCounter(int answer) : _answer(answer) { Register(); }
    ~DialogCounter() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override {
        ++shown;
        // Any value other than wxID_NONE makes wxWidgets skip the dialog and hand this value back
        // as the result of ShowModal.
        return _answer;
    }
    void Exit(wxDialog*) override {}

private:
    int _answer;
};

class ProportionCanvasPrint : public testing::Test {
protected:
    void TearDown() override {
        // The pointer is null when a test made no viewer or has destroyed its last one itself.
        if (_canvas != nullptr) _canvas->Destroy();
        test::pumpEvents();
    }
    PrintedCanvas& canvas(bool withProportion = true) {
        // Only the latest viewer is remembered, so a test that makes several must destroy each
        // before asking for the next.
        _canvas = new PrintedCanvas(withProportion);
        return *_canvas;
    }
    PrintedCanvas* _canvas = nullptr;
};

TEST_F(ProportionCanvasPrint, NothingToPrintOpensNoDialogAndCancellingTheDialogIsReported) {
    const struct {
        bool proportion;
        bool updated;
        int dialogs;
        // Expected message boxes: one when the dialog was opened and cancelled, none when there
        // was nothing to print.
        size_t boxes;
    } cases[] = {{false, true, 0, 0}, {true, false, 0, 0}, {true, true, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "proportion " << c.proportion << ", updated " << c.updated);
        PrintedCanvas& viewer = canvas(c.proportion);
        // Set after construction, because the constructor raises the flag.
        viewer._updated = c.updated;
        const test::RecordingBoxes boxes;
        const DialogCounter cancel(wxID_CANCEL);
        viewer.menu(ProportionCanvas::ID_PRINT);
        EXPECT_EQ(cancel.shown, c.dialogs);
        ASSERT_EQ(boxes.boxes().size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_TRUE(boxes.shown("Warning", "Error during printing."));
        }
        viewer.Destroy();
        // Without the reset TearDown would destroy the same viewer again after the last round, or
        // after a failed assertion in a later one.
        _canvas = nullptr;
    }
}

TEST_F(ProportionCanvasPrint, ThePageHoldsOneDiagramInsideAGapOfFour) {
    ProportionPrintout page(canvas(), "Vertical Proportion Curve");
    EXPECT_EQ(page.GetTitle(), "Ravol - Vertical Proportion Curve");
    wxBitmap paper(4800, 6600, 24);
    wxMemoryDC dc(paper);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // Forgets the extent recorded so far, so that the box read after printing covers only what the
    // page itself drew.
    dc.ResetBoundingBox();
    page.SetDC(&dc);
    ASSERT_TRUE(page.OnPrintPage(1));
    EXPECT_FALSE(page.OnPrintPage(2));
    // The outline runs from (4, 4) to (4796, 6596): a cell of 4792 x 6592.
    EXPECT_EQ(wxRect(wxPoint(dc.MinX(), dc.MinY()), wxPoint(dc.MaxX(), dc.MaxY())), wxRect(4, 4, 4793, 6593));
    // The bitmap has to be released from the device context before its pixels are read.
    dc.SelectObject(wxNullBitmap);
    // Nothing in the gaps around the cell; the diagram's bands within it.
    for (const wxRect gap :
         {wxRect(0, 0, 4, 6600), wxRect(4797, 0, 3, 6600), wxRect(0, 0, 4800, 4), wxRect(0, 6597, 4800, 3)}) {
        const wxImage strip = paper.GetSubBitmap(gap).ConvertToImage();
        const unsigned char* data = strip.GetData();
        EXPECT_TRUE(
            std::all_of(data, data + 3 * gap.width * gap.height, [](unsigned char v) { return v == 255; }))
            << "drawn in the gap " << gap.x << ", " << gap.y;
    }
    // The bitwise and of the three channels is 255 only if each of them is 255, so the check fails
    // exactly for a white pixel.
    const wxImage centre = paper.GetSubBitmap(wxRect(2400, 3300, 1, 1)).ConvertToImage();
    EXPECT_NE(centre.GetRed(0, 0) & centre.GetGreen(0, 0) & centre.GetBlue(0, 0), 255) << "a blank page";
    // The page is saved at a tenth of its size in each direction.
    paper.GetSubBitmap(wxRect(0, 0, 4800, 6600))
        .ConvertToImage()
        .Rescale(480, 660)
        .SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/proportion_printout_page.png", wxBITMAP_TYPE_PNG);
}

TEST_F(ProportionCanvasPrint, ACopyPutsThePictureOfTheClientSizeOnTheClipboard) {
    // Copying has to work with out-of-date proportions too, unlike printing, which then does
    // nothing.
    for (const bool updated : {true, false}) {
        SCOPED_TRACE(testing::Message() << "updated " << updated);
        PrintedCanvas& viewer = canvas();
        viewer._updated = updated;
        const test::RecordingBoxes boxes;
        viewer.menu(ProportionCanvas::ID_COPY);
        EXPECT_TRUE(boxes.boxes().empty());
        wxBitmapDataObject copied;
        {
            // The locker holds the clipboard open for this block only. It reports a failed opening
            // through its not operator, hence the double negation.
            const wxClipboardLocker locker;
            ASSERT_FALSE(!locker);
            ASSERT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
            ASSERT_TRUE(wxTheClipboard->GetData(copied));
        }
        const wxSize client = viewer.GetClientSize();
        // Equal sizes must be established first, since the comparison below walks both pixel
        // buffers over the same length of three bytes per pixel.
        ASSERT_EQ(copied.GetBitmap().GetSize(), client);
        wxBitmap expected(client);
        {
            // The expected picture is drawn directly on a white ground. The block ends the device
            // context, which frees the bitmap for the conversion.
            wxMemoryDC dc(expected);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            viewer.drawProportions(dc, client.x, client.y);
        }
        const wxImage got = copied.GetBitmap().ConvertToImage();
        const wxImage want = expected.ConvertToImage();
        EXPECT_TRUE(std::equal(want.GetData(), want.GetData() + 3 * client.x * client.y, got.GetData()));
        if (updated)
            got.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/proportion_clipboard.png", wxBITMAP_TYPE_PNG);
        viewer.Destroy();
        _canvas = nullptr;
    }
}

}  // namespace
}  // namespace ravol
