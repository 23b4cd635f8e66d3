#include "gui/views/GlobalParametersInputDialog.h"

#include <cmath>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

// Below this many iterations the refreshes of the graphic windows slow the run down.
constexpr int SHORT_PERIOD = 10;

}  // namespace

GlobalParametersInputDialog::GlobalParametersInputDialog(int period, wxWindow* parent)
    : ValueDialog(parent, "Graphic Parameters Definition", "Global Parameters DialogBox"),
      _period_field(addField("Graphic window is refreshed every ", wxID_ANY, " iterations.")) {
    _period_field->setReal(false);
    _period_field->setValue(period);
    finish();
}

bool GlobalParametersInputDialog::getRefreshPeriod(int& period) {
    int typed = 0;
    if (!readPeriod(typed)) return false;
    period = typed;
    if (period < SHORT_PERIOD)
        MessageBoxes::show("Higher refreshment period might\nimprove computation speed", "Nota Bene");
    return true;
}

bool GlobalParametersInputDialog::TransferDataFromWindow() {
    int period = 0;
    return ValueDialog::TransferDataFromWindow() && readPeriod(period);
}

bool GlobalParametersInputDialog::readPeriod(int& period) const {
    // The run loop needs at least one iteration per chunk; the unset integer is no period.
    const int value = _period_field->getInt();
    if (value >= 1 && value != NumericControl::UNSET_INT) {
        period = value;
        return true;
    }
    if (!fieldLoggedRefusal()) {
        if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr)
            tracer->error("Integer number must be positive: '" + _period_field->GetValue().utf8_string() +
                          "'");
    }
    return false;
}

bool GlobalParametersInputDialog::fieldLoggedRefusal() const {
    // The field logs a text that is no whole number or lies outside the integer range.
    if (_period_field->IsEmpty()) return false;
    return !_period_field->isValid() || std::fabs(_period_field->getDouble()) > NumericControl::UNSET_INT;
}

}  // namespace ravol
