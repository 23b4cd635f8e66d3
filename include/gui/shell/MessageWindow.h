#pragma once

#include <wx/frame.h>

class wxMenuItem;
class wxTextCtrl;

namespace ravol {

/// The frame that keeps every kernel message of the session, shown or hidden, until "Clear". Its
/// close box only leaves it open; "Hide" hides it and unticks the main window's menu item.
class MessageWindow : public wxFrame {
public:
    MessageWindow(wxWindow* parent, const wxString& title, wxMenuItem* menuItem);

    void append(const wxString& text);
    wxString text() const;

private:
    /// A screenful of messages, within the display's work area.
    wxSize opening_size() const;
    void on_clear(wxCommandEvent& event);
    void on_hide(wxCommandEvent& event);
    void on_close(wxCloseEvent& event);

    wxTextCtrl* _text = nullptr;
    wxMenuItem* _menu_item = nullptr;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace ravol
