/*
 * Lets the user put a list of classes in a new order. The key vector and the list box are kept
 * parallel, line i showing key i, so every button handler changes both in the same way. Up and
 * Down both end in swapLines(), while Revert turns the whole order round.
 */
#include "gui/analysis/ClassifyStringDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include <algorithm>

namespace ravol {

ClassifyStringDialog::ClassifyStringDialog(const std::vector<std::string>& keys,
                                           const std::vector<std::string>& names, wxWindow* parent)
    : ClassEditDialog(parent, "Classify Dialog"), _keys(keys) {
    _list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    for (size_t i = 0; i < keys.size(); ++i) _list->Append(classLine(keys, names, i));
    // Every line in sight up to sixteen classes.
    const int shown = static_cast<int>(std::min<size_t>(keys.size(), 16)) + 1;
    // With 3 classes, shown is 4; at a character height of 16 the list is at least 4 * 16 * 3 / 2
    // = 96 pixels high.
    _list->SetMinSize(wxSize(-1, shown * _list->GetCharHeight() * 3 / 2));
    addRow(_list, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        const char* label;
        void (ClassifyStringDialog::*handler)(wxCommandEvent&);
    } buttons[] = {{"Up", &ClassifyStringDialog::onUp},
                   {"Down", &ClassifyStringDialog::onDown},
                   {"Revert", &ClassifyStringDialog::onRevert}};
    for (const auto& b : buttons) {
        auto* button = new wxButton(this, wxID_ANY, b.label);
        button->Bind(wxEVT_BUTTON, b.handler, this);
        row->Add(button, 1, wxALL, 5);
    }
    addRow(row);
    finish();
}

ClassifyStringDialog::~ClassifyStringDialog() = default;

void ClassifyStringDialog::onUp(wxCommandEvent&) {
    const int s = _list->GetSelection();
    // wxNOT_FOUND is -1, so this one test refuses both a missing selection and the top line.
    if (s >= 1) swapLines(s - 1, s - 1);
}

void ClassifyStringDialog::onDown(wxCommandEvent&) {
    const int s = _list->GetSelection();
    // A missing selection needs its own test here, since -1 would pass the upper bound.
    if (s != wxNOT_FOUND && s < static_cast<int>(_list->GetCount()) - 1) swapLines(s, s + 1);
}

void ClassifyStringDialog::onRevert(wxCommandEvent&) {
    std::reverse(_keys.begin(), _keys.end());
    wxArrayString lines = _list->GetStrings();
    std::reverse(lines.begin(), lines.end());
    _list->Set(lines);
    _list->SetSelection(wxNOT_FOUND);
}

// Exchanges lines s and s + 1 without checking the range; the callers ensure that both exist.
void ClassifyStringDialog::swapLines(int s, int selected) {
    std::swap(_keys[s], _keys[s + 1]);
    const wxString line = _list->GetString(s);
    _list->SetString(s, _list->GetString(s + 1));
    _list->SetString(s + 1, line);
    _list->SetSelection(selected);
}

}  // namespace ravol
