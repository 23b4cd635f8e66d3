/*
 * Builds the labelled rows that the pages share, so that labels, fields and borders look alike. A
 * layout holds only the box that parents the widgets, the column that receives the rows and the
 * row style. Widgets are made first with label and field, then handed to row, which arranges them
 * with line and adds the result to the column.
 */
#include "gui/panels/PageLayout.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/widgets/NumericControl.h"

namespace ravol {

PageLayout::PageLayout(wxWindow* box, wxSizer* column, Rows rows, int labelWidth)
    : _box(box), _column(column), _rows(rows), _labelWidth(labelWidth) {}

wxStaticText* PageLayout::label(const wxString& text, wxWindowID id) const {
    // The fixed width makes the fields of successive rows start at the same place.
    return new wxStaticText(_box, id, text, wxDefaultPosition, wxSize(_labelWidth, -1));
}

NumericControl* PageLayout::field(const FieldFormat& format, double value, wxWindowID id, int width,
                                  const wxString& name) const {
    auto* field = new NumericControl(_box, id, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                                     wxDefaultValidator, name);
    field->setReal(format.real);
    field->setPositive(format.positive);
    // UNSET_REAL is the caller's way to ask for an empty field.
    if (value != NumericControl::UNSET_REAL) field->setValue(value);
    return field;
}

// The line is not added to the column; a direct caller must place it.
wxBoxSizer* PageLayout::line(const std::vector<wxWindow*>& items, int indent) const {
    const int flags = _rows == Rows::COMPACT     ? wxALIGN_CENTER_VERTICAL | wxALL
                      : _rows == Rows::STRETCHED ? wxALIGN_CENTER | wxLEFT | wxRIGHT
                                                 : wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT;
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    if (indent > 0) line->AddSpacer(indent);
    for (wxWindow* item : items) line->Add(item, 0, flags, BORDER);
    return line;
}

wxBoxSizer* PageLayout::row(const std::vector<wxWindow*>& items, int indent) const {
    wxBoxSizer* added = line(items, indent);
    if (_rows == Rows::COMPACT) _column->Add(added);
    // Proportion 1 lets stretched rows share any spare height; the other styles keep their natural
    // height.
    if (_rows == Rows::STRETCHED) _column->Add(added, 1, wxEXPAND | wxALL, BORDER);
    if (_rows == Rows::SPACED) _column->Add(added, 0, wxTOP | wxBOTTOM, BORDER);
    return added;
}

wxBoxSizer* PageLayout::row(const wxString& text, const std::vector<wxWindow*>& controls) const {
    std::vector<wxWindow*> items;
    // With an empty text no label is made, and the first control starts the row.
    if (!text.empty()) items.push_back(label(text));
    items.insert(items.end(), controls.begin(), controls.end());
    return row(items);
}

wxString PageLayout::summary(const std::string& heading, const std::vector<std::string>& lines) {
    std::string text = heading;
    for (const std::string& line : lines) text += "\n      " + line;
    return wxString::FromUTF8(text);
}

}  // namespace ravol
