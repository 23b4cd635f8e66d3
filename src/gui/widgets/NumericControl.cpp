#include "gui/widgets/NumericControl.h"

#include <algorithm>
#include <cctype>

#include "gui/console/KernelAccess.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// How much of a text is a number, read as the C conversion does: leading blanks skipped, the
/// longest leading number taken.
struct Reading {
    enum Kind { WHOLE, LEADING, NONE } kind = NONE;
    double value = NumericControl::UNSET_REAL;
};

Reading readNumber(const std::string& text) {
    Reading reading;
    if (!NumberText::parseDouble(text, reading.value)) return {};
    // The exact reading forgives trailing blanks; the C conversion stops before them.
    const bool trailingBlank = std::isspace(static_cast<unsigned char>(text.back())) != 0;
    double whole = 0.0;
    reading.kind =
        !trailingBlank && NumberText::parseDoubleExact(text, whole) ? Reading::WHOLE : Reading::LEADING;
    return reading;
}

/// The truncated value when it lies in the integer range of the fields.
bool toFieldInt(double value, int32_t& result) {
    constexpr double limit = NumericControl::UNSET_INT;
    return value >= -limit && value <= limit && NumericCast::toInt32(value, result);
}

void logError(const std::string& message) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(message);
}

bool isEditingKey(int keyCode) {
    return keyCode == WXK_BACK || keyCode == WXK_DELETE || keyCode == WXK_END || keyCode == WXK_HOME ||
           keyCode == WXK_LEFT || keyCode == WXK_RIGHT;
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
    : wxTextCtrl(parent, id, text, pos, size, style, validator, name) {
    Bind(wxEVT_CHAR, &NumericControl::onChar, this);
}

void NumericControl::fitFullReal() {
    const wxSize text = GetSizeFromTextSize(GetTextExtent("-0.0000000000000000"));
    SetMinSize(wxSize(std::max(text.x, GetBestSize().x), -1));
}

void NumericControl::setValue(double value) {
    if (_real) {
        ChangeValue(NumberText::roundTrip(value));
        return;
    }
    int32_t shown = UNSET_INT;
    if (!toFieldInt(value, shown)) shown = UNSET_INT;
    ChangeValue(NumberText::integer(shown));
}

double NumericControl::getDouble() const {
    const std::string typed = text();
    if (typed.empty()) return UNSET_REAL;
    const Reading reading = readNumber(typed);
    if (reading.kind != Reading::WHOLE) {
        logError("Number conversion failed. Result=" + NumberText::general(reading.value) + " from '" +
                 typed + "'");
    } else if (_positive && reading.value < 0.0) {
        logError("Number must be positive: '" + typed + "'");
    }
    return reading.value;
}

int32_t NumericControl::getInt() const {
    const std::string typed = text();
    if (typed.empty()) return UNSET_INT;
    const Reading reading = readNumber(typed);
    int32_t value = UNSET_INT;
    if (reading.kind != Reading::WHOLE) {
        logError("Number conversion failed: '" + typed + "'");
    } else if (!toFieldInt(reading.value, value)) {
        logError("Integer number not valid: '" + typed + "'");
    } else if (_positive && reading.value < 0.0) {
        logError("Integer number must be positive: '" + typed + "'");
    } else {
        return value;
    }
    return UNSET_INT;
}

bool NumericControl::isValid() const {
    const std::string typed = text();
    return !typed.empty() && readNumber(typed).kind == Reading::WHOLE;
}

bool NumericControl::accepts(int keyCode) const {
    if (keyCode >= '0' && keyCode <= '9') return true;
    if (keyCode == '.') return _real;
    if (keyCode == '-' && !_positive) return true;
    if (keyCode == '-' || keyCode == 'e' || keyCode == 'E') return _exponent;
    return isEditingKey(keyCode);
}

void NumericControl::onChar(wxKeyEvent& event) {
    // Skipping hands the key to the text control, which inserts it; other characters are swallowed.
    // A key held with Ctrl or Alt types nothing: it is a command (copy, paste, a menu's shortcut)
    // and goes on to the text control and its window.
    if (event.HasModifiers() || accepts(event.GetKeyCode())) event.Skip();
}

std::string NumericControl::text() const {
    return GetValue().utf8_string();
}

}  // namespace ravol
