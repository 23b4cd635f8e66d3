// The saved state of the graphic windows, "graphics.txt" in the project folder: the window count,
// then one block per window of its frame geometry and the view values of its canvas, one value
// or record a line, then the Z cut: the page's offset and surface, and which windows show it.
#include <wx/filename.h>
#include <wx/gdicmn.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <locale>
#include <variant>
#include <vector>

#include "gui/console/GraphicStateReader.h"
#include "gui/console/KernelAccess.h"
#include "gui/panels/ZCutParams.h"
#include "gui/views/GraphicWindow.h"
#include "gui/views/GraphicWindowRegistry.h"
#include "gui/views/InterfaceCanvas.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

/// The optional line that holds `_topo_view`; older files go straight on to the next record.
struct TopoLine {};

using C = ViewState;
using Field =
    std::variant<bool C::*, int C::*, double C::*, Attribute<double> C::*, Attribute<int> C::*, TopoLine>;

/// The canvas's part of a window's block, after the frame geometry, in file order.
const Field FIELDS[] = {&C::_show_disc_channel,
                        &C::_show_real_channel,
                        &C::_show_eq_profile,
                        &C::_show_well_labels,
                        &C::_show_channel_points,
                        &C::_show_upper_limit,
                        &C::_view_3d,
                        &C::_show_block,
                        &C::_show_true_topo,
                        &C::_show_well_facies,
                        &C::_x_arrows,
                        &C::_width,
                        &C::_height,
                        &C::_vp_x,
                        &C::_vp_y,
                        &C::_vp_width,
                        &C::_vp_height,
                        &C::_view_type,
                        &C::_xmin,
                        &C::_xmax,
                        &C::_ymin,
                        &C::_ymax,
                        &C::_zmin,
                        &C::_zmax,
                        &C::_xsect_num,
                        &C::_ysect_num,
                        &C::_exag_2d,
                        &C::_xsect,
                        &C::_ysect,
                        &C::_zslice,
                        &C::_zslice_view,
                        &C::_video_mode,
                        &C::_show_deposits,
                        &C::_emap_view,
                        &C::_show_cursors,
                        TopoLine{},
                        &C::_exag_3d,
                        &C::_cube_imin,
                        &C::_cube_imax,
                        &C::_cube_jmin,
                        &C::_cube_jmax,
                        &C::_distance,
                        &C::_tilt,
                        &C::_azimuth,
                        &C::_pan_x,
                        &C::_pan_y,
                        &C::_show_cube,
                        &C::_show_extrapolated};

/// The Z-cut file line when the page names no surface.
constexpr const char* NO_ZCUT_FILE = "none";
/// The most windows a file may open.
constexpr int MAX_WINDOWS = 32;
/// The smallest frame a file may ask for [pixels].
constexpr int MIN_FRAME_WIDTH = 200;
constexpr int MIN_FRAME_HEIGHT = 150;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

void write_field(std::ostream& out, const C& c, const Field& field) {
    std::visit(Overloaded{[&](bool C::*f) { out << (c.*f ? 1 : 0) << '\n'; },
                          [&](int C::*f) { out << c.*f << '\n'; },
                          [&](double C::*f) { out << NumberText::roundTrip(c.*f) << '\n'; },
                          [&](Attribute<double> C::*f) { out << (c.*f).to_string() << '\n'; },
                          [&](Attribute<int> C::*f) { out << (c.*f).to_string() << '\n'; },
                          [&](TopoLine) { out << (c._topo_view ? 1 : 0) << '\n'; }},
               field);
}

/// Reads one field. Answers true when the optional topography line is absent: the line just read
/// was then the 3-D exaggeration record that follows it.
bool read_field(GraphicStateReader& in, C& c, const Field& field) {
    return std::visit(Overloaded{[&](bool C::*f) {
                                     c.*f = in.flag(c.*f);
                                     return false;
                                 },
                                 [&](int C::*f) {
                                     c.*f = in.integer(c.*f);
                                     return false;
                                 },
                                 [&](double C::*f) {
                                     c.*f = in.real(c.*f);
                                     return false;
                                 },
                                 [&](Attribute<double> C::*f) {
                                     in.record(c.*f);
                                     return false;
                                 },
                                 [&](Attribute<int> C::*f) {
                                     in.record(c.*f);
                                     return false;
                                 },
                                 [&](TopoLine) {
                                     std::vector<std::string> line;
                                     if (!in.words(line)) return false;
                                     if (line.size() != 1) {
                                         in.fill(line, c._exag_3d);
                                         return true;
                                     }
                                     c._topo_view = in.flag(line, c._topo_view);
                                     return false;
                                 }},
                      field);
}

/// A record read from a file within the limits of the canvas's own record: the same period, bounds
/// inside its bounds, a positive increment, and initial value and value within the bounds.
template <typename T>
void keep_within(Attribute<T>& read, const Attribute<T>& limits) {
    read._period = limits._period;
    if (!(read._increment > 0)) read._increment = limits._increment;
    if (limits._period > 0 || read._lower > read._upper) {
        read._lower = limits._lower;
        read._upper = limits._upper;
    }
    if (limits._lower <= limits._upper) {
        read._lower = std::clamp(read._lower, limits._lower, limits._upper);
        read._upper = std::clamp(read._upper, read._lower, limits._upper);
    }
    read._initial = std::clamp(read._initial, read._lower, read._upper);
    read._value = std::clamp(read._value, read._lower, read._upper);
}

/// The canvas's records as they stand, in file order: the limits of the records a file gives.
struct RecordLimits {
    std::vector<Attribute<double>> reals;
    std::vector<Attribute<int>> integers;
};

RecordLimits record_limits(const C& c) {
    RecordLimits limits;
    for (const Field& field : FIELDS) {
        if (const auto* f = std::get_if<Attribute<double> C::*>(&field)) limits.reals.push_back(c.**f);
        if (const auto* f = std::get_if<Attribute<int> C::*>(&field)) limits.integers.push_back(c.**f);
    }
    return limits;
}

/// Every record within the limits it had before the file was read, and the section numbers and
/// drawing-area sizes on the grid and the screen.
void keep_within(C& c, const RecordLimits& limits, const wxSize& screen) {
    size_t real = 0;
    size_t integer = 0;
    for (const Field& field : FIELDS) {
        if (const auto* f = std::get_if<Attribute<double> C::*>(&field))
            keep_within(c.**f, limits.reals[real++]);
        if (const auto* f = std::get_if<Attribute<int> C::*>(&field))
            keep_within(c.**f, limits.integers[integer++]);
    }
    c._xsect_num = std::clamp(c._xsect_num, 1, std::max(1, c._xsect._upper + 1));
    c._ysect_num = std::clamp(c._ysect_num, 1, std::max(1, c._ysect._upper + 1));
    for (int* size : {&c._width, &c._vp_x, &c._vp_width}) *size = std::clamp(*size, 0, screen.x);
    for (int* size : {&c._height, &c._vp_y, &c._vp_height}) *size = std::clamp(*size, 0, screen.y);
}

/// A frame geometry from a file kept on the screen's work area.
wxRect on_screen(int x, int y, int width, int height) {
    const wxRect screen = wxGetClientDisplayRect();
    const int w = std::clamp(width, std::min(MIN_FRAME_WIDTH, screen.width), std::max(1, screen.width));
    const int h = std::clamp(height, std::min(MIN_FRAME_HEIGHT, screen.height), std::max(1, screen.height));
    return {std::clamp(x, screen.x, screen.x + screen.width - w),
            std::clamp(y, screen.y, screen.y + screen.height - h), w, h};
}

}  // namespace

bool GraphicWindow::save_state(std::ostream& out) const {
    const wxPoint where = GetPosition();
    const wxSize size = GetSize();
    out << where.x << '\n' << where.y << '\n' << size.x << '\n' << size.y << '\n';
    if (_canvas != nullptr) {
        for (const Field& field : FIELDS) write_field(out, _canvas->state(), field);
    }
    return true;
}

bool GraphicWindow::load_state(GraphicStateReader& in) {
    const int x = in.integer(0);
    const int y = in.integer(0);
    const int width = in.integer(0);
    const int height = in.integer(0);
    SetSize(on_screen(x, y, width, height));
    if (_canvas == nullptr) return true;
    ViewState c = _canvas->state();
    const RecordLimits limits = record_limits(c);
    for (const Field* field = std::begin(FIELDS); field != std::end(FIELDS); ++field) {
        if (read_field(in, c, *field)) ++field;
    }
    keep_within(c, limits, wxGetClientDisplayRect().GetSize());
    _canvas->restore_view(c);
    sync_toolbar();
    return true;
}

bool GraphicWindow::shows_zcut() const {
    return _canvas != nullptr && _canvas->state()._zcut_view;
}

void GraphicWindow::show_zcut() {
    if (_canvas == nullptr || shows_zcut()) return;
    _canvas->toggle_z_cut();
    sync_toolbar();
}

bool GraphicWindowRegistry::save_graphics(const std::string& project_path) {
    if (_source == nullptr) return true;
    const std::string path = state_path(project_path);
    Tracer* tracer = KernelAccess::tracer();
    if (tracer != nullptr) tracer->debug("Save graphics.txt");
    FileReplacement replacement(path);
    bool written = false;
    if (!replacement.tempPath().empty()) {
        std::ofstream out(replacement.tempPath(), std::ios::binary | std::ios::trunc);
        out.imbue(std::locale::classic());
        out << _disp.size() << '\n';
        for (const GraphicWindow* gw : _disp) gw->save_state(out);
        save_zcut(out);
        out.close();
        written = !out.fail() && replacement.commit();
    }
    if (!written && tracer != nullptr) tracer->error("Cannot write graphical properties file " + path);
    return written;
}

bool GraphicWindowRegistry::load_graphics(const Network* source, const std::string& project_path) {
    if (source == nullptr) return false;
    const std::string path = state_path(project_path);
    // A pipe would block the opening, a folder read as nothing.
    if (!nonRegularFileRefusal(path).empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return false;
    in.imbue(std::locale::classic());
    destroy_all();
    GraphicStateReader reader(in, path);
    const int count = std::clamp(reader.integer(0), 0, MAX_WINDOWS);
    _source = nullptr;
    for (int k = 0; k < count; ++k) add_window();
    set_data_source(source);
    for (int k = 0; k < count; ++k) _disp[k]->load_state(reader);
    load_zcut(reader);
    Tracer* tracer = KernelAccess::tracer();
    if (const std::string refusal = reader.refusal(); !refusal.empty() && tracer != nullptr)
        tracer->warning(refusal);
    return true;
}

void GraphicWindowRegistry::save_zcut(std::ostream& out) const {
    ZCutParams params;
    get_zcut_params(params);
    // A name that a line cannot hold is no surface the file can give back.
    const bool named = !params.file.empty() && params.file.find_first_of("\r\n") == std::string::npos;
    out << NumberText::roundTrip(params.offset) << '\n' << (named ? params.file : NO_ZCUT_FILE) << '\n';
    for (const GraphicWindow* gw : _disp) out << (gw->shows_zcut() ? 1 : 0) << '\n';
}

void GraphicWindowRegistry::load_zcut(GraphicStateReader& reader) {
    std::vector<std::string> words;
    ZCutParams params;
    // Older files end with the windows' blocks.
    if (!reader.words(words) || !reader.number(words, params.offset) || !reader.line(params.file) ||
        params.file == NO_ZCUT_FILE)
        return;
    std::vector<GraphicWindow*> cut;
    for (GraphicWindow* gw : _disp) {
        if (reader.flag(false)) cut.push_back(gw);
    }
    if (cut.empty() || !_zcut.write) return;
    _zcut.write(params);
    for (GraphicWindow* gw : cut) gw->show_zcut();
}

std::string GraphicWindowRegistry::state_path(const std::string& project_path) {
    return project_path + wxString(wxFileName::GetPathSeparator()).utf8_string() + "graphics.txt";
}

}  // namespace ravol
