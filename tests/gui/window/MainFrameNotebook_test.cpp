/*
 * Checks the main window's notebook as the user meets it: the order of the tabs, the panels
 * stacked on each page, the summary headings, the system type row, scrolling and the painted
 * picture of each tab. The fixture reaches the notebook by its window id and a page by its index,
 * and reduces a page's sizer to pairs of class and name that can be compared with a table. The
 * same index serves the titles, the table of pages and the summary constant, so a tab that moves
 * must move in all of them. Layout is read from the sizers; the last two tests show the frame
 * first.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeindex>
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
#include "gui/shell/CommandIds.h"
#include "gui/window/MainFrameFixture.h"
#include "support/gui/GuiTestSupport.h"
#include "support/gui/ShowOnScreen.h"

namespace ravol {
namespace {

const std::vector<std::string> TAB_TITLES = {"Initialization", "Topography",  "Wells",      "Channel",
                                             "Avulsions",      "Aggradation", "Grain Size", "Seed",
                                             "Miscellaneous",  "Summary"};
// Index of the last entry of TAB_TITLES: ten titles, counted from 0.
constexpr size_t SUMMARY_TAB = 9;

/// One item of a page's sizer: the class of its window (or of its sizer) and the window's name.
struct Item {
    // Holds the class of the object itself, so a panel replaced by another with the same window
    // name still compares unequal.
    std::type_index type;
    std::string name;
    bool operator==(const Item&) const = default;
};

// Lets GoogleTest print both lists of a failed comparison readably; the class name has whatever
// form typeid gives on the platform.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << item.type.name() << " " << item.name;
}

class NotebookTest : public test::MainFrameFixture {
protected:
    // Null when no window has the id or when it is of another class. The first test asserts on
    // this, while page() relies on it.
    wxNotebook* notebook() const { return dynamic_cast<wxNotebook*>(_frame->FindWindow(ID_NOTEBOOK)); }
    wxScrolledWindow* page(size_t tab) const {
        return dynamic_cast<wxScrolledWindow*>(notebook()->GetPage(tab));
    }

    /// The items of a page's sizer, from top to bottom.
    std::vector<Item> items(size_t tab) const {
        std::vector<Item> found;
        for (const wxSizerItem* item : page(tab)->GetSizer()->GetChildren()) {
            // typeid of the dereferenced pointer gives the actual class, not the declared wxSizer
            // or wxWindow. An item that is not a sizer is taken to hold a window, so a spacer has
            // no place on these pages.
            if (item->IsSizer()) {
                found.push_back({typeid(*item->GetSizer()), ""});
            } else {
                found.push_back({typeid(*item->GetWindow()), item->GetWindow()->GetName().utf8_string()});
            }
        }
        return found;
    }
};

TEST_F(NotebookTest, TheTabsReadFromLeftToRightAndTheSummaryIsSelected) {
    ASSERT_NE(notebook(), nullptr);
    EXPECT_EQ(notebook()->GetName(), "notebook");
    ASSERT_EQ(notebook()->GetPageCount(), TAB_TITLES.size());
    for (size_t tab = 0; tab < TAB_TITLES.size(); ++tab) {
        EXPECT_EQ(notebook()->GetPageText(tab).utf8_string(), TAB_TITLES[tab]);
    }
    EXPECT_EQ(notebook()->GetSelection(), static_cast<int>(SUMMARY_TAB));
}

TEST_F(NotebookTest, EachPageStacksItsPanelsInOrderAcrossItsWidth) {
    const Item row{typeid(wxBoxSizer), ""};
    const Item text{typeid(wxStaticText), "staticText"};
    // One list per tab, in the order of TAB_TITLES. The first page ends in a row, a box sizer that
    // has no name, and the last holds twelve static texts, one per heading.
    const std::vector<std::vector<Item>> pages = {
        {{typeid(NexusInput), "panel"}, {typeid(DomainInput), "panel"}, row},
        {{typeid(SurfaceInput), "panel"}, {typeid(ZCutInput), "panel"}},
        {{typeid(WellsInput), "panel"}},
        {{typeid(ErodibilityInput), "panel"}, {typeid(NetworkInput), "panel"}},
        {{typeid(AvulsionInput), "panel"}},
        {{typeid(EquilibriumProfileInput), "Equilibrium Profile"}, {typeid(AggradationInput), "Aggradation"}},
        {{typeid(SedimentInput), "panel"},
         {typeid(GrainsizeInput), "panel"},
         {typeid(MassBalanceInput), "panel"}},
        {{typeid(SimuParamInput), "panel"}},
        {{typeid(MiscInput), "panel"}},
        std::vector<Item>(12, text),
    };
    for (size_t tab = 0; tab < pages.size(); ++tab) {
        EXPECT_EQ(items(tab), pages[tab]) << TAB_TITLES[tab];
        // The paragraphs of the summary stand closer, with 1 pixel around each, than the panels of
        // the other pages with 5.
        const int border = tab == SUMMARY_TAB ? 1 : 5;
        // Starts above any real position, so the first item passes; from then on an item may not
        // start above the bottom of the one before it.
        int bottom = -1;
        for (wxSizerItem* item : page(tab)->GetSizer()->GetChildren()) {
            EXPECT_EQ(item->GetProportion(), 0) << TAB_TITLES[tab];
            EXPECT_EQ(item->GetFlag(), wxEXPAND | wxALL) << TAB_TITLES[tab];
            EXPECT_EQ(item->GetBorder(), border) << TAB_TITLES[tab];
            if (item->IsWindow()) {
                // A sizer only places windows; the page has to be their parent for them to scroll
                // and be destroyed with it.
                EXPECT_EQ(item->GetWindow()->GetParent(), page(tab)) << TAB_TITLES[tab];
            }
            EXPECT_GE(item->GetPosition().y, bottom) << TAB_TITLES[tab];
            bottom = item->GetRect().GetBottom();
        }
    }
}

TEST_F(NotebookTest, TheSummaryShowsItsTwelveInitialHeadings) {
    const std::vector<std::string> texts = {
        "Domain:",      "Imported Topography:",  "Wells:",       "Erodibility:",   "Channel:",
        "Avulsions:",   "Equilibrium Profile:",  "Aggradation:", "Sediment Load:", "Grain size Control:",
        "MassBalance:", "Graphical ZCut option:"};
    std::vector<std::string> shown;
    for (const wxSizerItem* item : page(SUMMARY_TAB)->GetSizer()->GetChildren()) {
        // A page's paragraph opens with its heading, which ends at the first colon.
        const std::string text = item->GetWindow()->GetLabel().utf8_string();
        // In "Wells: none" the colon is at 5, so six characters stay, "Wells:". Without a colon
        // npos + 1 wraps to 0, the text becomes empty and the comparison fails.
        shown.push_back(text.substr(0, text.find(':') + 1));
    }
    EXPECT_EQ(shown, texts);
}

TEST_F(NotebookTest, TheSystemTypeRowOffersFluvialAndTurbiditeWithFluvialSelected) {
    // The row is the third item of the first page, after its two panels; GetSizer gives null if a
    // window stands there instead.
    wxSizer* row = page(0)->GetSizer()->GetItem(2)->GetSizer();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetItemCount(), 3u);
    // The typed zero picks the overload that takes an index; a bare 0 could also mean a null
    // window or sizer pointer.
    EXPECT_EQ(row->GetItem(size_t{0})->GetWindow()->GetLabel(), "System Type:");
    auto* choice = dynamic_cast<wxChoice*>(row->GetItem(1)->GetWindow());
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->GetId(), ID_SYSTEM_TYPE);
    const wxArrayString items = choice->GetStrings();
    EXPECT_EQ(std::vector<wxString>(items.begin(), items.end()),
              (std::vector<wxString>{"Fluvial", "Turbidite"}));
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(choice->GetSize().x, 200);
    auto* button = dynamic_cast<wxButton*>(row->GetItem(2)->GetWindow());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetId(), ID_RESTORE_DEFAULTS);
    EXPECT_EQ(button->GetLabel(), "Restore Default Parameters");
    EXPECT_EQ(button->GetSize().x, 250);
    for (const wxSizerItem* item : row->GetChildren()) {
        EXPECT_EQ(item->GetFlag(), wxALIGN_CENTER | wxLEFT | wxRIGHT);
        EXPECT_EQ(item->GetBorder(), 5);
    }
}

TEST_F(NotebookTest, EveryPageScrollsInTwentyPixelSteps) {
    for (size_t tab = 0; tab < TAB_TITLES.size(); ++tab) {
        ASSERT_NE(page(tab), nullptr) << TAB_TITLES[tab];
        EXPECT_EQ(page(tab)->GetName(), "panel");
        int x = 0;
        int y = 0;
        page(tab)->GetScrollPixelsPerUnit(&x, &y);
        EXPECT_EQ(x, 20) << TAB_TITLES[tab];
        EXPECT_EQ(y, 20) << TAB_TITLES[tab];
    }
}

TEST_F(NotebookTest, APageTallerThanTheWindowScrollsDownByTwentyPixelsAStep) {
    _frame->Show();
    notebook()->SetSelection(7);
    wxScrolledWindow* seed = page(7);
    // Three times the frame's height, so the page overflows whatever the window's size. The page
    // is its parent and deletes it.
    auto* tall = new wxPanel(seed, wxID_ANY, wxDefaultPosition, wxSize(10, 3 * _frame->GetSize().y));
    seed->GetSizer()->Add(tall, 0, wxEXPAND | wxALL, 5);
    // Makes the page's virtual size follow its sizer; without it the page would not know that it
    // had grown and would have nothing to scroll.
    seed->FitInside();
    test::pumpEvents();
    ASSERT_GT(seed->GetVirtualSize().y, seed->GetClientSize().y);
    EXPECT_TRUE(seed->HasScrollbar(wxVERTICAL));
    wxWindow* top = seed->GetSizer()->GetItem(size_t{0})->GetWindow();
    const int before = top->GetPosition().y;
    seed->Scroll(0, 3);
    test::pumpEvents();
    EXPECT_EQ(seed->GetViewStart().y, 3);
    // Three steps of 20 pixels move the contents up by 60.
    EXPECT_EQ(top->GetPosition().y, before - 60);
}

// The raw RGB bytes, three per pixel: an image of 2 x 1 gives 6. Two pictures of the same size are
// alike when the vectors are equal; an alpha channel is not part of them.
std::vector<unsigned char> pixels(const wxImage& image) {
    return {image.GetData(), image.GetData() + 3 * image.GetWidth() * image.GetHeight()};
}

TEST_F(NotebookTest, TheWindowShowsTheSummaryFirstAndEachTabInTurn) {
    test::paintedAfter(_frame, [&] { _frame->Show(); });
    const std::vector<unsigned char> first = pixels(test::screenshot(_frame));
    test::saveScreenshot(_frame, "main_window_shown");
    // Holds the opening picture from the start, so a tab that fails to repaint and still shows the
    // Summary is caught at its insert.
    std::set<std::vector<unsigned char>> seen{first};
    for (size_t tab = 0; tab < TAB_TITLES.size(); ++tab) {
        // A page already shown is not painted again.
        if (notebook()->GetSelection() != static_cast<int>(tab))
            test::paintedAfter(_frame, [&] { notebook()->SetSelection(tab); });
        const std::vector<unsigned char> shown = pixels(test::screenshot(_frame));
        std::string name = "main_window_" + std::to_string(tab) + "_" + TAB_TITLES[tab];
        // The title goes into a file name: "Grain Size" gives main_window_6_Grain_Size.
        std::replace(name.begin(), name.end(), ' ', '_');
        test::saveScreenshot(_frame, name);
        // The summary comes last in the loop, after the nine other pages, and has to look byte for
        // byte as it did at the start.
        if (tab == SUMMARY_TAB) {
            EXPECT_EQ(shown, first) << "the window did not open on the Summary tab";
        } else {
            EXPECT_TRUE(seen.insert(shown).second) << TAB_TITLES[tab] << " looks like an earlier tab";
        }
    }
}

}  // namespace
}  // namespace ravol
