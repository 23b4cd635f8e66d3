#pragma once

#include <wx/panel.h>
#include <wx/validate.h>

#include <string>

class wxCommandEvent;
class wxToggleButton;

namespace ravol {

class BasePanel;
class NumericControl;

/// A numeric field beside an "Auto" toggle. Toggle up: the field is editable and holds the user's
/// number. Toggle down: the field is disabled and shows the owning page's automatic value for the
/// field's window id, or, when the value it comes from cannot be read, that it cannot be worked out
/// and from what. Released, the field holds a number: the automatic value, or, when that cannot be
/// worked out, the value last given. Showing a value always returns the control to manual. A press of
/// the toggle reaches the owner as a text change of the field, so that what follows the field follows
/// the value it now shows.
class AutoNumericControl : public wxPanel {
public:
    AutoNumericControl(BasePanel* owner, wxWindowID id, double value, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator, const wxString& name = "NC");

    void setReal(bool real);
    void setPositive(bool positive);
    /// The values the field takes (`NumericControl::setRange`).
    void setRange(double low, double high);

    double getDouble() const;
    bool isValid() const;
    /// The value as a summary lists it (`NumericControl::summaryText`).
    std::string summaryText(const std::string& unit = "") const;
    void setValue(double value);
    /// What a value worked out from this one cannot come from (`NumericControl::unreadSource`).
    std::string unreadSource() const;
    /// Shows the owner's automatic value again while the toggle is down, or what it cannot be
    /// worked out from.
    void refreshAutoValue();

private:
    void onToggle(wxCommandEvent& event);
    void showAutoValue();
    /// Tells the owner that the field shows another value.
    void tellShown();

    BasePanel* _owner;
    NumericControl* _field;
    wxToggleButton* _autoButton;
    /// The value last given (`setValue`): the project's, as the page was loaded.
    double _given;
};

}  // namespace ravol
