/*
 * Builds the program's input pages from one table and checks what they share: parent, window name,
 * title, tab traversal and, but for two of them, the BasePanel base class. Each table row carries
 * a factory, so the table-driven tests create the pages alike on the fixture's frame. That frame
 * owns the pages as their parent, and destroying it in TearDown removes them. A small subclass of
 * BasePanel opens up the stored project pointer, to show that each call of setProject replaces it,
 * with null as well.
 */
#include "gui/panels/BasePanel.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "gui/panels/AggradationInput.h"
#include "gui/panels/AvulsionInput.h"
#include "gui/panels/DomainInput.h"
#include "gui/panels/EquilibriumProfileInput.h"
#include "gui/panels/ErodibilityInput.h"
#include "gui/panels/GrainsizeInput.h"
#include "gui/panels/MassBalanceInput.h"
#include "gui/panels/MiscInput.h"
#include "gui/panels/NetworkInput.h"
#include "gui/panels/NexusInput.h"
#include "gui/panels/SedimentInput.h"
#include "gui/panels/SimuParamInput.h"
#include "gui/panels/SurfaceInput.h"
#include "gui/panels/WellsInput.h"
#include "gui/panels/ZCutInput.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol {
namespace {

/// Builds one page on a parent; the wells page also takes the facies colours.
using Make = std::function<wxPanel*(wxWindow*, FaciesColorMap&)>;

// Serves the pages whose constructor needs just a parent. The colours are taken and ignored so
// that the signature fits Make; a page that needs them brings its own lambda, as the wells page
// does.
template <class Page>
wxPanel* make(wxWindow* parent, FaciesColorMap&) {
    return new Page(parent);
}

// The page string labels failures and also picks out the two exceptions in the page family test,
// so it must stay in step with the class name used there.
struct PageCase {
    const char* page;
    Make make;
    const char* windowName;
    const char* title;
};

// "panel" is the name wxWidgets gives a wxPanel that sets none. The last two rows expect a name of
// their own, equal to their title.
const std::vector<PageCase> PAGES = {
    {"DomainInput", make<DomainInput>, "panel", "Domain"},
    {"SurfaceInput", make<SurfaceInput>, "panel", "Surface"},
    {"ZCutInput", make<ZCutInput>, "panel", "Graphical ZCut"},
    {"WellsInput", [](wxWindow* parent, FaciesColorMap& colors) { return new WellsInput(parent, colors); },
     "panel", "Wells"},
    {"ErodibilityInput", make<ErodibilityInput>, "panel", "Erodibility"},
    {"NetworkInput", make<NetworkInput>, "panel", "Channel"},
    {"AvulsionInput", make<AvulsionInput>, "panel", "Avulsion"},
    {"SedimentInput", make<SedimentInput>, "panel", "Sediment Load"},
    {"GrainsizeInput", make<GrainsizeInput>, "panel", "Grain Size"},
    {"MassBalanceInput", make<MassBalanceInput>, "panel", "Mass Balance (experimental)"},
    {"SimuParamInput", make<SimuParamInput>, "panel", "Simulation"},
    {"MiscInput", make<MiscInput>, "panel", "Miscellaneous"},
    {"NexusInput", make<NexusInput>, "panel", "Non-Expert User"},
    {"AggradationInput", make<AggradationInput>, "Aggradation", "Aggradation"},
    {"EquilibriumProfileInput", make<EquilibriumProfileInput>, "Equilibrium Profile", "Equilibrium Profile"},
};

/// The texts of a window's static texts and the titles of its boxes.
std::vector<std::string> texts(const wxWindow* window) {
    // Looks at direct children only, in creation order. Labels inside nested panels are not
    // collected, which is why a full page can be expected to yield just its title.
    std::vector<std::string> found;
    for (const wxWindow* child : window->GetChildren()) {
        if (dynamic_cast<const wxStaticText*>(child) != nullptr ||
            dynamic_cast<const wxStaticBox*>(child) != nullptr)
            found.push_back(child->GetLabel().utf8_string());
    }
    return found;
}

/// A frame to hold the pages, destroyed with the fixture.
class PageTest : public testing::Test {
protected:
    void SetUp() override { _parent = new wxFrame(nullptr, wxID_ANY, "pages"); }
    void TearDown() override {
        _parent->Destroy();
        test::pumpEvents();
    }
    wxFrame* _parent = nullptr;
    // WellsInput is handed this object by reference. As a fixture member it lives until after
    // TearDown has destroyed the frame.
    FaciesColorMap _colors;
};

TEST_F(PageTest, EveryPageIsATabTraversalPanelOfItsParentNamedAndTitledAfterItsGroup) {
    for (const PageCase& expected : PAGES) {
        wxPanel* page = expected.make(_parent, _colors);
        EXPECT_EQ(page->GetParent(), _parent) << expected.page;
        EXPECT_EQ(page->GetName(), expected.windowName) << expected.page;
        EXPECT_TRUE(page->HasFlag(wxTAB_TRAVERSAL)) << expected.page;
        // Compares the whole list, so a second label or box placed directly on the page fails as
        // surely as a wrong title.
        EXPECT_EQ(texts(page), std::vector<std::string>{expected.title}) << expected.page;
        EXPECT_GT(page->GetBestSize().y, 0) << expected.page;
    }
}

TEST_F(PageTest, OnlyTheAggradationAndEquilibriumProfilePagesStandOutsideThePageFamily) {
    for (const PageCase& expected : PAGES) {
        // The factories return wxPanel, so the cast finds out at run time whether the page derives
        // from BasePanel; it gives null if not.
        auto* page = dynamic_cast<BasePanel*>(expected.make(_parent, _colors));
        const std::string name = expected.page;
        // Checks both directions: the two named pages must fail the cast, and the others must pass
        // it.
        EXPECT_EQ(page == nullptr, name == "AggradationInput" || name == "EquilibriumProfileInput") << name;
        // The checks below call through the BasePanel pointer, which is null for the two
        // outsiders.
        if (page == nullptr) continue;
        // GetBorder returns just the border bits of the window style, so other style flags do not
        // disturb the comparison.
        EXPECT_EQ(page->GetBorder(), wxBORDER_NONE) << name;
        // No page has automatic values yet.
        for (int id : {INT_MIN, int{wxID_ANY}, 0, 1, page->GetId(), INT_MAX})
            EXPECT_EQ(page->autoValue(id), 0.0) << name;
    }
}

/// Lets the tests read the project a page was given.
class ProjectProbe : public BasePanel {
public:
    using BasePanel::BasePanel;
    // Reads the base class's own pointer, so the test sees what setProject stored and not a copy.
    Project* project() const { return _project; }
};

TEST_F(PageTest, APageKeepsTheProjectItWasGivenUntilTheNextOne) {
    auto* page = new ProjectProbe(_parent);
    EXPECT_EQ(page->project(), nullptr);
    // Two bytes lend their addresses as distinct non-null project pointers. The strictest standard
    // alignment makes each address suitable for a cast to Project*, but there is no Project behind
    // it, so nothing may dereference it.
    alignas(std::max_align_t) char first = 0;
    alignas(std::max_align_t) char second = 0;
    // The page only keeps the pointer; it never reaches the project.
    for (Project* project : {reinterpret_cast<Project*>(&first), reinterpret_cast<Project*>(&second),
                             static_cast<Project*>(nullptr)}) {
        // The list ends with null, so the page must also let go of a project and not just swap one
        // for another.
        page->setProject(project);
        EXPECT_EQ(page->project(), project);
    }
}

}  // namespace
}  // namespace ravol
