#pragma once

#include <wx/frame.h>

#include <iosfwd>

class wxToolBar;

namespace ravol {

class FaciesColorMap;
class GraphicStateReader;
class GraphicWindowRegistry;
class InterfaceCanvas;
class Network;
struct ZCutParams;

/// The identifiers of the graphic window's tools.
enum GraphicTool : int {
    TOOL_REAL_CHANNEL = 1000,
    TOOL_DISC_CHANNEL = 1001,
    TOOL_EQ_PROFILE = 1002,
    TOOL_CUBE = 1003,
    TOOL_AERIAL = 1004,
    TOOL_X_SECTION = 1005,
    TOOL_Y_SECTION = 1006,
    TOOL_3D = 1007,
    TOOL_FACIES = 1008,
    TOOL_GRAIN = 1009,
    TOOL_FACIES_GRAIN_AGE = 1010,
    TOOL_AGE = 1011,
    TOOL_FACIES_GRAIN = 1012,
    TOOL_ERODIBILITY = 1013,
    TOOL_TOPOGRAPHY = 1014,
    TOOL_SNAPSHOT = 1015,
    TOOL_Z_SLICE = 1016,
    TOOL_RULER = 1017,
    TOOL_Z_CUT = 1018,
    TOOL_Z_PLUS = 1019,
    TOOL_Z_MINUS = 1020,
    TOOL_RESET = 1021,
};

/// One graphic window: a frame with a toolbar of 22 tools and one view canvas, created when the
/// window is first attached to a source with a domain. The registry numbers the windows and is
/// the only one that destroys them: a close request goes to the registry and is never vetoed.
class GraphicWindow : public wxFrame {
public:
    /// Frame and toolbar; raises "_regist != NULL" without a registry, building nothing.
    GraphicWindow(wxWindow* parent, GraphicWindowRegistry* regist);

    /// The canvas size a grid of nx x ny nodes asks for: 580 x 415 pixels stretched along its
    /// longer side.
    static wxSize requested_canvas_size(int nx, int ny);

    /// Creates the canvas on first use with a source that has a domain (title and number from
    /// `number`), then gives the canvas the source, also a null one; the focus stays where it is.
    void attach(const Network* source, FaciesColorMap* colors, int number);
    /// Brings the window to the front, active, with the keyboard focus in its canvas.
    void focus_view();
    /// The toolbar's toggles as the canvas's state says.
    void sync_toolbar();
    /// Writes the window's block of the saved state: frame position and outer size, then the view
    /// values of its canvas, one a line.
    bool save_state(std::ostream& out) const;
    /// Reads a block written by `save_state` and applies it through the canvas's `set_view`; the
    /// frame stays on the screen and every view value within its limits, whatever the block holds. A
    /// value the reader refuses keeps the value the window had.
    bool load_state(GraphicStateReader& in);
    /// The canvas cuts its deposits with the Z-cut surface.
    bool shows_zcut() const;
    /// Cuts the canvas's deposits with the Z-cut page's surface, as its tool does; a surface that
    /// cannot be read is said in a box and the view stays uncut.
    void show_zcut();
    void on_tool(wxCommandEvent& event);
    /// Fills the record from the main window's Z-cut page; without one it is left as it was.
    void get_zcut_params(ZCutParams& params) const;

    /// Hands the window to the registry, which closes it.
    virtual void on_close_request();

    GraphicWindowRegistry* _regist = nullptr;
    /// Owned; null until the first attach to a source with a domain.
    InterfaceCanvas* _canvas = nullptr;
    wxToolBar* _toolbar = nullptr;

private:
    void build_toolbar();
    void on_close(wxCloseEvent& event);
    /// An activated window sends the keys to its canvas.
    void on_activate(wxActivateEvent& event);
    void on_exit(wxCommandEvent& event);
    /// Runs a handler's work; a failure is logged and shown, never passed to the toolkit.
    template <typename Work>
    static void guarded(Work work);
};

}  // namespace ravol
