#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include <vector>

class wxCommandEvent;
class wxFlexGridSizer;
class wxScrolledWindow;
class wxStaticText;
class wxTextCtrl;

namespace ravol {

/// Lists the wells to import into a project: one row per well with its well file (keyword well
/// file or LAS file) and an optional trajectory file, which a deviated LAS well needs. It reads no
/// more of a well file than its name, which labels the row; the project reads the rest on import.
/// Every control of the grid takes its position in the grid as id: the header 0 to 4, well row n
/// (from 1) 5n for its label to 5n+4 for its trajectory's "Browse...".
class ImportWellFileDialog : public wxDialog {
public:
    enum ControlId : int { ID_ADD = 0, ID_CLEAR = 1 };

    explicit ImportWellFileDialog(wxWindow* parent);
    ~ImportWellFileDialog() override = default;

    /// One entry per row, empty for a row without a file, so that the i-th entries of both lists
    /// belong together.
    void getWellPaths(wxArrayString& paths) const;
    void getTrajectoryPaths(wxArrayString& paths) const;
    int rowCount() const { return static_cast<int>(_rows.size()); }

    void onAdd(wxCommandEvent& event);
    void onClear(wxCommandEvent& event);
    /// Fills this row with the first well file picked and rows appended at the bottom with the others.
    void onBrowseWell(wxCommandEvent& event);
    void onBrowseTrajectory(wxCommandEvent& event);

private:
    struct Row {
        wxStaticText* label;
        wxTextCtrl* well;
        wxTextCtrl* trajectory;
    };

    /// Appends a well row labelled "Well #n"; answers its index.
    size_t addRow();
    /// Back to the header and one empty row.
    void reset();
    /// Grows the dialog to its contents, never shrinks it, and lays it out again.
    void relayout();
    wxWindowID nextId() { return _controls++; }
    wxTextCtrl* addPathField();
    /// The row of a "Browse..." button whose id is 5n + offset; -1 for any other id.
    int rowOfButton(const wxCommandEvent& event, int offset) const;
    /// Puts the well into the row when the file exists and has a well name; false otherwise.
    bool fillRow(size_t row, const wxString& path);

    wxScrolledWindow* _scroll;
    wxFlexGridSizer* _grid;
    std::vector<Row> _rows;
    int _controls = 0;
};

}  // namespace ravol
