#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel/inference/WellUnits.h"
#include "kernel/wells/Core.h"

class wxCheckBox;
class wxFlexGridSizer;
class wxStaticText;

namespace ravol {

class NumericControl;
class Project;
class Tracer;

/// The wells analysis tool: cuts the vertical extent of the project's wells into geological units
/// of similar sand (or channelized) share and infers, for each unit, the maximum channel depth [m],
/// the net to gross [%] and the sand-body extension index from the wells between its bottom and
/// top. One grid row per unit, top unit first; the units stay contiguous: a unit's top is the
/// bottom of the unit above. The wells are read once, when the tool is built; it changes no
/// parameter and no file.
class WellAnalysisDialog : public wxDialog {
public:
    /// Controls per grid row: label, Zmin, Zmax, Refresh, Hmax, N/G, Isbx. The grid's controls
    /// take their position in the grid as window id, the header row first.
    static constexpr int NB_GRID_CTRL = 7;
    enum GridColumn : int { LABEL, ZMIN, ZMAX, REFRESH, HMAX, NET_TO_GROSS, ISBX };

    /// Reads the project's wells and builds the tool with one unit; `closure_limit` [m] (1e30 for
    /// none) merges thinner beds in the inference. Without a project, a message log or readable
    /// wells it stays empty: see `isBuilt`.
    WellAnalysisDialog(wxWindow* parent, Project* project, double closure_limit);
    /// The tool ready to be shown; null when the wells cannot be read (the project has told the
    /// user why) or there is no project.
    static std::unique_ptr<WellAnalysisDialog> create(wxWindow* parent, Project* project,
                                                      double closure_limit);

    bool isBuilt() const { return _built; }
    /// The unit rows shown.
    int unitRows() const { return _rows; }
    /// The window id of a grid control of the row shown in place `row` (0 at the top).
    static int gridId(int row, GridColumn column) { return NB_GRID_CTRL * (row + 1) + column; }

    /// Clusters the wells into `count` units; INT_MAX asks for one unit spanning them all.
    WellUnits computeUnits(int32_t count);
    /// Rebuilds the rows for the count in the number-of-units field from a clustering result; a
    /// count of 0 does nothing, and a result of another count is reported in the tool's top row,
    /// the rows kept.
    void buildUnitRows(const WellUnits& units);
    /// Infers the three values of the row shown in place `row` and shows them, or "Error".
    void refreshUnit(int row);

    void onReset(wxCommandEvent& event);
    /// Writes the units, bottom first, to the message log.
    void onPrint(wxCommandEvent& event);
    void onRefresh(wxCommandEvent& event);
    /// Copies a unit's new top to the bottom of the unit above, unless the rows are being built.
    void onZmaxChanged(wxCommandEvent& event);

private:
    void buildControls();
    bool unitsFit(int32_t count, const WellUnits& units) const;
    void rebuildGrid(int32_t count, const WellUnits& units);
    void addGridCell(wxWindow* window, bool label = false);
    NumericControl* newField(const wxString& text);
    NumericControl* gridField(int id) const;
    void printUnit(int row) const;
    void onClose(wxCommandEvent& event);
    /// Runs a handler's work; an exception is logged and shown, never let out of the handler.
    template <class Work>
    void guarded(Work work);

    Project* _project = nullptr;
    Tracer* _tracer = nullptr;
    double _closureLimit;
    std::vector<Core> _wells;
    bool _built = false;
    /// While set, a new unit top is not copied to the unit above.
    bool _building = true;
    int _nextId = 0;
    int _rows = 0;
    std::string _clusterMessage;
    NumericControl* _unitCount = nullptr;
    wxCheckBox* _channelized = nullptr;
    wxStaticText* _note = nullptr;
    wxFlexGridSizer* _grid = nullptr;
};

}  // namespace ravol
