#pragma once

#include <wx/defs.h>
#include <wx/string.h>

#include <string>
#include <vector>

#include "gui/project/FieldFormat.h"
#include "gui/widgets/WindowLayout.h"

class wxBoxSizer;
class wxSizer;
class wxStaticText;
class wxWindow;

namespace ravol {

class NumericControl;

/// The look every parameter page shares: rows of a label and its controls in the page's box, the
/// numeric fields, the texts shown the same way on every page ("None", the error title) and the
/// paragraph written on the Summary tab. A page builds one on its box and the box's column; the
/// rows are added to the column in the order they are asked for, which is also their tab order.
class PageLayout {
public:
    /// How the rows of a page stand in its box.
    enum class Rows {
        /// At their own height, each item centred vertically with a border all round.
        COMPACT,
        /// Sharing the box's height, with a border round each row and beside each item.
        STRETCHED,
        /// At their own height, with a border above and below each row and beside each item.
        SPACED,
    };

    /// A file label while no file is chosen.
    static constexpr const char* NO_FILE = "None";
    /// The caption of an error box.
    static constexpr const char* ERROR_TITLE = "Error!";
    /// What a page says when it is asked to import a file while no project is open.
    static constexpr const char* NEEDS_PROJECT = "Warning: You must start an existing project before.";

    /// `labelWidth` is the width of the labels that lead the rows [pixels].
    PageLayout(wxWindow* box, wxSizer* column, Rows rows = Rows::COMPACT, int labelWidth = LABEL_WIDTH);

    /// The window the rows' controls are children of.
    wxWindow* box() const { return _box; }
    /// The sizer that holds the rows, top to bottom.
    wxSizer* column() const { return _column; }
    /// A label at the width of the rows' labels.
    wxStaticText* label(const wxString& text, wxWindowID id = wxID_ANY) const;
    /// A numeric field typed as `format` says, showing `value` unless it is the unset real.
    NumericControl* field(const FieldFormat& format, double value = 0.0, wxWindowID id = wxID_ANY,
                          int width = FIELD_WIDTH, const wxString& name = "NC") const;
    /// The items in one row, after a blank of `indent` pixels; the row is not yet in the column.
    wxBoxSizer* line(const std::vector<wxWindow*>& items, int indent = 0) const;
    /// The items in one row after a blank of `indent` pixels, added to the column.
    wxBoxSizer* row(const std::vector<wxWindow*>& items, int indent = 0) const;
    /// A row led by a label at the labels' width (none when `label` is empty), then the controls.
    wxBoxSizer* row(const wxString& label, const std::vector<wxWindow*>& controls) const;

    /// The page's paragraph on the Summary tab: the heading, then each line on a line of its own,
    /// indented by six blanks.
    static wxString summary(const std::string& heading, const std::vector<std::string>& lines);

private:
    wxWindow* _box;
    wxSizer* _column;
    Rows _rows;
    int _labelWidth;
};

}  // namespace ravol
