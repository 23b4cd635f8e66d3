#include "gui/panels/SingleValueDialog.h"

#include "gui/panels/NumericControl.h"

namespace ravol {

SingleValueDialog::SingleValueDialog(wxWindow* parent, const wxString& title, const wxString& name,
                                     const wxString& label, wxWindowID fieldId)
    : ValueDialog(parent, title, name), _field(addField(label, fieldId)) {}

double SingleValueDialog::getValue() const {
    return _field->getDouble();
}

}  // namespace ravol
