/*
 * Shows messages in a read-only text control that append() extends and text() reads back. The
 * Clear button empties it; the Hide button hides the frame, which keeps its text, and unticks the
 * menu entry given at construction, if there is one. A close that can be vetoed is refused, so
 * only a forced one destroys the window.
 */
#include "gui/shell/MessageWindow.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/menuitem.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "gui/widgets/WindowLayout.h"

namespace ravol {
namespace {

constexpr int CLEAR_ID = 1;
constexpr int HIDE_ID = 2;
const wxSize SIZE(500, 100);
/// What the window shows when it opens: a screenful of messages.
constexpr int SHOWN_COLUMNS = 100;
constexpr int SHOWN_LINES = 30;

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MessageWindow, wxFrame)
    EVT_CLOSE(MessageWindow::on_close)
wxEND_EVENT_TABLE()
    // clang-format on

    MessageWindow::MessageWindow(wxWindow* parent, const wxString& title, wxMenuItem* menuItem)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, SIZE, wxDEFAULT_FRAME_STYLE, "frame"),
      _menu_item(menuItem) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    _text =
        new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, SIZE,
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL, wxDefaultValidator, "text");
    column->Add(_text, 1, wxEXPAND | wxALL, BORDER);
    const wxFont font(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    _text->SetFont(font);
    // The default style governs the text appended later; the null colour leaves the background
    // unset.
    _text->SetDefaultStyle(wxTextAttr(*wxBLACK, wxNullColour, font));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, CLEAR_ID, "Clear"), 1, wxALIGN_CENTER | wxALL, BORDER);
    buttons->Add(new wxButton(this, HIDE_ID, "Hide"), 1, wxALIGN_CENTER | wxALL, BORDER);
    column->Add(buttons, 0, wxALIGN_CENTER | wxALL, BORDER);
    // The fitted size is the smallest the window may take; it opens larger.
    SetSizerAndFit(column);
    // Called after the fit, because opening_size() measures the laid-out frame and the font of the
    // text control.
    SetSize(opening_size());
    Bind(wxEVT_BUTTON, &MessageWindow::on_clear, this, CLEAR_ID);
    Bind(wxEVT_BUTTON, &MessageWindow::on_hide, this, HIDE_ID);
}

// The frame's size less that of its text control is what the buttons, borders and decorations
// take; the wanted text area is added to it. With a glyph of 8 by 16 pixels that area is 800 by
// 480, plus the scroll bars. The result is cut to the client area of the display, so a small
// screen shows fewer lines.
wxSize MessageWindow::opening_size() const {
    const wxSize glyph = _text->GetTextExtent("M");
    const wxSize text(SHOWN_COLUMNS * glyph.x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                      SHOWN_LINES * glyph.y + wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y, this));
    wxSize size = GetSize() - _text->GetSize() + text;
    size.DecTo(wxDisplay(this).GetClientArea().GetSize());
    return size;
}

void MessageWindow::append(const wxString& text) {
    _text->AppendText(text);
}

wxString MessageWindow::text() const {
    return _text->GetValue();
}

void MessageWindow::on_clear(wxCommandEvent&) {
    _text->Clear();
}

void MessageWindow::on_hide(wxCommandEvent&) {
    Hide();
    if (_menu_item != nullptr) _menu_item->Check(false);
}

void MessageWindow::on_close(wxCloseEvent& event) {
    if (event.CanVeto()) {
        event.Veto();
        return;
    }
    Destroy();
}

}  // namespace ravol
