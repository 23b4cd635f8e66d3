/*
 * Runs one graphic window: a frame with a toolbar and, once a network with a domain is attached, a
 * canvas that draws it. One table describes the tools; the toolbar is built from it, and a click
 * looks up its entry and runs the action on the canvas. The canvas state is the reference for the
 * buttons, which are set again from it after a click. Closing goes through the registry, which
 * holds the list of windows and decides whether this one goes.
 */
#include "gui/views/GraphicWindow.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/icon.h>
#include <wx/log.h>
#include <wx/toolbar.h>

#include <exception>
#include <string>

#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/panels/ZCutParams.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "gui/widgets/DocFolder.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// One tool of the toolbar and the canvas command it runs.
struct Tool {
    int id;
    const char* label;
    const char* tooltip;
    wxItemKind kind;
    /// The letters of its picture and the picture's colour, 0xRRGGBB.
    const char* glyph;
    unsigned tint;
    // Only the four set_show_ actions use checked; the Z cut and the ruler flip the canvas's own
    // state instead. The lambdas capture nothing, which lets them convert to this plain function
    // pointer.
    void (*action)(InterfaceCanvas&, bool checked);
    // A separator also ends a group of radio tools: without the one after TOOL_3D, the views and
    // the colour codings would form one group with a single button down.
    bool separator_after = false;
};

constexpr unsigned DISPLAY_TINT = 0xC8DCFF;
constexpr unsigned VIEW_TINT = 0xFFE6B4;
constexpr unsigned CODING_TINT = 0xC8F0C8;
constexpr unsigned COMMAND_TINT = 0xE6E6E6;

// The order here is the order on the toolbar, and neighbouring radio tools exclude one another, so
// a radio entry must stay among those of its own group.
const Tool TOOLS[] = {
    {TOOL_REAL_CHANNEL, "Real Ch.", "Toggle Display of Channel (real)", wxITEM_CHECK, "Ch", DISPLAY_TINT,
     [](InterfaceCanvas& c, bool on) { c.set_show_real_channel(on); }},
    {TOOL_DISC_CHANNEL, "Disc. Ch.", "Toggle Display of Channel (discretized)", wxITEM_CHECK, "Dc",
     DISPLAY_TINT, [](InterfaceCanvas& c, bool on) { c.set_show_disc_channel(on); }},
    {TOOL_EQ_PROFILE, "Eq. Prof.", "Toggle Display of Equilibrium Profile ", wxITEM_CHECK, "Eq", DISPLAY_TINT,
     [](InterfaceCanvas& c, bool on) { c.set_show_eq_profile(on); }},
    {TOOL_CUBE, "3D Cube", "Toggle Display of Cube (3D View)", wxITEM_CHECK, "Cb", DISPLAY_TINT,
     [](InterfaceCanvas& c, bool on) { c.set_show_cube(on); }},
    {TOOL_Z_CUT, "Z Cut", "Toggle Display of Z Cut", wxITEM_CHECK, "Zc", DISPLAY_TINT,
     [](InterfaceCanvas& c, bool) { c.toggle_z_cut(); }, true},
    {TOOL_AERIAL, "Aerial", "Aerial View", wxITEM_RADIO, "A", VIEW_TINT,
     [](InterfaceCanvas& c, bool) { c.set_view(0); }},
    {TOOL_X_SECTION, "X Sect.", "X Section View", wxITEM_RADIO, "X", VIEW_TINT,
     [](InterfaceCanvas& c, bool) { c.set_view(1); }},
    {TOOL_Y_SECTION, "Y Sect.", "Y Section View", wxITEM_RADIO, "Y", VIEW_TINT,
     [](InterfaceCanvas& c, bool) { c.set_view(2); }},
    {TOOL_3D, "3D", "3D View", wxITEM_RADIO, "3D", VIEW_TINT, [](InterfaceCanvas& c, bool) { c.set_view(3); },
     true},
    {TOOL_FACIES, "Facies", "Color Coding: Facies", wxITEM_RADIO, "F", CODING_TINT,
     [](InterfaceCanvas& c, bool) { c.set_color_coding(0); }},
    {TOOL_GRAIN, "Grain", "Color Coding: Grain Size", wxITEM_RADIO, "G", CODING_TINT,
     [](InterfaceCanvas& c, bool) { c.set_color_coding(1); }},
    {TOOL_FACIES_GRAIN, "Facies & Grain", "Color Coding: Facies + Grain Size", wxITEM_RADIO, "FG",
     CODING_TINT, [](InterfaceCanvas& c, bool) { c.set_color_coding(2); }},
    {TOOL_FACIES_GRAIN_AGE, "Facies & Grain & Age", "Color Coding: Facies + Grain Size + Age", wxITEM_RADIO,
     "FA", CODING_TINT, [](InterfaceCanvas& c, bool) { c.set_color_coding(3); }},
    {TOOL_AGE, "Age", "Color Coding: Age", wxITEM_RADIO, "Ag", CODING_TINT,
     [](InterfaceCanvas& c, bool) { c.set_color_coding(4); }},
    {TOOL_ERODIBILITY, "Erod.", "Color Coding: Erodibility", wxITEM_RADIO, "Er", CODING_TINT,
     [](InterfaceCanvas& c, bool) { c.set_color_coding(5); }},
    {TOOL_TOPOGRAPHY, "Topo.", "Color Coding: Topography", wxITEM_RADIO, "To", CODING_TINT,
     [](InterfaceCanvas& c, bool) { c.set_color_coding(6); }, true},
    {TOOL_Z_SLICE, "Z Slice", "Z Slice", wxITEM_NORMAL, "Zs", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.open_z_slice(); }},
    {TOOL_RULER, "Ruler", "Ruler", wxITEM_CHECK, "Ru", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.set_ruler_mode(!c.state()._ruler_mode); }},
    {TOOL_Z_PLUS, "Z+", "Z+", wxITEM_NORMAL, "Z+", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.step_exaggeration(true); }},
    {TOOL_Z_MINUS, "Z-", "Z-", wxITEM_NORMAL, "Z-", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.step_exaggeration(false); }},
    {TOOL_RESET, "Reset", "Reset", wxITEM_NORMAL, "R", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.reset_view(true); }},
    {TOOL_SNAPSHOT, "Snap.", "Snapshot", wxITEM_NORMAL, "Sn", COMMAND_TINT,
     [](InterfaceCanvas& c, bool) { c.snapshot(); }},
};

/// A 16 x 16 picture: the tool's letters on its group's colour.
wxBitmap picture(const Tool& tool) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    // The tint is split into its bytes from the top: 0xC8DCFF gives red 200, green 220 and blue
    // 255.
    dc.SetBackground(wxBrush(wxColour((tool.tint >> 16) & 0xFF, (tool.tint >> 8) & 0xFF, tool.tint & 0xFF)));
    dc.Clear();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, 16, 16);
    dc.SetFont(wxFontInfo(6).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetTextForeground(*wxBLACK);
    const wxSize extent = dc.GetTextExtent(tool.glyph);
    // Centres the letters: a text 10 pixels wide starts at (16 - 10) / 2 = 3.
    dc.DrawText(tool.glyph, (16 - extent.x) / 2, (16 - extent.y) / 2);
    // The bitmap must be released from the drawing context before it is handed to other code such
    // as the toolbar.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Answers null for an id without an entry; otherwise the pointer is into the constant table and
// stays valid.
const Tool* findTool(int id) {
    for (const Tool& tool : TOOLS) {
        if (tool.id == id) return &tool;
    }
    return nullptr;
}

}  // namespace

// The frame starts without a canvas, so the handlers bound here must cope with a null _canvas
// until attach has made one.
GraphicWindow::GraphicWindow(wxWindow* parent, GraphicWindowRegistry* regist) : _regist(regist) {
    RAVOL_CHECK(_regist != NULL);
    Create(parent, wxID_ANY, "Graphic Window", wxDefaultPosition, wxSize(580, 435), wxDEFAULT_FRAME_STYLE,
           "frame");
    build_toolbar();
    Bind(wxEVT_CLOSE_WINDOW, &GraphicWindow::on_close, this);
    Bind(wxEVT_ACTIVATE, &GraphicWindow::on_activate, this);
    Bind(wxEVT_MENU, &GraphicWindow::on_exit, this, wxID_EXIT);
    // One handler serves the whole range of ids; a tool with an id outside it would not reach
    // on_tool.
    Bind(wxEVT_TOOL, &GraphicWindow::on_tool, this, TOOL_REAL_CHANNEL, TOOL_RESET);
}

void GraphicWindow::build_toolbar() {
    _toolbar = CreateToolBar(wxTB_DEFAULT_STYLE, wxID_ANY, "toolbar");
    for (const Tool& tool : TOOLS) {
        _toolbar->AddTool(tool.id, tool.label, picture(tool), tool.tooltip, tool.kind);
        // No canvas exists yet to give the states, so the real channel starts pressed and the
        // other check tools released.
        if (tool.kind == wxITEM_CHECK) _toolbar->ToggleTool(tool.id, tool.id == TOOL_REAL_CHANNEL);
        if (tool.separator_after) _toolbar->AddSeparator();
    }
    _toolbar->Realize();
    // Every tool within reach: a toolbar wider than the frame widens it.
    const int needed = _toolbar->GetBestSize().x + GetSize().x - GetClientSize().x;
    // With a best width of 700 and borders of 16, the frame needs 716 and grows from 580; a frame
    // already wide enough keeps its size.
    if (needed > GetSize().x) SetSize(needed, GetSize().y);
}

// Stretches the longer side of the grid from a base of 580 x 415: 200 x 100 cells give 1160 x 415,
// 100 x 200 give 580 x 830, and a square grid gives the base. Both counts must be positive, as
// each is the divisor in one branch.
wxSize GraphicWindow::requested_canvas_size(int nx, int ny) {
    if (nx > ny)
        return wxSize(static_cast<int>(580.0F * static_cast<float>(nx) / static_cast<float>(ny)), 415);
    return wxSize(580, static_cast<int>(415.0F * static_cast<float>(ny) / static_cast<float>(nx)));
}

// May be called again and again: the first call whose source has a domain creates the canvas and
// sets the title, later ones only pass the source on. The title therefore keeps its first number
// even when the window's place in the registry changes.
void GraphicWindow::attach(const Network* source, FaciesColorMap* colors, int number) {
    if (_canvas == nullptr && source != nullptr && source->domain() != nullptr) {
        const Domain& domain = *source->domain();
        const wxString number_text = wxString::Format("%02i", number);
        SetTitle("Graphic Window #" + number_text);
        // Holds back wxWidgets log messages to the end of this block, so an icon that fails to
        // load raises none.
        const wxLogNull quiet;
        if (const wxString icon = DocFolder::file("ravol_icon.png"); wxFileExists(icon)) {
            SetIcon(wxIcon(icon, wxBITMAP_TYPE_PNG));
        }
        _canvas = new InterfaceCanvas(source, colors, this,
                                      requested_canvas_size(domain.getNx(), domain.getNy()), number_text);
        // The canvas reaches the registry and the toolbar only through these two callbacks. They
        // capture this window, so the canvas must not outlive it.
        _canvas->_zcut_source = [this](ZCutParams& params) { get_zcut_params(params); };
        _canvas->_sync_toolbar = [this] { sync_toolbar(); };
        // The frame is already laid out; a new size event makes it fit the added canvas to its
        // client area.
        SendSizeEvent();
    }
    if (_canvas == nullptr) return;
    // The focus stays where the user works: the canvas takes it when its window is activated.
    _canvas->set_source(source);
}

void GraphicWindow::focus_view() {
    Raise();
    if (_canvas != nullptr) _canvas->SetFocus();
}

void GraphicWindow::on_activate(wxActivateEvent& event) {
    // Only the canvas takes keys: the window itself and its toolbar have no use for them.
    if (event.GetActive() && _canvas != nullptr) _canvas->SetFocus();
    event.Skip();
}

void GraphicWindow::on_tool(wxCommandEvent& event) {
    if (_canvas == nullptr) return;
    guarded([this, &event] {
        if (const Tool* tool = findTool(event.GetId()); tool != nullptr) {
            tool->action(*_canvas, event.IsChecked());
        }
        sync_toolbar();
    });
}

void GraphicWindow::get_zcut_params(ZCutParams& params) const {
    if (_regist != nullptr) _regist->get_zcut_params(params);
}

// Needs a canvas: on_tool, load_state and show_zcut return early when there is none. Plain command
// tools are missing from the list because they have no state to show.
void GraphicWindow::sync_toolbar() {
    const InterfaceCanvas& c = *_canvas;
    const std::pair<int, bool> states[] = {
        {TOOL_REAL_CHANNEL, c.state()._show_real_channel},
        {TOOL_DISC_CHANNEL, c.state()._show_disc_channel},
        {TOOL_EQ_PROFILE, c.state()._show_eq_profile},
        {TOOL_CUBE, c.state()._show_cube},
        {TOOL_Z_CUT, c.state()._zcut_view},
        {TOOL_AERIAL, c.state()._view_type == 0},
        {TOOL_X_SECTION, c.state()._view_type == 1},
        {TOOL_Y_SECTION, c.state()._view_type == 2},
        // Set after the aerial tool: the 3-D view keeps view type 0.
        {TOOL_3D, c.state()._view_3d},
        {TOOL_FACIES, c.state()._coding == 0},
        {TOOL_GRAIN, c.state()._coding == 1},
        {TOOL_FACIES_GRAIN, c.state()._coding == 2},
        {TOOL_FACIES_GRAIN_AGE, c.state()._coding == 3},
        {TOOL_AGE, c.state()._coding == 4},
        {TOOL_ERODIBILITY, c.state()._emap_view},
        {TOOL_TOPOGRAPHY, c.state()._coding == 6},
        {TOOL_RULER, c.state()._ruler_mode},
    };
    // ToggleTool sends no event, so this cannot run the tools' actions again. Each id listed must
    // also be in TOOLS, or FindById finds no tool.
    for (const auto& [id, on] : states) {
        // Switching a radio tool off would switch on its neighbour; only the chosen one is set.
        if (on || _toolbar->FindById(id)->GetKind() != wxITEM_RADIO) _toolbar->ToggleTool(id, on);
    }
}

void GraphicWindow::on_close_request() {
    RAVOL_CHECK(_regist != NULL);
    _regist->remove_window(this);
}

// The event is not skipped, so the default handler does not destroy the frame, and a user who
// declines the registry's question keeps the window.
void GraphicWindow::on_close(wxCloseEvent&) {
    guarded([this] { on_close_request(); });
}

void GraphicWindow::on_exit(wxCommandEvent&) {
    guarded([this] { on_close_request(); });
}

// Keeps a standard exception from escaping into the event loop: it is logged if there is a tracer
// and shown in a box either way. The work stops where it threw.
template <typename Work>
void GraphicWindow::guarded(Work work) {
    try {
        work();
    } catch (const std::exception& e) {
        const std::string text = std::string("Graphic window: ") + e.what();
        if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->error(text);
        MessageBoxes::show(text + "\nLook at the Message Window for more details.", "Error!");
    }
}

}  // namespace ravol
