// The section views of a canvas: the columns of one grid line drawn unit by unit, the wells in the
// left half of their columns, the reference lines, the water of the wet cells and the channel's
// profile across the section.
#include <GL/gl.h>

#include <utility>
#include <vector>

#include "gui/shell/KernelAccess.h"
#include "gui/views/InterfaceCanvas.h"
#include "interface/iParameters.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/ChannelDrawing.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/wells/Well.h"

namespace ravol {
namespace {

/// Elevation above every deposit: no Z cut.
constexpr double NO_CEILING = 1e30;
/// Profile samples per column crossed.
constexpr int SAMPLES_PER_COLUMN = 10;
/// Samples of the two columns beyond the ends of a profile.
constexpr int EXTRA_SAMPLES = 20;

constexpr RGBColor BLACK{0, 0, 0};
constexpr RGBColor WHITE{1, 1, 1};
constexpr RGBColor RED{1, 0, 0};
constexpr RGBColor BLUE{0, 0, 1};
constexpr RGBColor VIOLET{0.5, 0, 1};

/// The columns of one section: those of X index `fixed` along y (X section) or of Y index `fixed`
/// along x (Y section), column k centred at k step along the section.
class SectionAxis {
public:
    SectionAxis(const Domain& dom, bool x_section, int x_number, int y_number)
        : _dom(dom),
          _x_section(x_section),
          _fixed(x_section ? x_number - 1 : y_number - 1),
          _count(x_section ? dom.getNy() : dom.getNx()),
          _step(x_section ? dom.getDy() : dom.getDx()),
          _across(x_section ? _fixed * dom.getDx() : _fixed * dom.getDy()) {}

    /// The section's grid line lies inside the grid.
    bool valid() const {
        return _count > 0 && _fixed >= 0 && _fixed < (_x_section ? _dom.getNx() : _dom.getNy());
    }
    int count() const { return _count; }
    double step() const { return _step; }
    double left(int k) const { return k * _step - _step / 2; }
    double right(int k) const { return k * _step + _step / 2; }
    double centre(int k) const { return k * _step; }
    const DepositionSet& column(int k) const {
        return _x_section ? *_dom.at(_fixed, k) : *_dom.at(k, _fixed);
    }
    /// The canvas's Z cut over column k.
    double zcut_level(const InterfaceCanvas& canvas, int k) const {
        return _x_section ? canvas.zcut_level(_fixed, k) : canvas.zcut_level(k, _fixed);
    }
    /// The local point `along` metres along the section.
    Point2D point(double along) const {
        return _x_section ? Point2D(_across, along) : Point2D(along, _across);
    }
    /// Coordinate along the section of sample k of a channel profile.
    double along(const std::vector<double>& profile, size_t k) const {
        return profile[4 * k + (_x_section ? 1 : 0)];
    }

private:
    const Domain& _dom;
    bool _x_section;
    int _fixed;
    int _count;
    double _step;
    double _across;
};

bool upperLimitOn() {
    const iParameters* parameters = KernelAccess::parameters();
    return parameters != nullptr && parameters->getInt("ZUL_TYPE") != 0;
}

}  // namespace

void InterfaceCanvas::build_section_lists() {
    build_x_section();
    build_y_section();
    build_x_section_channel_cells();
    build_y_section_channel_cells();
    const bool x_section = _view_type == 1;
    const Channel* ch = channel();
    if (_zcut_view || !_show_real_channel || ch == nullptr) return;
    _lists[x_section ? X_SECTION_CHANNEL : Y_SECTION_CHANNEL].begin();
    glColor3f(0, 0, 1);
    draw_section_channel(*ch, false, x_section);
    if (const Channel* ghost = _source->ghost(); ghost != nullptr)
        draw_section_channel(*ghost, true, x_section);
    DisplayList::end();
}

void InterfaceCanvas::build_x_section() {
    if (!_view_3d && _view_type == 1 && domain() != nullptr) build_section(true);
}

void InterfaceCanvas::build_y_section() {
    if (!_view_3d && _view_type == 2 && domain() != nullptr) build_section(false);
}

void InterfaceCanvas::build_section(bool x_section) {
    const SectionAxis axis(*domain(), x_section, _xsect_num, _ysect_num);
    if (!axis.valid()) return;
    _section.clear();
    std::vector<std::pair<double, const Well*>> wells;
    for (int k = 0; k < axis.count(); ++k) {
        const DepositionSet& column = axis.column(k);
        const double ceiling = _zcut_view ? axis.zcut_level(*this, k) : NO_CEILING;
        drawDepositionColumn(column, axis.left(k), axis.right(k), *_colors, ceiling, _coding, _section);
        if (const Well* well = column.getWell(); well != nullptr) wells.emplace_back(axis.left(k), well);
    }
    add_section_wells(wells, axis.step() / 2);
    add_section_reference_lines(x_section);
    _lists[x_section ? X_SECTION : Y_SECTION].begin();
    glLineWidth(1);
    _section.draw();
    // The reference level of each column, a white point at its centre.
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    for (int k = 0; k < axis.count(); ++k) glVertex2d(axis.centre(k), -axis.column(k)._zflat);
    glEnd();
    DisplayList::end();
}

void InterfaceCanvas::add_section_wells(const std::vector<std::pair<double, const Well*>>& wells,
                                        double half_band) {
    for (const auto& [y0, well] : wells) {
        // The well keeps the left half of its column's band; a Z cut never clips it.
        drawWellColumn(*well, y0, y0 + half_band, *_colors, _show_well_facies, NO_CEILING, _section);
        for (int side = 0; side <= 2; ++side) {
            const double at = y0 + side * half_band;
            _section.add_line(at, well->bottom(), at, well->top(), RED);
        }
        _section.add_line(y0, well->activeLevel(), y0 + 2 * half_band, well->activeLevel(), WHITE);
    }
}

void InterfaceCanvas::add_section_reference_lines(bool x_section) {
    const Domain& dom = *domain();
    const SectionAxis axis(dom, x_section, _xsect_num, _ysect_num);
    const double first = axis.left(0);
    const double last = axis.right(axis.count() - 1);
    if (_show_eq_profile) _section.add_line(first, _source->_baseLevel, last, _source->_baseLevel, BLUE);
    if (_show_upper_limit && upperLimitOn()) {
        for (int k = 0; k < axis.count(); ++k) {
            const double z = axis.column(k)._zlimit;
            _section.add_line(axis.left(k), z, axis.right(k), z, BLACK);
        }
    }
    // The Z-cut surface along the section, node by node at its own lag.
    if (_zcut_view) {
        const int nodes = x_section ? _zcut_topo.get_ny() : _zcut_topo.get_nx();
        const double lag = x_section ? _zcut_topo.get_dy() : _zcut_topo.get_dx();
        for (int t = 0; t < nodes; ++t) {
            const double z = axis.zcut_level(*this, t);
            _section.add_line((t - 0.5) * lag, z, (t + 0.5) * lag, z, VIOLET);
        }
    }
    // Elevation zero, unless the columns are flattened each by its own shift.
    const Topo* flattening = dom.getFlatteningSurface();
    if (flattening == nullptr || !flattening->has_values()) {
        const double zero = -dom.getReferenceElevation();
        _section.add_line(first, zero, last, zero, RED);
    }
    for (int k = 0; k < axis.count(); ++k) {
        const double level = -axis.column(k)._zflat;
        _section.add_line(axis.left(k), level, axis.right(k), level, BLACK);
    }
}

void InterfaceCanvas::build_x_section_channel_cells() {
    if (_view_type == 1) build_section_channel_cells(true);
}

void InterfaceCanvas::build_y_section_channel_cells() {
    if (_view_type == 2) build_section_channel_cells(false);
}

void InterfaceCanvas::build_section_channel_cells(bool x_section) {
    if (_zcut_view || _view_3d || !_show_disc_channel || channel() == nullptr) return;
    const SectionAxis axis(*domain(), x_section, _xsect_num, _ysect_num);
    if (!axis.valid()) return;
    _section.clear();
    for (int k = 0; k < axis.count(); ++k) {
        const DepositionSet& column = axis.column(k);
        if (!(column.getWaterDepth() > 0)) continue;
        const double left = column.getWell() != nullptr ? axis.centre(k) : axis.left(k);
        _section.add_rectangle(left, column.getTop(false), axis.right(k), column.getTop(true), BLUE);
    }
    _lists[x_section ? X_SECTION_CHANNEL_CELLS : Y_SECTION_CHANNEL_CELLS].begin();
    glLineWidth(1);
    _section.draw();
    glColor3f(0, 0, 1);
    if (const Channel* ghost = _source->ghost(); ghost != nullptr)
        draw_section_channel(*ghost, true, x_section);
    DisplayList::end();
}

void InterfaceCanvas::draw_x_section_channel(const Channel& channel, bool ghost) {
    draw_section_channel(channel, ghost, true);
}

void InterfaceCanvas::draw_y_section_channel(const Channel& channel, bool ghost) {
    draw_section_channel(channel, ghost, false);
}

void InterfaceCanvas::draw_section_channel(const Channel& channel, bool ghost, bool x_section) {
    const Domain* dom = domain();
    if (dom == nullptr) return;
    const SectionAxis axis(*dom, x_section, _xsect_num, _ysect_num);
    if (!axis.valid()) return;
    glLineWidth(1);
    const ChannelDrawing drawing(channel);
    std::vector<double> profile;
    if (ghost) {
        const int n = SAMPLES_PER_COLUMN * axis.count() + EXTRA_SAMPLES;
        drawing.sectionProfile(axis.point(axis.left(0)), axis.point(axis.right(axis.count() - 1)), n, profile,
                               1.0);
        glBegin(GL_LINES);
        for (size_t k = 0; k + 1 < profile.size() / 4; ++k) {
            for (size_t z : {2, 3}) {
                glVertex2d(axis.along(profile, k), profile[4 * k + z]);
                glVertex2d(axis.along(profile, k + 1), profile[4 * (k + 1) + z]);
            }
        }
        glEnd();
        return;
    }
    // Each run of wet columns gets its profile, reaching one column beyond either end.
    const auto run = [&](int k0, int k1) {
        const int n = SAMPLES_PER_COLUMN * (k1 - k0 + 1) + EXTRA_SAMPLES;
        drawing.sectionProfile(axis.point(axis.left(k0) - axis.step()),
                               axis.point(axis.right(k1) + axis.step()), n, profile, 1.0);
        glBegin(GL_QUADS);
        for (size_t k = 0; k + 1 < profile.size() / 4; ++k) {
            glVertex2d(axis.along(profile, k), profile[4 * k + 2]);
            glVertex2d(axis.along(profile, k), profile[4 * k + 3]);
            glVertex2d(axis.along(profile, k + 1), profile[4 * k + 7]);
            glVertex2d(axis.along(profile, k + 1), profile[4 * k + 6]);
        }
        glEnd();
    };
    int start = -1;
    for (int k = 0; k <= axis.count(); ++k) {
        const bool wet = k < axis.count() && axis.column(k).getWaterDepth() != 0;
        if (wet && start < 0) start = k;
        if (!wet && start >= 0) {
            run(start, k - 1);
            start = -1;
        }
    }
}

}  // namespace ravol
