/*
 * Lays out the conditioning statistics of a simulation against its wells in one resizable dialog.
 * From top to bottom come a text summary of the totals, a notebook with one grid per well, a grid
 * of the totals and the two buttons. Both kinds of grid go through fillWellGrid, which walks
 * COLUMNS for headings and values, so they share one layout. The figures come from the given
 * WellStat records; only the matching percentage is computed here.
 */
#include "gui/analysis/WellStatDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <array>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

// One grid column: its heading in either vocabulary, the WellStat row that feeds it, and whether
// its values are lengths shown with an m suffix.
struct GridColumn {
    const char* fluvial;
    const char* turbidite;
    WellStat::Row row;
    bool metres;
};

// The order here is the order on screen, and the grid takes its column count from this array. The
// size is written out, so an added entry needs the 10 raised too.
constexpr std::array<GridColumn, 10> COLUMNS = {{
    {"Bottom", "Bottom", WellStat::Bottom, true},
    {"Top", "Top", WellStat::Top, true},
    {"Length", "Length", WellStat::Length, true},
    {"Sand", "Sand", WellStat::Sand, false},
    {"Mud Plug", "Hemipelagic Plug", WellStat::MpHp, false},
    {"Channel", "Channel", WellStat::Channel, false},
    {"Levee", "Levee", WellStat::Lv, false},
    {"Overbank", "Overbank", WellStat::Ob, false},
    {"Wetland", "Pelagic", WellStat::WlPl, false},
    {"Total", "Total", WellStat::Total, false},
}};

// Lobe models share the turbidite headings. Without an installed simulator the parameters are null
// and the fluvial headings are used.
bool turbiditeLabels() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && (parameters->isTurbidite() || parameters->isLobe());
}

/// The matching line of a facies group: its share of the data found in the simulation as well.
wxString matchingLine(const char* group, const WellStat& total, WellStat::Row row) {
    const double data = total.value(row, WellStat::Data);
    // The test keeps a zero share out of the division. With 0.40 in the data and 0.30 matched the
    // line ends in 75.00%; with no data it reads N/A.
    if (data > 0)
        return wxString::Format("- Matching at %s (%%) : %.2f%%\n", group,
                                100.0 * total.value(row, WellStat::Match) / data);
    return wxString::Format("- Matching at %s (%%) : N/A\n", group);
}

wxGrid* newGrid(wxWindow* parent) {
    return new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS);
}

}  // namespace

WellStatDialog::WellStatDialog(const WellStat& total, const std::vector<WellStat>& perWell, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Well Conditioning Statistics", wxDefaultPosition, wxSize(800, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxVSCROLL | wxALWAYS_SHOW_SB,
               "dialog") {
    auto* column = new wxBoxSizer(wxVERTICAL);
    addSummary(column, total);
    addBoldLine(column, "Wells");
    auto* wells = new wxNotebook(this, wxID_ANY);
    column->Add(wells, 1, wxEXPAND | wxALL, BORDER);
    for (const WellStat& record : perWell) {
        auto* page =
            new wxScrolledWindow(wells, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL);
        page->SetScrollbars(SCROLL_UNIT, SCROLL_UNIT, SCROLL_UNITS, SCROLL_UNITS);
        page->EnableScrolling(true, true);
        auto* pageColumn = new wxBoxSizer(wxVERTICAL);
        wxGrid* grid = newGrid(page);
        fillWellGrid(grid, record);
        pageColumn->Add(grid, 1, wxEXPAND | wxALL, BORDER);
        page->SetSizerAndFit(pageColumn);
        // The last argument selects the page as it is added, so the dialog opens on the last well
        // of perWell.
        wells->AddPage(page, wxString::FromUTF8(record._name), true);
    }
    addBoldLine(column, wxString::FromUTF8(total._name));
    wxGrid* global = newGrid(this);
    fillWellGrid(global, total);
    column->Add(global, 1, wxEXPAND | wxALL, BORDER);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Save"), 0, wxALIGN_CENTER | wxALL, BORDER);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER | wxALL, BORDER);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, BORDER);
    // The grids ask for all keys through wxWANTS_CHARS, Return and Escape included; the
    // accelerators tie these two keys to the button ids.
    std::array<wxAcceleratorEntry, 2> keys = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_RETURN, wxID_OK),
                                              wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
    SetSizer(column);
    // Fit needs the sizer in place and replaces the 800 by 600 start size; centring comes last
    // because it depends on the final size.
    Fit();
    Centre(wxBOTH);
}

void WellStatDialog::addSummary(wxSizer* column, const WellStat& total) {
    addBoldLine(column, "\nMatching Data up to Active Level:");
    addLine(column, wxString::Format("- Well Sand Proportion (Net to Gross) : %.2f",
                                     total.value(WellStat::Sand, WellStat::Data)));
    addLine(column, wxString::Format("- Simulation Sand Proportion (Net to Gross) : %.2f",
                                     total.value(WellStat::Sand, WellStat::Simu)));
    addLine(column, matchingLine("Sand", total, WellStat::Sand));
    addLine(column, wxString::Format("- Well Channelized Facies Proportion : %.2f",
                                     total.value(WellStat::Channel, WellStat::Data)));
    addLine(column, wxString::Format("- Simulation Channelized Facies Proportion : %.2f",
                                     total.value(WellStat::Channel, WellStat::Simu)));
    addLine(column, matchingLine("Channelized Facies", total, WellStat::Channel));
}

void WellStatDialog::addBoldLine(wxSizer* column, const wxString& text) {
    auto* line = new wxStaticText(this, wxID_ANY, text);
    // GetFont returns a copy, so the bold weight takes effect only through SetFont.
    wxFont font = line->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    line->SetFont(font);
    column->Add(line, 0, wxEXPAND);
}

void WellStatDialog::addLine(wxSizer* column, const wxString& text) {
    column->Add(new wxStaticText(this, wxID_ANY, text), 0, wxEXPAND);
}

void WellStatDialog::fillWellGrid(wxGrid* grid, const WellStat& record) {
    wxFont labels = grid->GetLabelFont();
    labels.SetWeight(wxFONTWEIGHT_NORMAL);
    grid->SetLabelFont(labels);
    grid->SetScrollbars(SCROLL_UNIT, SCROLL_UNIT, SCROLL_UNITS, SCROLL_UNITS);
    grid->EnableScrolling(false, true);
    // The table must exist before labels or cells can be set. Its 3 rows match rows and rowLabels,
    // which run in parallel.
    grid->CreateGrid(3, static_cast<int>(COLUMNS.size()));
    const bool turbidite = turbiditeLabels();
    const WellStat::Column rows[] = {WellStat::Data, WellStat::Simu, WellStat::Match};
    const char* const rowLabels[] = {"Data", "Simulation", "Matching"};
    for (int r = 0; r < 3; ++r) grid->SetRowLabelValue(r, rowLabels[r]);
    grid->EnableEditing(false);
    for (size_t c = 0; c < COLUMNS.size(); ++c) {
        const GridColumn& column = COLUMNS[c];
        grid->SetColLabelValue(static_cast<int>(c), turbidite ? column.turbidite : column.fluvial);
        for (int r = 0; r < 3; ++r) {
            // The grid is turned against the record: a WellStat row becomes a grid column, while
            // Data, Simu and Match become the grid rows. A length of 12.5 shows as 12.50m, a share
            // of 0.25 as 0.25.
            const double value = record.value(column.row, rows[r]);
            grid->SetCellValue(r, static_cast<int>(c),
                               wxString::Format(column.metres ? "%.2fm" : "%.2f", value));
        }
    }
    showWholeLabels(grid);
}

void WellStatDialog::showWholeLabels(wxGrid* grid) {
    grid->AutoSizeColumns(false);
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
        // The content width is noted before the label sizing overwrites it, then the larger one
        // wins: content 40 and label 110 give 110, content 60 and label 45 give 60.
        const int content = grid->GetColSize(c);
        grid->AutoSizeColLabelSize(c);
        grid->SetColSize(c, std::max(content, grid->GetColSize(c)));
    }
}

}  // namespace ravol
