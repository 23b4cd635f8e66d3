#pragma once

#include <cstdint>

#include "gui/widgets/ValueDialog.h"

class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxTextCtrl;

namespace ravol {

class NumericControl;

/// The frame of the export dialogs: the rows of a value dialog, the grid format choice with the
/// cells order that follows it (a GSLIB grid is written "+X +Y +Z" only), numeric fields of the
/// kinds an export asks for and check boxes. The dialog only holds the values: the command checks
/// them and may show it again, with the values typed, until they pass.
class ExportDialog : public ValueDialog {
public:
    /// Stable identifiers of the controls, for whoever fills the dialogs in.
    enum ControlId {
        ID_FORMAT = wxID_HIGHEST + 900,
        ID_CELLS_ORDER,
        ID_USE_ITERATION,
        ID_ITERATION,
        ID_WATER_DEPTH,
        ID_MEAN,
        ID_EXTENSION_X,
        ID_EXTENSION_Y,
        ID_AGE,
        ID_MARGINS,
        ID_DUMP_MODIFIED,
        ID_X_MIN,
        ID_X_MAX,
        ID_Y_MIN,
        ID_Y_MAX,
        ID_Z_MIN,
        ID_Z_MAX,
        ID_Z_STEP,
        ID_DUMP_FACIES,
        ID_DUMP_GRAIN_SIZE,
        ID_DUMP_AGE,
        ID_UNDEFINED_TEXT,
    };

    /// The grid format code: 0 KVX, 1 GSLIB.
    unsigned int getFormat() const;
    /// The cells order as typed.
    wxString getCellsOrder() const;

protected:
    /// What a numeric field accepts.
    enum class Kind { COUNT, LENGTH, SCALE, ELEVATION };

    ExportDialog(wxWindow* parent, const wxString& title);

    /// The "File Format" row: "KVX" or "GSLIB", "KVX" selected.
    void addFormat();
    /// The "Cells order" row, "+Y +X +Z" at first.
    void addCellsOrder();
    /// A numeric field of the kind, showing `value`, not yet in a row.
    NumericControl* number(ControlId id, double value, Kind kind);
    /// A row of one numeric field.
    NumericControl* addNumber(const wxString& label, ControlId id, double value, Kind kind);
    /// A row of two numeric fields, "from" the first "to" the second.
    void addRange(const wxString& label, NumericControl* from, NumericControl* to);
    /// A row of the label and its check box.
    wxCheckBox* addCheck(const wxString& label, ControlId id, bool ticked);

    /// A whole number counted from 1 as a 0-based index; 2147483647 when empty or out of range.
    static int32_t readIndex(const NumericControl* field);
    /// A whole number of iterations; 0 when empty, below 1 or beyond 2147483647.
    static uint32_t readIterations(const NumericControl* field);

private:
    /// GSLIB fixes the cells order; back to KVX the field is free again and keeps its text.
    void onFormat(wxCommandEvent& event);

    wxChoice* _format = nullptr;
    wxTextCtrl* _cellsOrder = nullptr;
};

}  // namespace ravol
