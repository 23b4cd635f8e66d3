#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

class wxWindow;

namespace ravol {

class FaciesColorMap;
class GraphicStateReader;
class GraphicWindow;
class Network;
struct ZCutParams;

/// The graphic windows of the main window, in creation order: a window's position plus one is its
/// number, and the first is the main graphic window, whose closing closes them all. All windows
/// show one data source (the simulator's network, or none) with the main window's colour map.
/// Destroying the registry only forgets the windows: they are children of the main window.
class GraphicWindowRegistry {
public:
    /// The main window's Z-cut page: `read` fills a Z-cut record from it, `write` gives it the one of
    /// a saved graphic state.
    struct ZCutPage {
        std::function<void(ZCutParams&)> read;
        std::function<void(const ZCutParams&)> write;
    };

    /// `zcut` is where the windows read their Z cut; without it they leave the record as it was, and
    /// a saved Z cut is not shown again.
    GraphicWindowRegistry(wxWindow* parent, FaciesColorMap* colors, ZCutPage zcut = {})
        : _parent(parent), _colors(colors), _zcut(std::move(zcut)) {}
    GraphicWindowRegistry(const GraphicWindowRegistry&) = delete;
    GraphicWindowRegistry& operator=(const GraphicWindowRegistry&) = delete;

    /// A new shown window at the end of the list, attached when there is a source. Only a window the
    /// user asked for is activated, the keys going to its canvas: one opened for a run or a load
    /// leaves the focus where it was.
    void add_window(bool activate = false);
    /// Deletes every canvas and destroys every window.
    void destroy_all();
    /// Closes a window; for the main graphic window, all of them once the user agrees.
    void remove_window(GraphicWindow* gw);
    /// destroy_all, then no source.
    void reset();
    /// The first window, or null.
    GraphicWindow* main_child() const { return _disp.empty() ? nullptr : _disp.front(); }
    /// Stores the source (null detaches), opens window 1 for a source when none exists, then
    /// attaches every window with its number.
    void set_data_source(const Network* source);
    /// Recompiles every canvas, recomputing its elevation range first when asked.
    void rebuild_all(bool recompute_range);
    void reset_views(bool full);
    /// Writes "graphics.txt" in the project folder: the window count, then each window's block, then
    /// the Z cut: the page's offset [m] and surface file (full path, or "none") and a line per window
    /// that tells whether it shows the cut. Without a source writes nothing and answers true; false,
    /// logged, when it cannot be written.
    bool save_graphics(const std::string& project_path);
    /// Re-creates the windows "graphics.txt" in the project folder describes (at most 32, one at
    /// least) on `source`, and the Z cut where the file gives one (older files end before it); false,
    /// with the windows left as they are, without a source or a file. A value that is not a number of
    /// its kind keeps the value it had, and a warning names the first one, its line and the file.
    bool load_graphics(const Network* source, const std::string& project_path);

    const std::vector<GraphicWindow*>& windows() const { return _disp; }
    const Network* source() const { return _source; }
    /// Fills the record from the Z-cut source; without one it is left as it was.
    void get_zcut_params(ZCutParams& params) const {
        if (_zcut.read) _zcut.read(params);
    }

private:
    /// The state file of a project folder.
    static std::string state_path(const std::string& project_path);
    /// Writes the Z-cut part of the state file.
    void save_zcut(std::ostream& out) const;
    /// Reads the Z-cut part of the state file, when there is one: the page takes the surface and each
    /// window that showed the cut shows it again.
    void load_zcut(GraphicStateReader& in);
    /// Deletes the window's canvas, then destroys its children and the frame.
    static void destroy_window(GraphicWindow* gw);

    wxWindow* _parent = nullptr;
    std::vector<GraphicWindow*> _disp;
    const Network* _source = nullptr;
    FaciesColorMap* _colors = nullptr;
    ZCutPage _zcut;
};

}  // namespace ravol
