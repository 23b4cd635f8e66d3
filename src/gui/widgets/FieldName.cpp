#include "gui/widgets/FieldName.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "kernel/foundation/base/TextWords.h"

namespace ravol {
namespace {

/// A label's text as a name takes it: on one line, without blanks around it and without its closing
/// colon.
std::string cleaned(wxString text) {
    text.Replace("\n", " ");
    text.Trim().Trim(false);
    if (text.EndsWith(":")) text.RemoveLast().Trim();
    return text.utf8_string();
}

/// The text of a window the user reads as a label; empty for any other window.
std::string labelOf(const wxWindow* window) {
    const bool label = dynamic_cast<const wxStaticText*>(window) != nullptr ||
                       dynamic_cast<const wxCheckBox*>(window) != nullptr ||
                       dynamic_cast<const wxRadioButton*>(window) != nullptr;
    return label ? cleaned(static_cast<const wxControl*>(window)->GetLabelText()) : std::string();
}

/// Appends the part unless it is empty or the part before it.
void add(std::vector<std::string>& parts, const std::string& part) {
    if (!part.empty() && (parts.empty() || parts.back() != part)) parts.push_back(part);
}

/// The index of the item of `sizer` that holds the window or the sizer; the item count when none does.
size_t indexIn(const wxSizer& sizer, const void* held) {
    const wxSizerItemList& items = sizer.GetChildren();
    size_t index = 0;
    for (auto it = items.begin(); it != items.end(); ++it, ++index) {
        if ((*it)->GetWindow() == held || (*it)->GetSizer() == held) break;
    }
    return index;
}

const wxSizerItem* itemAt(const wxSizer& sizer, size_t index) {
    for (const wxSizerItem* item : sizer.GetChildren()) {
        if (index-- == 0) return item;
    }
    return nullptr;
}

std::string labelAt(const wxSizer& sizer, size_t index) {
    const wxSizerItem* item = itemAt(sizer, index);
    return item == nullptr ? std::string() : labelOf(item->GetWindow());
}

/// The sizer that holds `sizer` as an item, searched from `top` down; null when none does.
const wxSizer* holderOf(const wxSizer* top, const wxSizer* sizer) {
    if (top == nullptr) return nullptr;
    for (const wxSizerItem* item : top->GetChildren()) {
        if (item->GetSizer() == sizer) return top;
        if (const wxSizer* found = holderOf(item->GetSizer(), sizer)) return found;
    }
    return nullptr;
}

/// The title of the column of item `index` of `row`: in a grid, the first cell of its column; in a
/// row of its own, the label at the same place in the row above when that row has as many items.
std::string columnTitle(const wxSizer& row, size_t index, const wxWindow* parent) {
    if (const auto* grid = dynamic_cast<const wxGridSizer*>(&row)) {
        const auto columns = static_cast<size_t>(std::max(1, grid->GetEffectiveColsCount()));
        return index < columns ? std::string() : labelAt(row, index % columns);
    }
    const wxSizer* column = holderOf(parent->GetSizer(), &row);
    if (column == nullptr) column = holderOf(parent->GetContainingSizer(), &row);
    if (column == nullptr) return {};
    const size_t place = indexIn(*column, &row);
    const wxSizerItem* above = place > 0 ? itemAt(*column, place - 1) : nullptr;
    if (above == nullptr || above->GetSizer() == nullptr ||
        above->GetSizer()->GetItemCount() != row.GetItemCount())
        return {};
    return labelAt(*above->GetSizer(), index);
}

/// The labels before item `index` of `row` on its line: the line's lead and the nearest label.
std::vector<std::string> labelsBefore(const wxSizer& row, size_t index) {
    size_t first = 0;
    if (const auto* grid = dynamic_cast<const wxGridSizer*>(&row))
        first = index - index % static_cast<size_t>(std::max(1, grid->GetEffectiveColsCount()));
    std::vector<std::string> labels;
    for (size_t k = first; k < index; ++k) {
        const std::string label = labelAt(row, k);
        if (label.empty()) continue;
        if (labels.size() == 2) labels.pop_back();
        add(labels, label);
    }
    return labels;
}

}  // namespace

std::string FieldName::of(const wxWindow* field) {
    std::vector<std::string> parts;
    add(parts, places(field));
    add(parts, rowLabels(field));
    return TextWords::joined(parts, " / ");
}

std::string FieldName::rowLabels(const wxWindow* field) {
    for (const wxWindow* item = field; item != nullptr && !item->IsTopLevel(); item = item->GetParent()) {
        const wxSizer* row = item->GetContainingSizer();
        if (row == nullptr || item->GetParent() == nullptr) continue;
        const size_t index = indexIn(*row, item);
        std::vector<std::string> labels = labelsBefore(*row, index);
        // A field without a label on its line is named by the title above it, as a grid's cell always is.
        if (labels.empty() || dynamic_cast<const wxGridSizer*>(row) != nullptr)
            add(labels, columnTitle(*row, index, item->GetParent()));
        if (!labels.empty()) return TextWords::joined(labels, " ");
    }
    return {};
}

std::string FieldName::places(const wxWindow* field) {
    std::vector<std::string> parts;
    for (const wxWindow* window = field->GetParent(); window != nullptr; window = window->GetParent()) {
        if (const auto* box = dynamic_cast<const wxStaticBox*>(window))
            add(parts, cleaned(box->GetLabelText()));
        if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(window->GetParent())) {
            const int page = book->FindPage(window);
            if (page != wxNOT_FOUND) add(parts, cleaned(book->GetPageText(static_cast<size_t>(page))));
        }
        if (window->IsTopLevel()) {
            if (const auto* dialog = dynamic_cast<const wxDialog*>(window))
                add(parts, cleaned(dialog->GetTitle()));
            break;
        }
    }
    std::reverse(parts.begin(), parts.end());
    return TextWords::joined(parts, " / ");
}

}  // namespace ravol
