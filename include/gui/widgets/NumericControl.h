#pragma once

#include <wx/textctrl.h>
#include <wx/validate.h>

#include <cstdint>
#include <string>

namespace ravol {

/// A one-line field for a number: only the characters of a number can be typed (keys held with Ctrl
/// or Alt go on as commands), a real shows in the shortest form that reads back as the same double, so
/// that a page shown and read back keeps every value (a grid origin at UTM coordinates included), an
/// integer with "%d". The text is read anew at every `getDouble` or `getInt`. An empty field reads as
/// unset (1e30 or 2147483647). A text that is not one number, blanks around it aside ("45,5",
/// "0.5abc", "1e400", "nan"), reads as unset too, never as its first characters, and is refused with an
/// error that names the field (`FieldName`) and the text, once until the field holds another text. An
/// integer field given a value outside [-2147483647, 2147483647] (or not finite) by `setValue` shows
/// 2147483647, the unset integer, as `getInt` would read such a text.
class NumericControl : public wxTextCtrl {
public:
    /// The unset values of a real and of an integer field.
    static constexpr double UNSET_REAL = 1e30;
    static constexpr int32_t UNSET_INT = 2147483647;

    NumericControl(wxWindow* parent, wxWindowID id, double value, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = "NC");
    NumericControl(wxWindow* parent, wxWindowID id, const wxString& text,
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                   const wxValidator& validator = wxDefaultValidator, const wxString& name = "NC");

    /// "e", "E" and "-" may be typed.
    void setExponent(bool exponent) { _exponent = exponent; }
    /// A real ("." may be typed, shown in full); otherwise an integer (shown with "%d").
    void setReal(bool real) { _real = real; }
    /// A negative number is an error; "-" cannot be typed unless exponents are allowed.
    void setPositive(bool positive) { _positive = positive; }

    /// Widens the field so that a real of seventeen digits, sign included, shows whole: for an
    /// elevation the program computes, such as the top of the deposits.
    void fitFullReal();

    void setValue(double value);
    double getDouble() const;
    int32_t getInt() const;
    /// True when the text is one number, blanks around it aside; logs nothing.
    bool isValid() const;

private:
    /// The text as a number; false for an empty text, and for a text that is no number, which is
    /// refused unless it was the last one refused.
    bool read(const std::string& typed, double& value) const;
    bool accepts(int keyCode) const;
    void onChar(wxKeyEvent& event);
    std::string text() const;

    bool _exponent = false;
    bool _real = true;
    bool _positive = false;
    /// The last text refused; empty once a text is read.
    mutable std::string _refused;
};

}  // namespace ravol
