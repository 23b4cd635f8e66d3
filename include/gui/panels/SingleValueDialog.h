#pragma once

#include "gui/widgets/CheckedValueDialog.h"

namespace ravol {

/// A value dialog with one numeric field, read back as a real.
class SingleValueDialog : public CheckedValueDialog {
public:
    /// The field read with `NumericControl::getDouble`.
    double getValue() const;
    /// The field, for callers that set further flags before showing the dialog.
    NumericControl* field() const { return _field; }

protected:
    SingleValueDialog(wxWindow* parent, const wxString& title, const wxString& name, const wxString& label,
                      wxWindowID fieldId = wxID_ANY);

    NumericControl* _field;
};

}  // namespace ravol
