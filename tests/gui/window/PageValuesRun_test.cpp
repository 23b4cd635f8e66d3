// A run launched from the window after editing the Domain and Channel pages: the kernel runs with
// the values typed, and the journal sequence the project writes holds them.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <sstream>
#include <string>

#include "gui/panels/DomainInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/project/Project.h"
#include "gui/window/RunningFrame.h"
#include "support/TempDir.h"

namespace ravol {
namespace {

using test::parameters;
using test::simulator;

/// The value of the journal line whose label is `label`; empty when no line has it.
std::string journalValue(const std::string& journal, const std::string& label) {
    std::istringstream lines(journal);
    for (std::string line; std::getline(lines, line);) {
        const size_t mark = line.find("# ");
        if (mark == std::string::npos || line.substr(mark + 2) != label) continue;
        return line.substr(0, line.find(' '));
    }
    return "";
}

class PageValuesRun : public test::RunningFrame {
protected:
    /// Types a text into a page's field as the user does.
    static void type(wxWindow* field, const char* text) { dynamic_cast<wxTextCtrl*>(field)->SetValue(text); }
    static void chooseNodeCounts(DomainInput* page) {
        auto* radio = dynamic_cast<wxRadioButton*>(page->FindWindow(DomainInput::ID_NODE_MODE));
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, DomainInput::ID_NODE_MODE);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->ProcessWindowEvent(event);
    }
};

TEST_F(PageValuesRun, TheKernelAndTheJournalHoldTheValuesTypedOnThePages) {
    auto* domain = test::findWindows<DomainInput>(_frame).at(0);
    chooseNodeCounts(domain);
    type(domain->FindWindow(DomainInput::ID_NX), "70");
    type(domain->FindWindow(DomainInput::ID_LAG_Y), "12");
    auto* channel = test::findWindows<NetworkInput>(_frame).at(0);
    type(wxWindow::FindWindowByName("maxDepth", channel), "4");
    type(channel->FindWindow(NetworkInput::ID_WIDTH), "40");
    type(channel->FindWindow(NetworkInput::ID_WAVELENGTH), "480");

    runUntil(5);
    ASSERT_EQ(simulator().getIteration(), 5);

    EXPECT_EQ(parameters().getInt("DOMAIN_NX"), 70);
    EXPECT_EQ(parameters().getDouble("DOMAIN_DY"), 12);
    EXPECT_EQ(parameters().getDouble("CHNL_MAX_DEPTH"), 4);
    EXPECT_EQ(parameters().getDouble("CHNL_WIDTH"), 40);
    EXPECT_EQ(parameters().getDouble("CHNL_WAVELENGTH"), 480);
    const std::string journal = test::TempDir::read(_frame->get_project()->currentJournalPath());
    const struct {
        const char* label;
        const char* value;
    } expected[] = {
        {"Domain / Dimensions / Number of nodes along X", "70"},
        {"Domain / Lags / Lag Y (m)", "12"},
        {"Channel / Max Depth (m)", "4"},
        {"Channel / Width (m)", "40"},
        {"Channel / Wavelength (m)", "480"},
    };
    for (const auto& e : expected) EXPECT_EQ(journalValue(journal, e.label), e.value) << e.label;
}

}  // namespace
}  // namespace ravol
