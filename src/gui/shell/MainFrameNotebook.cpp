// The parameter notebook of the main window: nine scrolled pages of parameter panels and the
// Summary tab.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <array>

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
#include "gui/shell/MainFrame.h"
#include "gui/widgets/WindowLayout.h"

namespace ravol {
namespace {

// Builds the notebook of the main window and registers its panels. Each tab takes the same path:
// `newPage` makes a window and a loose sizer, `stack` puts panels into the sizer, and `addPage`
// joins the two and hands the window to the notebook. The frame keeps the panel pointers in its
// members, and the callbacks given to some panels lead back into the frame. `list_pages` runs
// last, because it pairs the finished panels with the labels of the Summary tab.
constexpr int SUMMARY_BORDER = 1;
// Counted in scroll units, not pixels: if a unit were 10 pixels, 50 units would make a scrollable
// area of 500 by 500 pixels.
constexpr int VIRTUAL_UNITS = 50;
constexpr int SYSTEM_CHOICE_WIDTH = 200;
constexpr int RESTORE_WIDTH = 250;

/// The Summary tab's texts until the pages' summaries replace them, from top to bottom.
constexpr std::array<const char*, 12> SUMMARY_TEXTS = {
    "Domain:",       "Imported Topography:",  "Wells:",       "Erodibility:",   "Channel:",
    "Avulsions:",    "Equilibrium Profile:",  "Aggradation:", "Sediment Load:", "Grain Size:",
    "Mass Balance:", "Graphical ZCut option:"};

/// The lines of the Summary tab, in `SUMMARY_TEXTS`.
enum SummaryLine : size_t {
    // The values count up from 0 in the order of `SUMMARY_TEXTS`, so `ZCUT_LINE` is 11, the last
    // of 12. A text that moves must take its enumerator along: the compile-time check in
    // `build_summary_page` compares sizes, not order.
    DOMAIN_LINE,
    TOPOGRAPHY_LINE,
    WELLS_LINE,
    ERODIBILITY_LINE,
    CHANNEL_LINE,
    AVULSIONS_LINE,
    EQUILIBRIUM_PROFILE_LINE,
    AGGRADATION_LINE,
    SEDIMENT_LINE,
    GRAIN_SIZE_LINE,
    MASS_BALANCE_LINE,
    ZCUT_LINE
};

/// A scrolled page of the notebook and the sizer that stacks its items from top to bottom.
struct Page {
    wxScrolledWindow* window;
    // Belongs to no window until `addPage` attaches it, so each page made must also be added.
    wxBoxSizer* sizer;
};

Page newPage(wxNotebook* notebook) {
    return {new wxScrolledWindow(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL,
                                 "panel"),
            new wxBoxSizer(wxVERTICAL)};
}

/// Stacks an item under the previous ones, as wide as the page.
template <class Item>
Item* stack(const Page& page, Item* item, int border = BORDER) {
    // Proportion 0 keeps the item's own height while `wxEXPAND` stretches its width. The item may
    // be a window or a nested sizer, and it is returned with its own type so that a member can be
    // assigned in the same statement.
    page.sizer->Add(item, 0, wxEXPAND | wxALL, border);
    return item;
}

/// Sets the page's scrolling and sizer and adds it to the notebook as the selected tab.
void addPage(wxNotebook* notebook, const Page& page, const wxString& title) {
    page.window->SetScrollbars(SCROLL_UNIT, SCROLL_UNIT, VIRTUAL_UNITS, VIRTUAL_UNITS);
    // Vertical scrolls copy what is shown; horizontal ones repaint the whole page.
    page.window->EnableScrolling(false, true);
    // Comes after the stacking, so that the fit counts all the items. From here on the window owns
    // the sizer.
    page.window->SetSizerAndFit(page.sizer);
    // `true` selects each tab as it is added, so the last one added, Summary, is in view when
    // `build_notebook` returns.
    notebook->AddPage(page.window, title, true);
}

}  // namespace

void MainFrame::build_notebook() {
    _notebook = new wxNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize, 0, "notebook");
    _main_sizer->Add(_notebook, 1, wxEXPAND | wxALL, BORDER);
    build_initialization_page();
    build_parameter_pages();
    build_summary_page();
    list_pages();
}

void MainFrame::build_initialization_page() {
    const Page page = newPage(_notebook);
    // The callback collects and reloads all the pages, so it may run only once the whole notebook
    // is built and listed. Its result tells the panel whether the targets were applied.
    _nexus_input = stack(page, new NexusInput(page.window, [this](const NexusParameters& targets) {
                             return apply_nexus_params(targets);
                         }));
    // `set_flattening_used` reaches the wells and equilibrium profile panels, which are built
    // later: the callback must not fire during construction.
    _domain_input =
        stack(page, new DomainInput(page.window, [this](bool used) { set_flattening_used(used); }));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page.window, wxID_ANY, "System Type:"), 0, wxALIGN_CENTER | wxLEFT | wxRIGHT,
             BORDER);
    _system_type_choice =
        new wxChoice(page.window, ID_SYSTEM_TYPE, wxDefaultPosition, wxSize(SYSTEM_CHOICE_WIDTH, -1));
    row->Add(_system_type_choice, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    _restore_defaults_button = new wxButton(page.window, ID_RESTORE_DEFAULTS, "Restore Default Parameters",
                                            wxDefaultPosition, wxSize(RESTORE_WIDTH, -1));
    row->Add(_restore_defaults_button, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, BORDER);
    stack(page, row);
    // The order matters: the positions 0 and 1 are what `FLUVIAL_CHOICE` and `TURBIDITE_CHOICE`
    // stand for in MainFramePanels.cpp.
    _system_type_choice->Append("Fluvial");
    _system_type_choice->Append("Turbidite");
    // A selection made from code sends no choice event, so the question of `on_system_type` is not
    // asked here.
    _system_type_choice->SetSelection(0);
    addPage(_notebook, page, "Initialization");
}

void MainFrame::build_parameter_pages() {
    Page page = newPage(_notebook);
    _surface_input = stack(page, new SurfaceInput(page.window));
    _zcut_input = stack(page, new ZCutInput(page.window));
    addPage(_notebook, page, "Topography");

    page = newPage(_notebook);
    // The callback collects the pages first, so the project it returns holds the values as last
    // edited.
    _wells_input = stack(page, new WellsInput(page.window, _facies_colors, [this] {
                             collect_panels();
                             return get_project();
                         }));
    addPage(_notebook, page, "Wells");

    page = newPage(_notebook);
    // This panel is built before the channel panel it asks about. The lambda therefore reads
    // `_network_input` at the time of the call, and answers with an empty text while there is
    // none.
    _erodibility_input = stack(
        page, new ErodibilityInput(
                  page.window, [this] { return get_channel_wavelength(); },
                  [this] {
                      return _network_input != nullptr ? _network_input->wavelengthUnknown() : std::string();
                  }));
    // The other direction of the link: the callback refreshes the erodibility panel, which already
    // exists at this point.
    _network_input = stack(page, new NetworkInput(page.window, [this] { refresh_erodibility_auto(); }));
    addPage(_notebook, page, "Channel");

    page = newPage(_notebook);
    _avulsion_input = stack(page, new AvulsionInput(page.window));
    addPage(_notebook, page, "Avulsions");

    page = newPage(_notebook);
    _equilibrium_profile_input = stack(page, new EquilibriumProfileInput(page.window));
    _aggradation_input = stack(page, new AggradationInput(page.window));
    addPage(_notebook, page, "Aggradation");

    page = newPage(_notebook);
    _sediment_input = stack(page, new SedimentInput(page.window));
    _grainsize_input = stack(page, new GrainsizeInput(page.window));
    _mass_balance_input = stack(page, new MassBalanceInput(page.window));
    // Needs both linked panels built, hence its place after the three `stack` calls.
    _grainsize_input->setLinkedPages(_mass_balance_input, _sediment_input);
    addPage(_notebook, page, "Grain Size");

    page = newPage(_notebook);
    _simu_param_input = stack(page, new SimuParamInput(page.window));
    addPage(_notebook, page, "Seed");

    page = newPage(_notebook);
    _misc_input = stack(page, new MiscInput(page.window));
    addPage(_notebook, page, "Miscellaneous");
}

void MainFrame::build_summary_page() {
    // The loop below indexes both arrays with one counter, so a difference in size has to stop the
    // build.
    static_assert(SUMMARY_TEXTS.size() == std::tuple_size_v<decltype(_summary_labels)>);
    const Page page = newPage(_notebook);
    for (size_t i = 0; i < _summary_labels.size(); ++i) {
        _summary_labels[i] =
            stack(page, new wxStaticText(page.window, wxID_ANY, SUMMARY_TEXTS[i]), SUMMARY_BORDER);
    }
    addPage(_notebook, page, "Summary");
}

void MainFrame::list_pages() {
    // The channel page comes before the erodibility page, whose automatic value follows the
    // channel's wavelength as it is loaded.
    _pages.add(_nexus_input);
    _pages.add(_domain_input, _summary_labels[DOMAIN_LINE]);
    _pages.add(_surface_input, _summary_labels[TOPOGRAPHY_LINE]);
    // The enumerator picks the label, not the order of the calls: this panel is added fourth but
    // writes to the bottom line of the tab.
    _pages.add(_zcut_input, _summary_labels[ZCUT_LINE]);
    _pages.add(_wells_input, _summary_labels[WELLS_LINE]);
    _pages.add(_network_input, _summary_labels[CHANNEL_LINE]);
    _pages.add(_erodibility_input, _summary_labels[ERODIBILITY_LINE]);
    _pages.add(_avulsion_input, _summary_labels[AVULSIONS_LINE]);
    _pages.add(_equilibrium_profile_input, _summary_labels[EQUILIBRIUM_PROFILE_LINE]);
    _pages.add(_aggradation_input, _summary_labels[AGGRADATION_LINE]);
    _pages.add(_sediment_input, _summary_labels[SEDIMENT_LINE]);
    _pages.add(_grainsize_input, _summary_labels[GRAIN_SIZE_LINE]);
    _pages.add(_mass_balance_input, _summary_labels[MASS_BALANCE_LINE]);
    // This panel and the next are listed without a label, like the Nexus panel: they have no line
    // on the Summary tab.
    _pages.add(_simu_param_input);
    _pages.add(_misc_input);
}

}  // namespace ravol
