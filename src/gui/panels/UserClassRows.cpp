/*
 * Edits a list of user facies classes, one row of controls per class. The rows in _rows and the
 * classes in _classes run in parallel: position i in one belongs to position i in the other, so
 * adding, moving and removing must change both. showClasses() rebuilds everything from a given
 * list. After that each control's handler finds its row from the event, copies the class, changes
 * one field and puts it back with replaceClass(). relayout() follows changes in the number, order
 * or visibility of rows.
 */
#include "gui/panels/UserClassRows.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/image.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/PageLayout.h"
#include "gui/widgets/NumericControl.h"
#include "gui/widgets/WindowLayout.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/foundation/facies/FaciesInfo.h"
#include "kernel/foundation/facies/FaciesRegistry.h"

namespace ravol {
namespace {

constexpr int ICON_BORDER = 2;
constexpr int ICON = 16;
// The blanks at the two ends of a header stand in for the columns that have no title: the three
// icon buttons on the left, and the facies, colour and master controls on the right.
constexpr int BLANK_WIDTH = 90;
constexpr int TAIL_WIDTH = 180;
constexpr int FACIES_WIDTH = 70;
constexpr int SWATCH = 24;
constexpr int MASTER_WIDTH = 70;

// Components are expected in the range 0 to 1 and are truncated, not rounded: 0.5 gives 127.5 and
// so 127, and 1.0 gives 255.
wxColour shown(const RGBColor& color) {
    const auto byte = [](double component) {
        return static_cast<unsigned char>(static_cast<long>(component * 255.0) & 0xFF);
    };
    return wxColour(byte(color._red), byte(color._green), byte(color._blue));
}

/// A 16 x 16 picture on a transparent ground, its pixels chosen by `inked`.
template <class Inked>
wxBitmap icon(unsigned char red, Inked inked) {
    wxImage image(ICON, ICON);
    image.InitAlpha();
    for (int y = 0; y < ICON; ++y) {
        for (int x = 0; x < ICON; ++x) {
            image.SetRGB(x, y, red, 0, 0);
            image.SetAlpha(x, y, inked(x, y) ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT);
        }
    }
    return wxBitmap(image);
}

/// A black arrow: a head of rows 2 to 8 and a stem below it, pointing up; flipped for down.
bool arrowUp(int x, int y) {
    // Twice the distance from the centre line, which lies between columns 7 and 8; doubling keeps
    // it an integer. Row 2 allows 1, so columns 7 and 8 are inked; row 8 allows 13, so columns 1
    // to 14. The stem allows 3, which is columns 6 to 9.
    const int fromCentre = std::abs(2 * x - (ICON - 1));
    if (y >= 2 && y <= 8) return fromCentre <= 2 * (y - 2) + 1;
    return y > 8 && y <= 13 && fromCentre <= 3;
}

// Two diagonals, each up to three pixels wide in a row, cut off to leave a margin of two pixels.
// The second one runs where x + y is 15.
bool redCross(int x, int y) {
    return x >= 2 && x <= 13 && y >= 2 && y <= 13 &&
           (std::abs(x - y) <= 1 || std::abs(x + y - (ICON - 1)) <= 1);
}

// Fetches the control in a column of a row, or null if it is of another type. The column must
// exist, because the sizer item is used without a check.
template <class Control>
Control* at(wxBoxSizer* row, int column) {
    return dynamic_cast<Control*>(row->GetItem(static_cast<size_t>(column))->GetWindow());
}

}  // namespace

// Both buttons start disabled and both headers hidden: enableRows() and showClasses() bring them
// in. Reset gets no handler here; its click is a command event, which wxWidgets passes up to the
// parent windows.
UserClassRows::UserClassRows(wxWindow* parent, const FaciesColorMap& colors)
    : wxPanel(parent, wxID_ANY), _colors(colors), _rows(new wxBoxSizer(wxVERTICAL)) {
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "User classes");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    _reset_button = new wxButton(this, ID_RESET_CLASSES, "Reset classes from wells");
    _add_button = new wxButton(this, ID_ADD_CLASS, "Add a class");
    buttons->Add(_reset_button, 0, wxALL, BORDER);
    buttons->Add(_add_button, 0, wxALL, BORDER);
    _reset_button->Disable();
    _add_button->Disable();
    box->Add(buttons);
    _note = new wxStaticText(this, wxID_ANY, wxString());
    _note->Hide();
    box->Add(_note, 0, wxALL, BORDER);
    _discrete_header = newHeader({"Value", "Name"});
    _continuous_header = newHeader({"Minimum", "Maximum", "Name"});
    box->Add(_discrete_header, 0, wxEXPAND);
    box->Add(_continuous_header, 0, wxEXPAND);
    box->Add(_rows, 0, wxEXPAND);
    SetSizer(box);
    Bind(wxEVT_BUTTON, &UserClassRows::onAddClass, this, ID_ADD_CLASS);
}

wxPanel* UserClassRows::newHeader(std::initializer_list<const char*> names) {
    auto* header = new wxPanel(this, wxID_ANY);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(new wxStaticText(header, wxID_ANY, wxString(), wxDefaultPosition, wxSize(BLANK_WIDTH, -1)));
    for (const char* name : names) line->Add(new wxStaticText(header, wxID_ANY, name), 1, wxLEFT, BORDER);
    line->Add(new wxStaticText(header, wxID_ANY, wxString(), wxDefaultPosition, wxSize(TAIL_WIDTH, -1)));
    header->SetSizer(line);
    header->Hide();
    return header;
}

// Appends a class and its row, or shows a message and returns false with neither added. The list
// is asked first, since it can refuse the class, and the row is then built from the stored entry
// rather than from the argument.
bool UserClassRows::addClassRow(const UserClass& added) {
    if (_row_count >= MAX_ROWS) {
        MessageBoxes::show(wxString::Format("Cannot create more than %i classes", MAX_ROWS).utf8_string(),
                           PageLayout::ERROR_TITLE);
        return false;
    }
    if (!_classes.addClass(added)) {
        MessageBoxes::show(_classes.getMessage(), PageLayout::ERROR_TITLE);
        return false;
    }
    buildRow(_classes.getClass(_classes.count() - 1));
    ++_row_count;
    relayout();
    return true;
}

// The order of the add() calls defines the columns that at() and bindRow() address: up, down,
// remove, value, minimum, maximum, name, facies, colour, master. A new control must go in at the
// matching place of the column enumeration.
void UserClassRows::buildRow(const UserClass& shown_class) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const auto add = [row](wxWindow* control, int proportion, int border) {
        row->Add(control, proportion, wxALIGN_CENTER_VERTICAL | wxALL, border);
    };
    const auto imageButton = [&](const wxBitmap& picture) {
        add(new wxBitmapButton(this, wxID_ANY, picture), 0, ICON_BORDER);
    };
    imageButton(icon(0, arrowUp));
    // The down arrow is the up arrow read from the bottom row, so its stem fills rows 2 to 6 and
    // its head rows 7 to 13.
    imageButton(icon(0, [](int x, int y) { return arrowUp(x, ICON - 1 - y); }));
    imageButton(icon(0xFF, redCross));
    const UserClassType kind = _classes.getType();
    auto* value = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(shown_class._attribute));
    // Value and bounds are created for every kind and merely hidden when they don't apply. A sizer
    // gives hidden windows no space, and the column numbers stay the same for all kinds.
    value->Show(kind == UserClassList::DISCRETE);
    add(value, 1, BORDER);
    for (const double bound : {shown_class._min, shown_class._max}) {
        auto* field = new NumericControl(this, wxID_ANY, bound);
        field->Show(kind == UserClassList::CONTINUOUS);
        add(field, 1, BORDER);
    }
    add(new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(shown_class._name)), 1, BORDER);
    auto* facies = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(FACIES_WIDTH, -1));
    // Entries are appended in code order from 0, so the position in the list is the facies code;
    // onFacies() relies on this.
    for (int code = 0; code < number_of_facies(); ++code) facies->Append(Facies::info_of_code(code)._abbrev);
    facies->SetSelection(shown_class._facies < facies->GetCount() ? shown_class._facies : wxNOT_FOUND);
    add(facies, 0, BORDER);
    auto* swatch = new wxButton(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(SWATCH, SWATCH));
    swatch->SetBackgroundColour(shown(shown_class._color));
    add(swatch, 0, BORDER);
    auto* master = new wxCheckBox(this, wxID_ANY, "Master");
    // At least 70 pixels: GTK refuses a check box narrower than its label.
    master->SetMinSize(wxSize(std::max(MASTER_WIDTH, master->GetBestSize().x), -1));
    master->SetValue(shown_class._master);
    add(master, 0, BORDER);
    _rows->Add(row, 0, wxEXPAND);
    // Binding comes last, so that filling the controls calls no handler and the row is already in
    // _rows when the first event looks for it.
    bindRow(row);
}

// Handlers are bound to the controls themselves without a row number. The row is looked up at each
// event, so the bindings stay right after rows are moved or removed.
void UserClassRows::bindRow(wxBoxSizer* row) {
    at<wxWindow>(row, UP)->Bind(wxEVT_BUTTON, &UserClassRows::onMoveUp, this);
    at<wxWindow>(row, DOWN)->Bind(wxEVT_BUTTON, &UserClassRows::onMoveDown, this);
    at<wxWindow>(row, REMOVE)->Bind(wxEVT_BUTTON, &UserClassRows::onRemoveClass, this);
    at<wxWindow>(row, VALUE)->Bind(wxEVT_TEXT, &UserClassRows::onValueText, this);
    at<wxWindow>(row, MIN)->Bind(wxEVT_TEXT, &UserClassRows::onMinText, this);
    at<wxWindow>(row, MAX)->Bind(wxEVT_TEXT, &UserClassRows::onMaxText, this);
    at<wxWindow>(row, NAME)->Bind(wxEVT_TEXT, &UserClassRows::onNameText, this);
    at<wxWindow>(row, FACIES)->Bind(wxEVT_CHOICE, &UserClassRows::onFacies, this);
    at<wxWindow>(row, COLOR)->Bind(wxEVT_BUTTON, &UserClassRows::onColor, this);
    at<wxWindow>(row, MASTER)->Bind(wxEVT_CHECKBOX, &UserClassRows::onMaster, this);
}

// Replaces all rows by those of `list`. It is all or nothing: if one class is refused, the rows
// added so far are cleared as well and the result is false.
bool UserClassRows::showClasses(const UserClassList& list) {
    clearClassRows();
    const UserClassType kind = list.getType();
    // The type must be set before the first row is added, because buildRow() reads it to decide
    // which value columns to show.
    _classes.setType(kind);
    Tracer* tracer = KernelAccess::tracer();
    if (tracer != nullptr && tracer->isLevelEnabled(KernelAccess::DEBUG_LEVEL))
        tracer->debug("Using " + _classes.typeText() + " attribute.");
    if (kind == UserClassList::STANDARD) {
        _note->SetLabel("Note: Using standard facies. No user class created.");
    } else {
        const bool discrete = kind == UserClassList::DISCRETE;
        _discrete_header->Show(discrete);
        _continuous_header->Show(!discrete);
        _note->SetLabel(std::string(discrete ? "Note: Class values and names" : "Note: Class names") +
                        " must not contain any space or special characters.\n"
                        "Sort classes in decreasing grain size order.");
    }
    _note->Show();
    // A standard list gets the note but no rows, even if it holds classes.
    for (int32_t i = 0; kind != UserClassList::STANDARD && i < list.count(); ++i) {
        if (!addClassRow(list.getClass(i))) {
            clearClassRows();
            return false;
        }
    }
    relayout();
    return true;
}

void UserClassRows::clearClassRows() {
    // Running from the last row to the first keeps the remaining positions valid while rows are
    // taken out.
    for (auto position = static_cast<int>(_rows->GetItemCount()) - 1; position >= 0; --position) {
        wxSizer* row = _rows->GetItem(static_cast<size_t>(position))->GetSizer();
        // Clear(true) destroys the controls of the row; Remove() then deletes the emptied row
        // sizer itself.
        row->Clear(true);
        _rows->Remove(position);
    }
    _row_count = 0;
    _classes.clear();
    _note->SetLabel(wxString());
    _note->Hide();
    _discrete_header->Hide();
    _continuous_header->Hide();
    relayout();
}

void UserClassRows::enableRows(bool editable) {
    _add_button->Enable(editable);
    _reset_button->Enable(editable);
    for (int position = 0; position < static_cast<int>(_rows->GetItemCount()); ++position) {
        wxBoxSizer* row = rowAt(position);
        for (int column = 0; column < COLUMN_COUNT; ++column) at<wxWindow>(row, column)->Enable(editable);
        // Set after the loop over all columns, to override it: the value of a class marked
        // _userDefined stays disabled even when the rows are editable.
        at<wxWindow>(row, VALUE)->Enable(editable && !_classes.getClass(position)._userDefined);
    }
}

// Gives null for a position outside the rows.
wxBoxSizer* UserClassRows::rowAt(int position) const {
    if (position < 0 || position >= static_cast<int>(_rows->GetItemCount())) return nullptr;
    return dynamic_cast<wxBoxSizer*>(_rows->GetItem(static_cast<size_t>(position))->GetSizer());
}

// Finds the row holding the control that sent the event, by asking each row's sizer for it. The
// result is -1 if there is none, and `row` is then left untouched.
int UserClassRows::rowIndexOf(const wxCommandEvent& event, wxBoxSizer** row) const {
    auto* source = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (source == nullptr) return -1;
    for (int position = 0; position < static_cast<int>(_rows->GetItemCount()); ++position) {
        wxBoxSizer* candidate = rowAt(position);
        if (candidate->GetItem(source) == nullptr) continue;
        if (row != nullptr) *row = candidate;
        return position;
    }
    return -1;
}

void UserClassRows::onAddClass(wxCommandEvent&) {
    UserClass added;
    // With a row count of 2 the new class is called "Class_3". The attribute starts out equal to
    // the name.
    added._name = "Class_" + std::to_string(_row_count + 1);
    added._attribute = added._name;
    added._facies = 0;
    added._color = _colors.codeColor(0);
    added._index = _classes.count();
    // Only a continuous list has intervals: elsewhere both limits stay unset.
    if (_classes.getType() == UserClassList::CONTINUOUS) {
        // The new interval starts where the highest one ends and is 1 wide: after an upper bound
        // of 3.5 it runs from 3.5 to 4.5.
        added._min = _classes.maxUpperBound();
        added._max = added._min + 1.0;
    }
    addClassRow(added);
}

void UserClassRows::onMoveUp(wxCommandEvent& event) {
    const int i = rowIndexOf(event);
    // Excludes the first row and also -1, the answer for an unknown control.
    if (i > 0) moveRow(i, i - 1);
}

void UserClassRows::onMoveDown(wxCommandEvent& event) {
    const int i = rowIndexOf(event);
    if (i >= 0 && i + 1 < _classes.count()) moveRow(i, i + 1);
}

// Meant for neighbouring positions: the classes are swapped while the row is taken out and put
// back in, and the two operations give the same order only when the positions are one apart.
void UserClassRows::moveRow(int from, int to) {
    _classes.swapClasses(from, to);
    wxBoxSizer* row = rowAt(from);
    // Detach() keeps the row sizer alive for the Insert() below; Remove() would delete it.
    // Inserting after the detach makes `to` the final position in both directions.
    _rows->Detach(from);
    _rows->Insert(static_cast<size_t>(to), row, 0, wxEXPAND);
    relayout();
}

// The list entry goes first, then the controls, then the empty row sizer, after which `row` no
// longer points to anything.
void UserClassRows::onRemoveClass(wxCommandEvent& event) {
    wxBoxSizer* row = nullptr;
    const int i = rowIndexOf(event, &row);
    if (i < 0) return;
    _classes.removeClass(i);
    // The button that was clicked goes with its row once its event is over.
    while (!row->IsEmpty()) {
        wxWindow* control = at<wxWindow>(row, 0);
        row->Detach(0);
        // Hiding makes the control vanish at once, while the destruction waits in the control's
        // own event queue. Destroying it here would delete the clicked button while its handler is
        // still running.
        control->Hide();
        control->CallAfter([control] { control->Destroy(); });
    }
    _rows->Remove(i);
    relayout();
}

// Copies the class behind an event into `edited`. It is a copy, so a handler's change takes effect
// only through replaceClass(). On false, `edited` is unchanged.
bool UserClassRows::classOfEvent(const wxCommandEvent& event, UserClass& edited, wxBoxSizer** row) const {
    const int i = rowIndexOf(event, row);
    if (i < 0 || i >= _classes.count()) return false;
    edited = _classes.getClass(i);
    return true;
}

void UserClassRows::onValueText(wxCommandEvent& event) {
    UserClass edited;
    const auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (field == nullptr || !classOfEvent(event, edited)) return;
    edited._attribute = field->GetValue().utf8_string();
    _classes.replaceClass(edited);
}

// Runs at each change of the text, so values passed through while typing are stored too: entering
// 12 stores 1 first. The two bounds are not compared here.
void UserClassRows::onMinText(wxCommandEvent& event) {
    UserClass edited;
    const auto* field = dynamic_cast<NumericControl*>(event.GetEventObject());
    if (field == nullptr || !classOfEvent(event, edited)) return;
    edited._min = field->getDouble();
    _classes.replaceClass(edited);
}

void UserClassRows::onMaxText(wxCommandEvent& event) {
    UserClass edited;
    const auto* field = dynamic_cast<NumericControl*>(event.GetEventObject());
    if (field == nullptr || !classOfEvent(event, edited)) return;
    edited._max = field->getDouble();
    _classes.replaceClass(edited);
}

void UserClassRows::onNameText(wxCommandEvent& event) {
    UserClass edited;
    const auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (field == nullptr || !classOfEvent(event, edited)) return;
    edited._name = field->GetValue().utf8_string();
    // A continuous class is known in the wells by its name.
    if (_classes.getType() == UserClassList::CONTINUOUS) edited._attribute = edited._name;
    _classes.replaceClass(edited);
}

// Choosing a facies also resets the colour to that of its code, replacing one picked earlier in
// onColor(). The swatch and the class are updated together.
void UserClassRows::onFacies(wxCommandEvent& event) {
    UserClass edited;
    wxBoxSizer* row = nullptr;
    const auto* choice = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (choice == nullptr || choice->GetSelection() < 0 || !classOfEvent(event, edited, &row)) return;
    edited._facies = static_cast<uint8_t>(choice->GetSelection());
    edited._color = _colors.codeColor(edited._facies);
    at<wxWindow>(row, COLOR)->SetBackgroundColour(shown(edited._color));
    at<wxWindow>(row, COLOR)->Refresh();
    _classes.replaceClass(edited);
}

void UserClassRows::onColor(wxCommandEvent& event) {
    UserClass edited;
    auto* swatch = dynamic_cast<wxButton*>(event.GetEventObject());
    if (swatch == nullptr || !classOfEvent(event, edited)) return;
    wxColourData data;
    data.SetColour(swatch->GetBackgroundColour());
    wxColourDialog chooser(this, &data);
    // Cancelling leaves both the swatch and the class as they were.
    if (chooser.ShowModal() != wxID_OK) return;
    const wxColour chosen = chooser.GetColourData().GetColour();
    // Bytes are scaled back to the 0 to 1 range of RGBColor, the reverse of shown(): 51 becomes
    // 0.2.
    edited._color = RGBColor{chosen.Red() / 255.0, chosen.Green() / 255.0, chosen.Blue() / 255.0};
    swatch->SetBackgroundColour(chosen);
    swatch->Refresh();
    _classes.replaceClass(edited);
}

// Touches this class alone; the master flags of the other rows stay as they are.
void UserClassRows::onMaster(wxCommandEvent& event) {
    UserClass edited;
    const auto* master = dynamic_cast<wxCheckBox*>(event.GetEventObject());
    if (master == nullptr || !classOfEvent(event, edited)) return;
    edited._master = master->GetValue();
    _classes.replaceClass(edited);
}

// Works outwards: first this panel, then the page that holds it, then the scrolled window around
// the page, if there is one. The cached best size has to be dropped first, or the page would be
// measured with the old number of rows.
void UserClassRows::relayout() {
    InvalidateBestSize();
    Layout();
    wxWindow* page = GetParent();
    if (page == nullptr || page->GetSizer() == nullptr) return;
    page->GetSizer()->SetSizeHints(page);
    wxWindow* holder = page->GetParent();
    if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(holder); scrolled != nullptr) {
        scrolled->Layout();
        // Recomputes the scrollable area from the new content without resizing the window itself,
        // so the scroll bars follow as rows come and go.
        scrolled->FitInside();
    }
}

}  // namespace ravol
