#include "gui/panels/SingleValueDialog.h"

#include "gui/widgets/NumericControl.h"

namespace ravol {

SingleValueDialog::SingleValueDialog(wxWindow* parent, const wxString& title, const wxString& name,
                                     const wxString& label, wxWindowID fieldId)
    : CheckedValueDialog(parent, title, name), _field(addField(label, fieldId)) {
    // The value is what the user came to type: once the dialog is up its field has the keys, its
    // text selected so that typing replaces it.
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown())
            CallAfter([this] {
                _field->SetFocus();
                _field->SelectAll();
            });
    });
}

double SingleValueDialog::getValue() const {
    return _field->getDouble();
}

}  // namespace ravol
