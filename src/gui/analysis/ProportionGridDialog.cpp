#include "gui/analysis/ProportionGridDialog.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <algorithm>
#include <array>
#include <functional>

#include "gui/widgets/WindowLayout.h"
#include "kernel/wells/Proportion.h"

namespace ravol {
namespace {

/// Rows a grid shows before it scrolls to the others.
constexpr int SHOWN_ROWS = 5;
/// Room left around the widest text of a column [pixels].
constexpr int TEXT_MARGIN = 10;

/// Fills one row from column 2 on: the class shares, the shown bands, the sand share and, with
/// `total`, the sum of the shares and shown bands (sand apart).
void fillShares(wxGrid* grid, int row, const Proportion& p, MP_int level, bool removed, bool unavailable,
                bool total) {
    int column = 2;
    double sum = 0;
    const auto put = [&](double value, bool summed) {
        grid->SetCellValue(row, column++, wxString::Format("%.3f", value));
        if (summed) sum += value;
    };
    for (const auto& share : p._patt) put(share[level], true);
    if (removed) put(p._premoved[level], true);
    if (unavailable) put(p._punavailable[level], true);
    put(p._psand[level], false);
    if (total) put(sum, false);
}

void fillBounds(wxGrid* grid, int row, double bottom, double top) {
    grid->SetCellValue(row, 0, wxString::Format("%.2f", bottom));
    grid->SetCellValue(row, 1, wxString::Format("%.2f", top));
}

/// The longest of `count` texts: of texts in one format, the widest.
wxString longest(int count, const std::function<wxString(int)>& text) {
    wxString found;
    for (int i = 0; i < count; ++i) {
        const wxString candidate = text(i);
        if (candidate.length() > found.length()) found = candidate;
    }
    return found;
}

/// Every column as wide as its title or its longest figure, and the row titles as wide as the
/// longest. Only the longest text is measured, not every cell.
void fitColumns(wxGrid* grid) {
    wxClientDC dc(grid);
    const int rows = grid->GetNumberRows();
    dc.SetFont(grid->GetLabelFont());
    const int rowTitles =
        dc.GetTextExtent(longest(rows, [grid](int r) { return grid->GetRowLabelValue(r); })).x + TEXT_MARGIN;
    grid->SetRowLabelSize(std::max(grid->GetRowLabelSize(), rowTitles));
    for (int c = 0; c < grid->GetNumberCols(); ++c) {
        dc.SetFont(grid->GetDefaultCellFont());
        const int figures =
            dc.GetTextExtent(longest(rows, [grid, c](int r) { return grid->GetCellValue(r, c); })).x;
        dc.SetFont(grid->GetLabelFont());
        const int title = dc.GetTextExtent(grid->GetColLabelValue(c)).x;
        const int width = std::max(figures, title) + TEXT_MARGIN;
        grid->SetColMinimalWidth(c, width);
        grid->SetColSize(c, width);
    }
}

/// The grid asks for its titles and up to SHOWN_ROWS rows: a grid of many levels scrolls inside
/// the dialog instead of stretching it past the screen.
void limitSize(wxGrid* grid) {
    int width = grid->GetRowLabelSize() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, grid);
    for (int c = 0; c < grid->GetNumberCols(); ++c) width += grid->GetColSize(c);
    int height = grid->GetColLabelSize() + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, grid);
    for (int r = 0; r < std::min(grid->GetNumberRows(), SHOWN_ROWS); ++r) height += grid->GetRowSize(r);
    grid->SetMinSize(wxSize(width, height));
}

}  // namespace

ProportionGridDialog::ProportionGridDialog(const Proportions& props, const Proportion& global, bool removed,
                                           bool unavailable, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Proportion Statistics", wxDefaultPosition, wxSize(800, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxALWAYS_SHOW_SB | wxVSCROLL,
               "dialog") {
    build(props, &global, removed, unavailable);
    std::array<wxAcceleratorEntry, 2> keys = {wxAcceleratorEntry(wxACCEL_NORMAL, WXK_RETURN, wxID_OK),
                                              wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL)};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(keys.size()), keys.data()));
}

ProportionGridDialog::ProportionGridDialog(const Proportions& props, bool removed, bool unavailable,
                                           wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Proportion Statistics", wxDefaultPosition, wxSize(800, 600),
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxALWAYS_SHOW_SB | wxVSCROLL,
               "dialog") {
    build(props, nullptr, removed, unavailable);
}

void ProportionGridDialog::build(const Proportions& props, const Proportion* global, bool removed,
                                 bool unavailable) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const auto& proportion : props)
        column->Add(newGrid(*proportion, global, removed, unavailable), 1, wxEXPAND | wxALL, BORDER);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "Save"), 0, wxALIGN_CENTER | wxALL, BORDER);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALIGN_CENTER | wxALL, BORDER);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, BORDER);
    SetSizer(column);
    SetMinSize(column->GetMinSize());
    Centre(wxBOTH);
}

wxGrid* ProportionGridDialog::newGrid(const Proportion& p, const Proportion* global, bool removed,
                                      bool unavailable) {
    auto* grid = new wxGrid(this, 1, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    grid->SetScrollbars(20, 20, 50, 50);
    grid->EnableScrolling(true, true);
    const bool total = global != nullptr;
    const int levels = p._nl;
    const int columns = p.nbColumns(removed, unavailable, total, false);
    grid->CreateGrid(levels + (total ? 1 : 0), columns);
    grid->BeginBatch();
    for (int i = 0; i < levels; ++i) grid->SetRowLabelValue(i, wxString::Format("Level %i", i + 1));
    for (int c = 0; c < columns; ++c)
        grid->SetColLabelValue(c, wxString::FromUTF8(p.columnTitle(c, removed, unavailable, total, false)));
    grid->EnableEditing(false);
    const double d = (p._max - p._min) / p._nl;
    double bottom = p._min;
    for (int i = 0; i < levels; ++i, bottom += d) {
        fillBounds(grid, i, bottom, bottom + d);
        fillShares(grid, i, p, i, removed, unavailable, total);
    }
    if (total) {
        grid->SetRowLabelValue(levels, "Total");
        fillBounds(grid, levels, global->_min, global->_max);
        fillShares(grid, levels, *global, 0, removed, unavailable, true);
    }
    fitColumns(grid);
    limitSize(grid);
    grid->EndBatch();
    return grid;
}

}  // namespace ravol
