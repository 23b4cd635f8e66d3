#pragma once

#include <wx/glcanvas.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/scene/MeshBatch.h"
#include "gui/scene/OverlayBuilder.h"
#include "gui/scene/PointBarBlock.h"
#include "gui/scene/QuadBatch.h"
#include "gui/scene/SectionBatch.h"
#include "gui/scene/ViewState.h"
#include "gui/views/DisplayList.h"
#include "gui/views/VertexBuffer.h"
#include "kernel/foundation/base/Attribute.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/RGBColor.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/Topo.h"

namespace ravol {

class Channel;
class DepositionSet;
class Domain;
class FaciesColorMap;
class MapBuilder;
class Network;
class OverlayBuilder;
class SectionBuilder;
class View3DBuilder;
class Well;
struct ScaleBarShape;
struct ZCutParams;
template <typename T, typename Canvas>
class SliderInputDialog;

/// The OpenGL canvas of one graphic window and the whole view state of that window: what is shown,
/// the view (aerial, X section, Y section, 3-D) and colour coding, the visible window of the domain,
/// the exaggerations, the section cursors and the 3-D camera. It reads the kernel directly (the
/// network, its domain and channel; parameters and messages through the installed simulator), holds
/// no simulation data, compiles what it shows into display lists when data or settings change and
/// replays them on every repaint.
/// Horizontal view coordinates are metres in the domain's unrotated local frame, column i centred at
/// i dx; elevations are relative to the domain's reference elevation [m].
class InterfaceCanvas : public wxGLCanvas {
public:
    /// The display lists of a canvas, each compiled by its own builder.
    enum List {
        CHANNEL_CELLS_MAP,
        CHANNEL_MAP,
        DEPOSITS_MAP,
        ERODIBILITY_MAP,
        TOPOGRAPHY_MAP,
        X_SECTION,
        X_SECTION_CHANNEL_CELLS,
        X_SECTION_CHANNEL,
        Y_SECTION,
        Y_SECTION_CHANNEL_CELLS,
        Y_SECTION_CHANNEL,
        SECTION_LINES,
        ZOOM_BOX,
        RULER,
        TOPOGRAPHY_SURFACE,
        SECTION_PLANES,
        EXTRAPOLATED_DOMAIN,
        DOMAIN_BOX,
        CHANNEL_CUBES,
        CHANNEL_SURFACE,
        LIST_COUNT
    };

    /// Builds the canvas on a source that has a domain, in the parent frame at the requested size;
    /// `number_text` is the window number, two digits at least.
    InterfaceCanvas(const Network* source, FaciesColorMap* colors, wxWindow* parent, const wxSize& size,
                    const wxString& number_text);
    ~InterfaceCanvas() override;
    InterfaceCanvas(const InterfaceCanvas&) = delete;
    InterfaceCanvas& operator=(const InterfaceCanvas&) = delete;

    // --- Context, viewport, projection and camera
    void init_gl();
    /// Makes the context current and sets the frame defaults; nothing while not shown on screen.
    void make_current();
    void set_viewport();
    void set_projection();
    void set_camera();
    /// The elevation range of the domain and the channel, and the shared 3-D vertical normaliser.
    void compute_vertical_range();
    void reset_view(bool full);
    void render();

    // --- Settings
    /// 0 aerial, 1 X section, 2 Y section, 3 3-D.
    void set_view(int view);
    /// 0 facies, 1 grain size, 2 facies and grain size, 3 facies, grain size and age, 4 age,
    /// 5 erodibility and 6 topography (these two from above only).
    void set_color_coding(int coding);
    void set_show_real_channel(bool on);
    void set_show_disc_channel(bool on);
    void set_show_eq_profile(bool on);
    void set_show_cube(bool on);
    /// Shows or hides one element of the picture, a display flag of the view values, and rebuilds.
    void show(bool ViewState::*element, bool on);
    void set_ruler_mode(bool on);
    /// Each frame drawn is also saved as the next video frame while on.
    void set_video_mode(bool on);
    /// Shows the view window from (across0, up0) to (across1, up1) in view coordinates: X and Y in
    /// the aerial and 3-D views, the section's axis and elevation in a section [m]; each bound held
    /// within its limits. Redraws what is placed in pixels.
    void zoom(double across0, double across1, double up0, double up1);
    /// The vertical exaggeration of the 3-D view or of the sections, held within its limits;
    /// nothing in the aerial view.
    void set_exaggeration(double exaggeration);
    /// Places the 3-D camera at `distance` from its target, tilted and turned by the angles
    /// [degrees], each held within its limits, and renders.
    void place_camera(double distance, double tilt, double azimuth);
    /// Turns the 3-D camera by whole increments of tilt and azimuth and renders.
    void turn_camera(int tilt_steps, int azimuth_steps);
    /// The camera back on its target: no walk, no climb; renders.
    void home_camera();
    /// Places the X or the Y section at its 1-based `number`, the index held within the grid, and
    /// rebuilds.
    void set_section(bool x_section, int number);
    /// Shows the deposits at the geographic elevation [m] in the aerial view, as the Z slice
    /// dialog's Apply does; `on` false leaves the slice.
    void set_zslice(bool on, double elevation);
    /// Takes the view values read from a saved state; the view type goes through `set_view`.
    void restore_view(const ViewState& saved);
    /// Releases the buttons held; in ruler mode also forgets the ruler and renders.
    void cancel_gesture();
    /// The data source, possibly none.
    void set_source(const Network* source) { _source = source; }
    const Network* source() const { return _source; }

    // --- Display lists and frames
    void rebuild_lists();
    /// Colours the deposits map's columns again and draws the frame; the wells' crosses and labels,
    /// the channel and the other maps stay as compiled.
    void recolour_map();
    /// Recompiles only the lists placed in pixels and draws the frame, after a resize or a zoom.
    void refresh_overlay();
    void render_2d();
    void render_3d();
    const DisplayList& list(List which) const { return _lists[which]; }
    /// The point-bar cells' faces turned toward one of the `PointBarBlock` directions.
    const VertexBuffer& point_bar_faces(int direction) const {
        return _point_bar_faces[static_cast<size_t>(direction)];
    }
    /// Draws the point-bar cells' faces that may face the eye of the current model view.
    void replay_point_bar_cells() const;

    // --- Colours and conversions
    RGBColor erodibility_color(double e) const;
    RGBColor topography_color(double z, double zmin, double zmax) const;
    /// View metres per drawing-area pixel, horizontally and vertically.
    void pixel_scale(double& sx, double& sy) const;
    /// Drawing-area pixels (origin at the drawing area's lower-left corner) to view coordinates.
    void pixel_to_view(double& x, double& y) const;
    /// View coordinates to world coordinates (sections: geographic elevation, 2147483647 off grid).
    void view_to_world(double& x, double& y) const;
    /// The frame of the 3-D view: the longer horizontal side of the view window spans [-1, 1].
    void normalized_frame(Point2D& offset, Point2D& scale) const;

    // --- Map builders
    void build_deposits_map();
    void build_erodibility_map();
    void build_topography_map();
    void build_channel_cells_map();
    /// Emits the channel's band (or a ghost channel's banks) into the list being compiled.
    void draw_channel_map(const Channel& channel, bool ghost);
    /// Places the wells' names for the current view; each frame draws them (draw_well_labels).
    void build_well_labels();

    // --- Section builders
    void build_x_section();
    void build_y_section();
    void build_x_section_channel_cells();
    void build_y_section_channel_cells();
    /// Emits the channel's profile across the section (filled under the current channel's wet runs,
    /// a ghost channel's surface and bed as lines) into the list being compiled.
    void draw_x_section_channel(const Channel& channel, bool ghost);
    void draw_y_section_channel(const Channel& channel, bool ghost);

    // --- Scales and text overlay, drawn directly in the frame being rendered: Mesa's software
    // renderer replays a bitmap glyph recorded in a display list far more slowly than it draws one.
    void draw_overlay();
    void draw_well_labels() const;
    void draw_title();
    void draw_cursor_coordinates();
    void draw_cursor_info();
    void build_ruler();
    /// The rubber-band rectangle from the drag anchor to (mx, my), drawing-area pixels.
    void build_zoom_box(int mx, int my);
    /// Logs the description of the section column under the pointer at the debug level.
    void report_column();

    // --- 3-D builders
    void build_deposit_cubes();
    void build_channel_cubes();
    void build_channel_surface();
    void build_domain_box();
    void build_topography_surface();
    void build_extrapolated_domain();
    void build_section_planes();

    // --- Mouse
    /// Every pointer event of the canvas: buttons turn, move and zoom the 3-D camera, draw the
    /// zoom box or the ruler and step the section in the 2-D views.
    void on_mouse(wxMouseEvent& event);
    /// A press or release in a 2-D view; button 0 left, 1 middle, 2 right; (x, y) in window pixels.
    void on_mouse_button_2d(int button, bool release, int x, int y);
    /// Window pixels to drawing-area pixels, in place (y upwards; y unclamped in the sections).
    void to_drawing_area(int& x, int& y) const;
    /// Frames drawn for pointer motion; several motions waiting together share one frame.
    int64_t _motion_frames = 0;

    // --- Keyboard commands and slider dialogs
    /// Key-down: letters, cursor and keypad keys; other printable keys wait for their character.
    void on_key(wxKeyEvent& event);
    /// The characters "!", "$", "/" and "_", whatever keys the layout makes them with.
    void on_char(wxKeyEvent& event);
    void on_arrow(int key);
    /// Moves the 3-D walk offset by `distance` along `heading` [degrees] and renders.
    void walk(double heading, double distance);
    /// Raises the 3-D target by steps x 0.02 and renders.
    void climb(int steps);
    void step_exaggeration(bool up);
    /// I and J: the horizontal or vertical scale at the pointer, or back to its default place.
    void on_scale_key(bool vertical, bool at_pointer);
    /// The horizontal or vertical scale at pixel (x, y) from the canvas's lower-left corner, INT_MAX
    /// for its default place; rebuilds.
    void place_scale(bool vertical, int x, int y);
    void edit_x_section();
    void edit_y_section();
    void edit_vertical_exaggeration();
    void on_section_slider();
    void on_exaggeration_slider();
    /// The keyboard help, one message a line, shown whatever the verbosity.
    static void print_help();

    // --- Z slice
    /// Opens the modeless Z slice dialog over the deposits' elevations, in the aerial view only and
    /// not over the Z cut; elevations the slider cannot span leave the view as it was, with a warning.
    void open_z_slice();
    /// Apply of the Z slice dialog: redraws the slice at the snapped elevation.
    void on_zslice_apply();
    /// Close of the Z slice dialog: keeps the typed elevation unsnapped and leaves the slice.
    void on_zslice_close();
    /// The slider over geographic elevations bottom .. top [m]: positions 0.1 m apart from the
    /// bottom to above the top, each truncated toward zero; false when that gives no range.
    static bool zslice_range(double bottom, double top, double& min, double& max, int& positions);
    /// Created at the first opening, owned as a child window.
    SliderInputDialog<double, InterfaceCanvas>* _zslice_dialog = nullptr;

    // --- Z cut
    /// Switches the view of the deposits cut by the Z-cut page's surface; switching on reads the
    /// surface file again.
    void toggle_z_cut();
    /// Reads the surface, brings it onto the domain grid and raises it by the offset; false when
    /// it cannot be read or does not cover the domain.
    bool load_zcut_surface(const ZCutParams& params);
    /// Relative elevation of the Z cut over column (i, j) [m], indices held within the surface.
    double zcut_level(int i, int j) const;
    /// The facies and age shown on top of column (i, j): at the Z slice, else at the Z cut, else
    /// the column's top.
    void shown_deposit(const DepositionSet& column, int i, int j, Facies& facies, uint32_t& age) const;
    /// The Z-cut surface on the domain grid, relative elevations [m].
    Topo _zcut_topo;

    // --- Snapshots and video frames
    /// Asks for a file name, proposed from the snapshot counter, renders and saves the frame there.
    void snapshot();
    /// Saves the frame being drawn, read from the back buffer before the swap, as a TIFF file;
    /// false, with no message, when nothing could be written.
    bool write_snapshot(const wxString& path) const;
    /// The snapshot asked for and, in video mode, the next numbered video frame of this render.
    void write_frames();
    /// Snapshots asked for since the program started, by all windows together.
    static inline int _snapshot_count = 0;
    /// Video frames this canvas has written; never reset.
    int _video_frame = 0;
    /// Where the render in progress saves its frame; empty when no snapshot is asked for.
    wxString _snapshot_path;

    /// The 3-D vertical normaliser shared by all canvases: a 3-D height is elevation x _exag_3d /
    /// _z_divisor.
    static inline double _z_divisor = 100.0;

    /// The view values of this window; changed only through the operations above.
    const ViewState& state() const { return _state; }

    /// Fills a Z-cut record from the Z-cut page, for the holder of the canvas to set; without one
    /// the record keeps its defaults.
    std::function<void(ZCutParams&)> _zcut_source;
    /// Shows the canvas's settings on the holder's toolbar after a key command; may be empty.
    std::function<void()> _sync_toolbar;

    FaciesColorMap* _colors = nullptr;
    const Network* _source = nullptr;
    wxString _number_text;

private:
    /// The source's domain, or null.
    Domain* domain() const;
    /// The source's current channel, or null.
    Channel* channel() const;
    /// The context has been set up and is current on this canvas, shown on screen.
    bool is_current() const;
    /// The X and Y view windows and the 3-D block bounds of the source's grid.
    void set_grid_ranges();
    /// Logs an error-level message through the kernel's log.
    static void log_error(const std::string& text);

    void on_paint(wxPaintEvent& event);
    void on_size(wxSizeEvent& event);

    // --- Mouse
    /// The pointer's 3-D rules: button 0 left, 1 middle, 2 right, -1 a motion.
    void on_mouse_3d(int button, bool release, int x, int y);
    void on_motion_2d(int x, int y);
    /// The zoom box from the anchor to the release point (x, y) becomes the visible range.
    void zoom_to_box(int x, int y);
    /// Steps the shown section by one index per pixel of a right drag (dy > 0 downwards).
    void drag_section(int dy);
    /// Renders once the pending events are handled; a render already waiting takes this one in.
    void request_render();
    bool _render_pending = false;

    void replay_aerial_lists() const;
    void replay_section_lists() const;
    /// Sets the viewport and projection for compiling; false when the canvas cannot compile.
    bool begin_lists();
    void build_aerial_lists();
    void build_section_lines();
    /// The builders of this canvas's maps and sections, on its domain; only with a domain.
    MapBuilder map_builder() const;
    SectionBuilder section_builder(bool x_section) const;
    bool deposits_map_shown() const;
    /// The deposits map's colours, from the columns as they are now.
    void recolour_deposits_map();
    /// Copies the map in `map_quads(which)` into its buffers and compiles the wells' crosses.
    void compile_map(List which);
    /// The column rectangles of the map compiled into a list.
    QuadBatch& map_quads(List which) { return _maps[which].quads; }
    /// Draws a map's rectangles, then replays its list.
    void replay_map(List which) const;
    /// The upper-limit whitening applies (checked once per build).
    bool whitening_on() const;
    void build_aerial_well_labels(double sx, double sy);
    void build_section_well_labels(bool x_section, double sx);

    // --- Sections and overlay
    void build_section_lists();
    void build_section(bool x_section);
    void build_section_channel_cells(bool x_section);
    void draw_section_channel(const Channel& channel, bool ghost, bool x_section);
    /// The overlay's geometry for the current view values and system.
    OverlayBuilder overlay() const;
    /// Emits a scale bar and its length into the list being compiled.
    void draw_scale_bar(const ScaleBarShape& bar) const;
    /// The section column under the pointer and the geographic elevation there; false off the grid.
    bool column_under_cursor(int& i, int& j, double& z) const;

    // --- 3-D view
    void build_3d_lists();

    // --- Keyboard commands and slider dialogs
    /// Runs the command of a key-down code; false for a key outside the table.
    bool run_key(int code);
    void run_character(wxChar character);
    void edit_section(bool x_section);
    /// A key-down whose command is decided by its character event.
    bool _key_pending = false;
    /// The builder of this canvas's 3-D view, on its domain; only with a domain.
    View3DBuilder view3d_builder() const;
    /// The faces of the last 3-D list built.
    MeshBatch _mesh;
    /// The point-bar cells of the last block built, and their faces' buffers by outward direction.
    PointBarBlock _point_bars;
    std::array<VertexBuffer, PointBarBlock::DIRECTIONS> _point_bar_faces{};

    std::array<DisplayList, LIST_COUNT> _lists{};
    /// A well's name where the view shows it, in the well's colour.
    struct WellLabel {
        RGBColor color;
        OverlayText text;
    };
    std::vector<WellLabel> _well_labels;
    /// A map's column rectangles and their buffers: drawn from buffers, a map of many columns needs
    /// no display list, which a software renderer compiles far more slowly.
    struct MapQuads {
        QuadBatch quads;
        VertexBuffer buffer;
    };
    /// By list; the maps' lists come first.
    std::array<MapQuads, TOPOGRAPHY_MAP + 1> _maps{};
    /// The units and lines of the last section built.
    SectionBatch _section;
    ViewState _state;
    std::unique_ptr<wxGLContext> _context;
    bool _ready = false;
};

}  // namespace ravol
