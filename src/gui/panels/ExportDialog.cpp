/*
 * Common base of the export dialogs, which supplies labelled rows and the conversion of their
 * entries. A derived constructor adds its rows in display order and ends with finish. The format
 * and cells order controls exist after addFormat and addCellsOrder, so their getters need those
 * calls first. Choosing a format also acts on the cells order field.
 */
#include "gui/panels/ExportDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {
namespace {

// Position of GSLIB in the list built by addFormat.
constexpr int GSLIB = 1;

}  // namespace

ExportDialog::ExportDialog(wxWindow* parent, const wxString& title) : ValueDialog(parent, title, title) {}

void ExportDialog::addFormat() {
    const wxString formats[] = {"KVX", "GSLIB"};
    _format = new wxChoice(this, ID_FORMAT, wxDefaultPosition, wxDefaultSize, 2, formats);
    // The format constant serves as a list position here, so its value has to match the place of
    // KVX in formats.
    _format->SetSelection(GRID_FORMAT_KVX);
    _format->Bind(wxEVT_CHOICE, &ExportDialog::onFormat, this);
    addRow("File Format", _format);
}

void ExportDialog::addCellsOrder() {
    _cellsOrder = new wxTextCtrl(this, ID_CELLS_ORDER, "+Y +X +Z");
    addRow("Cells order", _cellsOrder);
}

// Creates a field without placing it in a row, so that addRange can put two on one line. Counts
// are whole numbers, and elevations are the one kind that may be negative.
NumericControl* ExportDialog::number(ControlId id, double value, Kind kind) {
    auto* field = new NumericControl(this, id, wxString());
    field->setReal(kind != Kind::COUNT);
    field->setPositive(kind != Kind::ELEVATION);
    if (kind == Kind::ELEVATION) field->fitFullReal();
    field->setValue(value);
    return field;
}

NumericControl* ExportDialog::addNumber(const wxString& label, ControlId id, double value, Kind kind) {
    NumericControl* field = number(id, value, kind);
    addRow(label, field);
    return field;
}

void ExportDialog::addRange(const wxString& label, NumericControl* from, NumericControl* to) {
    wxSizer* row = addRow(label, from);
    row->Add(new wxStaticText(this, wxID_ANY, "to"), 0, wxALIGN_CENTER | wxALL, BORDER);
    row->Add(to, 1, wxALIGN_CENTER | wxALL, BORDER);
}

wxCheckBox* ExportDialog::addCheck(const wxString& label, ControlId id, bool ticked) {
    auto* box = new wxCheckBox(this, id, wxString());
    box->SetValue(ticked);
    addRow(label, box);
    return box;
}

// Any selection other than GSLIB, including none, gives KVX.
unsigned int ExportDialog::getFormat() const {
    return _format->GetSelection() == GSLIB ? GRID_FORMAT_GSLIB : GRID_FORMAT_KVX;
}

wxString ExportDialog::getCellsOrder() const {
    return _cellsOrder->GetValue();
}

// Turns a grid index counted from 1 into one counted from 0: an entry of 1 gives 0 and 100 gives
// 99. An entry that does not convert gives UNSET_INT.
int32_t ExportDialog::readIndex(const NumericControl* field) {
    int32_t counted = 0;
    // The lowest integer has no index below it.
    if (!NumericCast::toInt32(field->getDouble(), counted) || counted == INT32_MIN)
        return NumericControl::UNSET_INT;
    return counted - 1;
}

// Returns 0 for an entry that is below 1 or does not convert, so callers can read 0 as no valid
// number.
uint32_t ExportDialog::readIterations(const NumericControl* field) {
    int32_t iterations = 0;
    if (!NumericCast::toInt32(field->getDouble(), iterations) || iterations < 1) return 0;
    return static_cast<uint32_t>(iterations);
}

// GSLIB fixes the order and locks the field. Going back to KVX unlocks it but keeps +X +Y +Z. The
// field must exist by then, so a dialog with addFormat needs addCellsOrder too.
void ExportDialog::onFormat(wxCommandEvent&) {
    const bool gslib = _format->GetSelection() == GSLIB;
    if (gslib) _cellsOrder->ChangeValue("+X +Y +Z");
    _cellsOrder->Enable(!gslib);
}

}  // namespace ravol
