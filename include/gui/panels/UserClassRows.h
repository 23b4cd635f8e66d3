#pragma once

#include <wx/panel.h>

#include <cstdint>

#include "kernel/wells/UserClassList.h"

class wxBoxSizer;
class wxButton;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class FaciesColorMap;

/// The "User classes" box of the Wells tab: one row per user class, mapping the attribute value
/// (discrete list) or the interval (continuous list) read in the well files to a facies, with its
/// name, colour and master flag. The box keeps its own class list; every edit in a row is written
/// into it at once, and the position of a row equals the index of its class. At most 26 rows can be
/// created between two clearings; removing a row does not give its place back.
class UserClassRows : public wxPanel {
public:
    enum ControlId : int { ID_ADD_CLASS = 1750, ID_RESET_CLASSES };
    /// Positions of the controls in a row.
    enum Column : int { UP, DOWN, REMOVE, VALUE, MIN, MAX, NAME, FACIES, COLOR, MASTER, COLUMN_COUNT };
    static constexpr int32_t MAX_ROWS = 26;

    UserClassRows(wxWindow* parent, const FaciesColorMap& colors);

    /// Adds the class to the list and shows its row; false, after an "Error!" box, when the row
    /// limit is reached or the list refuses the class.
    bool addClassRow(const UserClass& added);
    /// Replaces every row by those of a list of known kind; false, rows cleared, when a class
    /// cannot be added.
    bool showClasses(const UserClassList& list);
    /// No row, row count 0, an empty list of undefined kind, no note and no header.
    void clearClassRows();
    /// Every control but the value fields; a value field also needs a class not read from the wells.
    void enableRows(bool editable);

    const UserClassList& classes() const { return _classes; }
    /// The list the well files are scanned into.
    UserClassList& classes() { return _classes; }
    int32_t rowCount() const { return _row_count; }
    /// The row sizer at a position of the rows sizer.
    wxBoxSizer* rowAt(int position) const;
    wxStaticText* note() const { return _note; }

    /// The position of the row holding the window that sent the event, or -1.
    int rowIndexOf(const wxCommandEvent& event, wxBoxSizer** row = nullptr) const;

    void onAddClass(wxCommandEvent& event);
    void onMoveUp(wxCommandEvent& event);
    void onMoveDown(wxCommandEvent& event);
    void onRemoveClass(wxCommandEvent& event);
    void onValueText(wxCommandEvent& event);
    void onMinText(wxCommandEvent& event);
    void onMaxText(wxCommandEvent& event);
    void onNameText(wxCommandEvent& event);
    void onFacies(wxCommandEvent& event);
    void onColor(wxCommandEvent& event);
    void onMaster(wxCommandEvent& event);

private:
    wxPanel* newHeader(std::initializer_list<const char*> names);
    void buildRow(const UserClass& shown);
    void bindRow(wxBoxSizer* row);
    /// Moves row `from` to position `to` and swaps their classes.
    void moveRow(int from, int to);
    /// The class of the event's row, or false when the row has none.
    bool classOfEvent(const wxCommandEvent& event, UserClass& edited, wxBoxSizer** row = nullptr) const;
    /// The page and the scrolled window holding it follow the new size of the box.
    void relayout();

    const FaciesColorMap& _colors;
    UserClassList _classes;
    int32_t _row_count = 0;
    wxBoxSizer* _rows;
    wxPanel* _discrete_header;
    wxPanel* _continuous_header;
    wxStaticText* _note;
    wxButton* _reset_button;
    wxButton* _add_button;
};

}  // namespace ravol
