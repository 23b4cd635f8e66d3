#pragma once

#include <wx/dialog.h>

#include <vector>

#include "kernel/wells/WellStat.h"

class wxGrid;
class wxSizer;

namespace ravol {

/// How well the simulated deposits honour the conditioning wells: the global sand and channelized
/// matching as text, one table per well in a notebook, then the global table; ends with Save or
/// Cancel. The records stay the caller's.
class WellStatDialog : public wxDialog {
public:
    WellStatDialog(const WellStat& total, const std::vector<WellStat>& perWell, wxWindow* parent);

    /// One read-only table of 3 rows (data, simulation, matching) by 10 columns from one record.
    static void fillWellGrid(wxGrid* grid, const WellStat& record);

private:
    /// Widens the columns whose label is longer than their cells ("Hemipelagic Plug").
    static void showWholeLabels(wxGrid* grid);
    /// The bold heading line and the six global matching lines.
    void addSummary(wxSizer* column, const WellStat& total);
    void addBoldLine(wxSizer* column, const wxString& text);
    void addLine(wxSizer* column, const wxString& text);
};

}  // namespace ravol
