/*
 * Holds a real or a whole number as text, or a sentence saying that the value cannot be worked
 * out. The text goes through parse, which decides what counts as a number; read adds the logging,
 * and getDouble and getInt turn a failed read into UNSET_REAL or UNSET_INT. The refusal and
 * summaryText methods word the same state for display without logging. While _unknownFrom is set
 * the field has no value, until setValue or a text event clears it.
 */
#include "gui/widgets/NumericControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/console/KernelAccess.h"
#include "gui/widgets/FieldName.h"
#include "kernel/foundation/base/BaseDataFile.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// The truncated value when it lies in the integer range of the fields.
bool toFieldInt(double value, int32_t& result) {
    // UNSET_INT is 2147483647, so 3000000000 fails the comparison; a NaN fails it too, as it
    // compares false with both limits.
    constexpr double limit = NumericControl::UNSET_INT;
    return value >= -limit && value <= limit && NumericCast::toInt32(value, result);
}

void logError(const std::string& message) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(message);
}

}  // namespace

NumericControl::NumericControl(wxWindow* parent, wxWindowID id, double value, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
    : NumericControl(parent, id, wxString(), pos, size, style, validator, name) {
    setValue(value);
}

NumericControl::NumericControl(wxWindow* parent, wxWindowID id, const wxString& text, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator,
                               const wxString& name)
    : wxTextCtrl(parent, id, text, pos, size, style, validator, name) {}

void NumericControl::fitFullReal() {
    const wxSize text = GetSizeFromTextSize(GetTextExtent("-0.0000000000000000"));
    SetMinSize(wxSize(std::max(text.x, GetBestSize().x), -1));
}

void NumericControl::setValue(double value) {
    // ChangeValue below sends no wxEVT_TEXT, so ProcessEvent would not clear the unknown state for
    // a value set by code.
    forgetUnknown();
    if (_real) {
        ChangeValue(NumberText::roundTrip(value));
        return;
    }
    int32_t shown = UNSET_INT;
    // In a whole-number field 2.7 shows as 2, while 3e9 or a NaN shows as UNSET_INT.
    if (!toFieldInt(value, shown)) shown = UNSET_INT;
    ChangeValue(NumberText::integer(shown));
}

double NumericControl::getDouble() const {
    const std::string typed = text();
    double value = UNSET_REAL;
    // The unknown state is tested before the text is read, so its sentence is not logged as a
    // refused number.
    if (!_unknownFrom.empty() || !read(typed, value)) return UNSET_REAL;
    // The negative number is logged and still returned, whereas getInt gives UNSET_INT for one.
    if (_positive && value < 0.0) logError("Number must be positive: '" + typed + "'");
    return value;
}

double NumericControl::valueOr(double kept) const {
    // The condition groups as (enabled or valid): a disabled field without a readable number gives
    // back the kept value, while an enabled one goes through getDouble and may give UNSET_REAL.
    return IsThisEnabled() || isValid() ? getDouble() : kept;
}

int32_t NumericControl::getInt() const {
    const std::string typed = text();
    double real = 0.0;
    int32_t value = UNSET_INT;
    if (!_unknownFrom.empty() || !read(typed, real)) return UNSET_INT;
    if (!toFieldInt(real, value)) {
        logError("Integer number not valid: '" + typed + "'");
    } else if (_positive && real < 0.0) {
        logError("Integer number must be positive: '" + typed + "'");
    } else {
        return value;
    }
    return UNSET_INT;
}

bool NumericControl::isValid() const {
    double value = 0.0;
    return parse(text(), value);
}

// An empty result means the value is accepted. The reason set at the start stands for an empty
// text, and is replaced once there is a text to judge.
std::string NumericControl::refusal() const {
    const std::string typed = text();
    double value = 0.0;
    std::string why = "the field is empty";
    if (!_unknownFrom.empty()) return refused(unknownText());
    if (!typed.empty()) why = parse(typed, value) ? outside(value) : unreadable(typed);
    return why.empty() ? why : refused(why);
}

std::string NumericControl::summaryText(const std::string& unit) const {
    const std::string typed = text();
    double value = 0.0;
    if (!_unknownFrom.empty()) return unknownText();
    if (typed.empty()) return "not set";
    if (!parse(typed, value)) return "'" + shownValue(typed) + "' (cannot be read)";
    return NumberText::general(value) + unit;
}

void NumericControl::showUnknown(const std::string& source) {
    _unknownFrom = source;
    // The field shows the start of the sentence; its tip and the Summary show it whole.
    const wxString said = wxString::FromUTF8(unknownText());
    // SetValue would send a text event, and ProcessEvent would then forget the state that has just
    // been set.
    ChangeValue(said);
    SetToolTip(said);
}

void NumericControl::forgetUnknown() {
    if (_unknownFrom.empty()) return;
    _unknownFrom.clear();
    UnsetToolTip();
}

// Names the cause to show in a field computed from this one: the origin given to showUnknown if
// there is one, so that a chain of fields points to its start, else this field with its text. It
// is empty when the text can be read.
std::string NumericControl::unreadSource() const {
    if (!_unknownFrom.empty()) return _unknownFrom;
    return isValid() ? std::string() : quoted();
}

std::string NumericControl::quoted() const {
    const std::string typed = text();
    return FieldName::of(this) + (typed.empty() ? std::string(" empty") : ": '" + shownValue(typed) + "'");
}

std::string NumericControl::unknownText() const {
    return "cannot be worked out from " + _unknownFrom;
}

std::string NumericControl::unreadable(const std::string& typed) const {
    double number = 0.0;
    // A text refused by parse that is still a number must have a fraction: in a whole-number field
    // '2.5' is not a whole number, and 'abc' is not a number.
    const bool fraction = NumberText::parseDoubleExact(typed, number);
    return "'" + shownValue(typed) + (fraction ? "' is not a whole number" : "' is not a number");
}

std::string NumericControl::outside(double value) const {
    // 2147483647 is the unset integer: no field takes it as a value.
    constexpr double widest = UNSET_INT - 1.0;
    // A whole-number field stays within -2147483646 and 2147483646 even when its own range is
    // wider.
    const double low = _real ? _low : std::max(_low, -widest);
    const double high = _real ? _high : std::min(_high, widest);
    const std::string shown = "'" + shownValue(text()) + "'";
    // signbit also catches -0.0, which a test below zero would miss. With a range of 0 to 10, -0
    // is told as negative but -5 as out of the range.
    const bool negative = (_positive || low >= 0.0) && std::signbit(value);
    const bool beyond = value < low || value > high;
    // A number beyond the range is told with the range; "-0", whatever the range, as negative.
    if (negative && (value == 0.0 || !beyond)) return shown + " is negative";
    if (beyond) return shown + " is out of " + InputLimits::interval(low, high);
    return {};
}

bool NumericControl::parse(const std::string& typed, double& value) const {
    return NumberText::parseDoubleExact(typed, value) && (_real || std::trunc(value) == value);
}

bool NumericControl::ProcessEvent(wxEvent& event) {
    if (event.GetEventType() != wxEVT_TEXT) return wxTextCtrl::ProcessEvent(event);
    // A text typed or given replaces a value that could not be worked out.
    forgetUnknown();
    // Handlers that read the field during the event find _following set, so a half-typed '-' is
    // not logged. The former value is put back afterwards, so that an event nested in another does
    // not end the silence early.
    const bool following = std::exchange(_following, true);
    const bool processed = wxTextCtrl::ProcessEvent(event);
    _following = following;
    return processed;
}

bool NumericControl::read(const std::string& typed, double& value) const {
    if (typed.empty() || parse(typed, value)) {
        // Forgetting the last refusal lets the same bad text be logged again when it comes back
        // after a good or an empty one. An empty text fails without a message.
        _refused.clear();
        return !typed.empty();
    }
    // _refused is left as it is, so the first read after the typing can still log the text.
    if (_following) return false;
    // The pages read a field for the run, for the summary and for the values computed from it: a
    // text is refused once, not at every read.
    if (typed == _refused) return false;
    _refused = typed;
    logError(refused(unreadable(typed)));
    return false;
}

std::string NumericControl::refused(const std::string& why) const {
    const std::string name = FieldName::of(this);
    return "Refused " + (name.empty() ? std::string("a number field") : name) + ": " + why;
}

std::string NumericControl::text() const {
    return GetValue().utf8_string();
}

}  // namespace ravol
