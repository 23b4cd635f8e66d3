// The erodibility box in the main window: its automatic coefficient follows the Channel page's
// wavelength, and the box as the Channel tab shows it.
#include "gui/panels/ErodibilityInput.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <fstream>
#include <string>

#include "gui/panels/NetworkInput.h"
#include "gui/project/Project.h"
#include "gui/shell/CommandIds.h"
#include "gui/widgets/NumericControl.h"
#include "gui/window/MainFrameFixture.h"
#include "kernel/channel/MeanderCalculator.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

using ErodibilityId = ErodibilityInput::ControlId;

class ErodibilityInputWindowTest : public test::MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        // Registers the frame as the application's top window for the length of the test; TearDown
        // withdraws it again.
        wxTheApp->SetTopWindow(_frame);
        _page = test::findWindows<ErodibilityInput>(_frame).at(0);
        _channel = test::findWindows<NetworkInput>(_frame).at(0);
    }
    // Runs in the reverse order of SetUp: the application lets go of the frame before the base
    // fixture cleans up, so it is not left pointing at a window that may be gone.
    void TearDown() override {
        wxTheApp->SetTopWindow(nullptr);
        MainFrameFixture::TearDown();
    }

    // Reads the page's whole record, changes the wavelength and writes the record back, so the
    // other channel values stay as they were. The tests call refreshAutoValue() afterwards to
    // bring the erodibility box up to date.
    void setWavelength(double wavelength) const {
        NetworkParams params;
        _channel->getParams(params);
        params.wavelength = wavelength;
        _channel->setParams(params);
    }
    // SetValue() changes the button without sending an event, so the event is built and delivered
    // by hand. The value is set first, so that a handler asking the button for its state finds it
    // pressed.
    void pressAuto() const {
        wxToggleButton* toggle = test::findWindows<wxToggleButton>(_page).at(0);
        toggle->SetValue(true);
        wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
        event.SetEventObject(toggle);
        toggle->ProcessWindowEvent(event);
    }
    double coefficient() const {
        return dynamic_cast<NumericControl*>(_page->FindWindow(ErodibilityId::ID_COEFFICIENT))->getDouble();
    }

    // Both pointers are borrowed from the frame's window tree and are looked up afresh for each
    // test.
    ErodibilityInput* _page = nullptr;
    NetworkInput* _channel = nullptr;
};

TEST_F(ErodibilityInputWindowTest, TheAutomaticCoefficientFollowsTheSquareRootOfTheWavelength) {
    const MeanderCalculator& calculator = *MainFrame::get_meander_calculator();
    const double wavelength = calculator.defaultWavelength();
    const double coef = calculator.defaultErodCoef();
    // The factors are perfect squares, which keeps the expected results simple: 4 times the
    // wavelength gives sqrt(4) = 2 times the coefficient, and 9 times gives 3 times.
    const struct {
        double wavelength;
        double coefficient;
    } cases[] = {{wavelength, coef}, {4 * wavelength, 2 * coef}, {9 * wavelength, 3 * coef}};  // whole metres
    setWavelength(wavelength);
    pressAuto();
    for (const auto& c : cases) {
        setWavelength(c.wavelength);
        _page->refreshAutoValue();
        // Checks the number shown in the field; the next line checks the value the box computes
        // for it, so the two cannot drift apart unnoticed.
        EXPECT_DOUBLE_EQ(coefficient(), c.coefficient) << c.wavelength;
        EXPECT_DOUBLE_EQ(_page->autoValue(ErodibilityId::ID_COEFFICIENT), c.coefficient) << c.wavelength;
    }
    EXPECT_EQ(_page->autoValue(ErodibilityId::ID_OFFSET), 0.0);
    // Showing a record returns the field to the user's hand.
    ErodibilityParams params;
    params.coefficient = 5e-8;
    _page->setParams(params);
    // The loop left the wavelength at 9 times the default. Moving it and refreshing would rewrite
    // a field that was still automatic, so finding 5e-8 afterwards shows that setParams() ended
    // that mode.
    setWavelength(wavelength);
    _page->refreshAutoValue();
    EXPECT_DOUBLE_EQ(coefficient(), 5e-8);
}

TEST_F(ErodibilityInputWindowTest, TheChannelTabShowsTheBoxWithTheMapRange) {
    Project* project = _frame->get_project();
    ASSERT_NE(project, nullptr);
    // The stream is a temporary, destroyed at the end of this statement, so the map is flushed and
    // closed before the page is given its name. The grid has 3 x 2 nodes, hence six values,
    // running from 1 to 3.
    std::ofstream(project->erodibilityDir() + "relief.kvx")
        << "KVX_DIM 2\nKVX_VERSION 1\nKVX_LOCATION 0 0 0\nKVX_ROTATION 0\nKVX_ORIGIN 0 0\n"
           "KVX_NB_NODES 3 2\nKVX_LAGS 10 10\nKVX_ORDER +X +Y +Z\nKVX_NB_VARIABLES 1\n"
           "KVX_VARIABLE_1 E Erodibility\nKVX_UNDEFINED_1 NA\nKVX_VALUES \n1\n2\n3\n3\n2\n1\n";
    ErodibilityParams params;
    params.mode = ErodibilityParams::RELATIVE_MAP;
    params.mapFile = "relief.kvx";
    params.coefficient = 2e-8;
    params.offset = 0.0;
    _page->setParams(params);
    auto* notebook = dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK));
    // Finds the tab by its label, so this test does not depend on the order of the pages.
    for (size_t tab = 0; tab < notebook->GetPageCount(); ++tab)
        if (notebook->GetPageText(tab) == "Channel") notebook->SetSelection(tab);
    test::showOnScreen(_frame);
    EXPECT_TRUE(_page->IsShownOnScreen());
    // More than one colour in the picture means that the box was really drawn and is not a blank
    // area.
    EXPECT_GT(test::countColours(test::saveScreenshot(_page, "channel_erodibility_box")), 1u);
    test::saveScreenshot(_frame, "channel_tab_erodibility");
    // The expected range fits a map taken relative to its mean: the six values add up to 12, so
    // the mean is 2, and 1 / 2 * 2e-8 = 1e-8 while 3 / 2 * 2e-8 = 3e-8. The zero offset adds
    // nothing.
    EXPECT_EQ(dynamic_cast<wxStaticText*>(_page->FindWindow(ErodibilityId::ID_RANGE_B))->GetLabelText(),
              "Absolute: Min=1.00e-08 / Max=3.00e-08");
}

}  // namespace
}  // namespace ravol
