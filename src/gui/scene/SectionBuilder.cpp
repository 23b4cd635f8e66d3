/*
 * Builds the drawing of one vertical section through the domain, along y at a fixed x index or
 * along x at a fixed y index. The constructor settles the direction, and small helpers hide it
 * from most of the code, which only counts columns k along the section. valid must hold before
 * anything is drawn, because column dereferences the domain's cell without a check. The methods
 * that fill a batch or list clear it first, apart from the two helpers that deposits runs on its
 * own batch.
 */
#include "gui/scene/SectionBuilder.h"

#include "gui/scene/SectionBatch.h"
#include "gui/scene/ViewState.h"
#include "kernel/channel/ChannelDrawing.h"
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

}  // namespace

// The view counts sections from one, so _fixed is the section number less one: section 1 is index
// 0.
SectionBuilder::SectionBuilder(const Domain& domain, const ViewState& view, const FaciesColorMap& colors,
                               const Topo& zcut, bool x_section)
    : _domain(domain),
      _view(view),
      _colors(colors),
      _zcut(zcut),
      _shown(view, zcut),
      _x_section(x_section),
      _fixed(x_section ? view._xsect_num - 1 : view._ysect_num - 1),
      _count(x_section ? domain.getNy() : domain.getNx()),
      _step(x_section ? domain.getDy() : domain.getDx()) {}

bool SectionBuilder::valid() const {
    return _count > 0 && _fixed >= 0 && _fixed < (_x_section ? _domain.getNx() : _domain.getNy());
}

const DepositionSet& SectionBuilder::column(int k) const {
    return _x_section ? *_domain.at(_fixed, k) : *_domain.at(k, _fixed);
}

double SectionBuilder::zcut_level(int k) const {
    return _x_section ? _shown.zcut_level(_fixed, k) : _shown.zcut_level(k, _fixed);
}

// Wells are added after the deposits so that they are drawn over them. The ceiling is taken per
// column, as the cut surface varies along the section.
void SectionBuilder::deposits(SectionBatch& batch, double base_level, bool upper_limit) const {
    batch.clear();
    for (int k = 0; k < _count; ++k) {
        const double ceiling = _view._zcut_view ? zcut_level(k) : NO_CEILING;
        drawDepositionColumn(column(k), left(k), right(k), _colors, ceiling, _view._coding, batch);
    }
    add_wells(batch);
    add_reference_lines(batch, base_level, upper_limit);
}

void SectionBuilder::add_wells(SectionBatch& batch) const {
    const double half_band = _step / 2;
    for (int k = 0; k < _count; ++k) {
        const Well* well = column(k).getWell();
        if (well == nullptr) continue;
        // The well keeps the left half of its column's band; a Z cut never clips it.
        const double y0 = left(k);
        drawWellColumn(*well, y0, y0 + half_band, _colors, _view._show_well_facies, NO_CEILING, batch);
        for (int side = 0; side <= 2; ++side) {
            const double at = y0 + side * half_band;
            batch.add_line(at, well->bottom(), at, well->top(), RED);
        }
        batch.add_line(y0, well->activeLevel(), y0 + 2 * half_band, well->activeLevel(), WHITE);
    }
}

void SectionBuilder::add_reference_lines(SectionBatch& batch, double base_level, bool upper_limit) const {
    const double first = left(0);
    const double last = right(_count - 1);
    if (_view._show_eq_profile) batch.add_line(first, base_level, last, base_level, BLUE);
    if (upper_limit) {
        for (int k = 0; k < _count; ++k)
            batch.add_line(left(k), column(k)._zlimit, right(k), column(k)._zlimit, BLACK);
    }
    // The Z-cut surface along the section, node by node at its own lag.
    if (_view._zcut_view) {
        const int nodes = _x_section ? _zcut.get_ny() : _zcut.get_nx();
        const double lag = _x_section ? _zcut.get_dy() : _zcut.get_dx();
        // Each node is drawn as a level step centred on it: with a lag of 10, node 3 runs from 25
        // to 35.
        for (int t = 0; t < nodes; ++t) {
            const double z = zcut_level(t);
            batch.add_line((t - 0.5) * lag, z, (t + 0.5) * lag, z, VIOLET);
        }
    }
    // Elevation zero, unless the columns are flattened each by its own shift.
    const Topo* flattening = _domain.getFlatteningSurface();
    if (flattening == nullptr || !flattening->has_values()) {
        // Heights here are relative to the reference elevation, so with a reference of 120
        // elevation zero lies at -120.
        const double zero = -_domain.getReferenceElevation();
        batch.add_line(first, zero, last, zero, RED);
    }
    for (int k = 0; k < _count; ++k) {
        const double level = -column(k)._zflat;
        batch.add_line(left(k), level, right(k), level, BLACK);
    }
}

// Gives pairs of position and height at the column centres, on the same levels as the black lines
// that add_reference_lines draws from _zflat.
void SectionBuilder::reference_points(std::vector<double>& points) const {
    points.clear();
    for (int k = 0; k < _count; ++k) points.insert(points.end(), {k * _step, -column(k)._zflat});
}

void SectionBuilder::wet_cells(SectionBatch& batch) const {
    batch.clear();
    for (int k = 0; k < _count; ++k) {
        const DepositionSet& c = column(k);
        if (!(c.getWaterDepth() > 0)) continue;
        // With a well in the column, water starts at the middle, leaving the left half to the
        // well.
        const double from = c.getWell() != nullptr ? k * _step : left(k);
        batch.add_rectangle(from, c.getTop(false), right(k), c.getTop(true), BLUE);
    }
}

void SectionBuilder::ghost_profile(const Channel& channel, std::vector<double>& lines) const {
    std::vector<double> profile;
    const int n = SAMPLES_PER_COLUMN * _count + EXTRA_SAMPLES;
    ChannelDrawing(channel).sectionProfile(point(left(0)), point(right(_count - 1)), n, profile, 1.0);
    lines.clear();
    // Each sample holds four values: x, y and two elevations, at 2 and 3. Comparing k + 1 keeps
    // the loop from running on an empty profile, where the size less one would wrap.
    for (size_t k = 0; k + 1 < profile.size() / 4; ++k) {
        for (size_t z : {2, 3}) {
            lines.insert(lines.end(), {along(profile, k), profile[4 * k + z], along(profile, k + 1),
                                       profile[4 * (k + 1) + z]});
        }
    }
}

void SectionBuilder::channel_profile(const Channel& channel, std::vector<double>& quads) const {
    const ChannelDrawing drawing(channel);
    std::vector<double> profile;
    quads.clear();
    // Each run of wet columns gets its profile, reaching one column beyond either end.
    const auto run = [&](int k0, int k1) {
        // A run over columns 3 to 5 gets 10 * 3 + 20 = 50 samples, ten for each column crossed,
        // the two beyond the ends included.
        const int n = SAMPLES_PER_COLUMN * (k1 - k0 + 1) + EXTRA_SAMPLES;
        drawing.sectionProfile(point(left(k0) - _step), point(right(k1) + _step), n, profile, 1.0);
        for (size_t k = 0; k + 1 < profile.size() / 4; ++k) {
            // The corners take the two elevations at sample k, then those of k + 1 in reverse
            // order, so the quad does not cross itself.
            quads.insert(quads.end(), {along(profile, k), profile[4 * k + 2], along(profile, k),
                                       profile[4 * k + 3], along(profile, k + 1), profile[4 * k + 7],
                                       along(profile, k + 1), profile[4 * k + 6]});
        }
    };
    int start = -1;
    // The extra pass at k = _count counts as dry and closes a run that reaches the last column;
    // the test on k keeps column from being called past the end.
    for (int k = 0; k <= _count; ++k) {
        const bool wet = k < _count && column(k).getWaterDepth() != 0;
        if (wet && start < 0) start = k;
        if (!wet && start >= 0) {
            run(start, k - 1);
            start = -1;
        }
    }
}

Point2D SectionBuilder::point(double along) const {
    const double across = _x_section ? _fixed * _domain.getDx() : _fixed * _domain.getDy();
    return _x_section ? Point2D(across, along) : Point2D(along, across);
}

// An X section runs along y, so its position is the second value of a sample; a Y section's is the
// first.
double SectionBuilder::along(const std::vector<double>& profile, size_t k) const {
    return profile[4 * k + (_x_section ? 1 : 0)];
}

}  // namespace ravol
