#pragma once

class wxColourData;
class wxString;
class wxWindow;

namespace ravol {

/// What a proportion viewer asks of the window that opens it: a parent window, the progress
/// display its computations report to, and the colour data its colour dialogs share with the
/// host's, so that custom colours stay offered from one dialog to the next.
class ViewerHost {
public:
    /// The window the viewer opens over.
    virtual wxWindow* viewer_parent() = 0;
    /// Prepares the progress display of a long computation; `end_progress` removes it.
    virtual void set_progress_text(const wxString& title, const wxString& message) = 0;
    virtual void end_progress() = 0;
    virtual wxColourData& colour_data() = 0;

protected:
    ~ViewerHost() = default;
};

}  // namespace ravol
