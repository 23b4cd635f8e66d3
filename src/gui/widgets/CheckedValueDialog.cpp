#include "gui/widgets/CheckedValueDialog.h"

#include <utility>

#include "gui/console/MessageBoxes.h"
#include "gui/widgets/FieldName.h"
#include "gui/widgets/NumericControl.h"

namespace ravol {
namespace {

/// The numeric fields of `window` the user can type into, in the order they stand.
void addFieldsInForce(const wxWindow* window, std::vector<const NumericControl*>& fields) {
    for (const wxWindow* child : window->GetChildren()) {
        const auto* field = dynamic_cast<const NumericControl*>(child);
        if (field != nullptr && field->IsEnabled() && field->IsShown()) fields.push_back(field);
        addFieldsInForce(child, fields);
    }
}

}  // namespace

bool CheckedValueDialog::TransferDataFromWindow() {
    const std::vector<std::string> refused = refusals();
    if (refused.empty()) return ValueDialog::TransferDataFromWindow();
    // The control of a page that opened the dialog, by what the user reads around it.
    const wxWindow* opener = GetParent();
    const std::string owner =
        opener == nullptr || opener->IsTopLevel() ? std::string() : FieldName::of(opener);
    std::string text = "Error: Cannot take " + (owner.empty() ? "these values" : "the values of " + owner) +
                       ": mend these fields.";
    for (const std::string& refusal : refused) text += "\n" + refusal;
    MessageBoxes::show(text, "Error!");
    return false;
}

std::vector<std::string> CheckedValueDialog::refusals() const {
    std::vector<const NumericControl*> fields;
    addFieldsInForce(this, fields);
    std::vector<std::string> refused;
    for (const NumericControl* field : fields) {
        if (std::string why = field->refusal(); !why.empty()) refused.push_back(std::move(why));
    }
    return refused;
}

}  // namespace ravol
