#pragma once

#include <wx/textctrl.h>
#include <wx/validate.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace ravol {

/// A one-line field for a number: every key the user types reaches the text (a key filter would drop
/// what it does not expect, "45,5" typed would read 455), and the whole text is judged when it is read,
/// typed and pasted alike. A real shows in the shortest form that reads back as the same double, so
/// that a page shown and read back keeps every value (a grid origin at UTM coordinates included), an
/// integer with "%d". The text is read anew at every `getDouble` or `getInt`. An empty field reads as
/// unset (1e30 or 2147483647). A text that is not one number, blanks around it aside ("45,5",
/// "0.5abc", "1e400", "nan"), or in an integer field not a whole one ("2.5", "1e-3"), reads as unset
/// too, never as its first characters or its whole part, and is refused with an error that names the
/// field (`FieldName`) and the text, once until the field holds another text; the pages that follow a
/// field as it changes read it without refusing it, since a text being typed passes through texts
/// that are no number ("1e" on the way to "1e-3"). An integer field given
/// a value outside [-2147483647, 2147483647] (or not finite) by `setValue` shows 2147483647, the
/// unset integer, as `getInt` would read such a text.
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

    /// A real (shown in full); otherwise a whole number (shown with "%d").
    void setReal(bool real) { _real = real; }
    /// A negative number is an error.
    void setPositive(bool positive) { _positive = positive; }
    /// The values the field takes, bounds included; `refusal` judges a number beyond them.
    void setRange(double low, double high) {
        _low = low;
        _high = high;
    }

    /// Widens the field so that a real of seventeen digits, sign included, shows whole: for an
    /// elevation the program computes, such as the top of the deposits.
    void fitFullReal();

    void setValue(double value);
    double getDouble() const;
    /// The value for a record that holds `kept`: where the field is in force (enabled by its page)
    /// as `getDouble` reads it; out of force, the number it holds, or `kept` when it holds none, without
    /// a refusal: a text nobody reads never stands for a value.
    double valueOr(double kept) const;
    int32_t getInt() const;
    /// True when the text is one number (a whole one in an integer field), blanks around it aside;
    /// logs nothing.
    bool isValid() const;
    /// Why the text cannot stand as the field's value, naming the field and the text: an empty
    /// field, a text that is no number (a whole one in an integer field), a negative number ("-0"
    /// included) in a field of positive numbers, a number beyond the field's range (with the range).
    /// Empty when the text reads as a value the field takes. Logs nothing.
    std::string refusal() const;
    /// The value as a summary lists it: the number in "%g" and its unit, or the text and that it
    /// cannot be read, or that it cannot be worked out and from what.
    std::string summaryText(const std::string& unit = "") const;

    /// Shows that the value this field shows is worked out from cannot be read: `source` names that
    /// field and quotes its text (`unreadSource`). Until the field is given a value or a text, it
    /// reads as unset without a refusal of its own: the source's is the one the user mends.
    void showUnknown(const std::string& source);
    /// What a value worked out from this field cannot come from: the field's name and its text (or
    /// that it is empty), or the source of the value it cannot show; empty when it reads as a number.
    std::string unreadSource() const;
    /// The field's name and its text, quoted, or that it is empty.
    std::string quoted() const;

    /// Passes a change of the text to the pages that follow it, during which a text is not refused.
    bool ProcessEvent(wxEvent& event) override;

private:
    /// The text as a number; false for an empty text, and for a text that is no number, which is
    /// refused unless it was the last one refused.
    bool read(const std::string& typed, double& value) const;
    /// The text as the number the field holds: one number, and a whole one in an integer field.
    bool parse(const std::string& typed, double& value) const;
    /// Why a text that `parse` does not take is no value of the field.
    std::string unreadable(const std::string& typed) const;
    /// Why a number is no value of the field; empty when it is one.
    std::string outside(double value) const;
    /// "cannot be worked out from " and the source.
    std::string unknownText() const;
    /// The field shows a value again, or a text.
    void forgetUnknown();
    /// The refusal's sentence: the field's name, then why.
    std::string refused(const std::string& why) const;
    std::string text() const;

    bool _real = true;
    bool _positive = false;
    double _low = -HUGE_VAL;
    double _high = HUGE_VAL;
    /// The last text refused; empty once a text is read.
    mutable std::string _refused;
    /// The change of the text is being passed on: its reads refuse nothing.
    bool _following = false;
    /// While the field shows a value that cannot be worked out: the source it cannot come from.
    std::string _unknownFrom;
};

}  // namespace ravol
