#include "kernel/channel/OverbankFlow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kernel/channel/Channel.h"
#include "kernel/channel/DistanceOrder.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/ThreadPool.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/geometry/Vector2D.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"

namespace ravol {

namespace {

constexpr uint8_t CODE_LEVEE = toCode(FaciesCode::LEVEE);
constexpr uint8_t CODE_OVERBANK = toCode(FaciesCode::OVERBANK);

// The cells come in order of distance, far apart in the map: a cell's neighbourhood is fetched this
// many cells ahead.
constexpr size_t CELL_PREFETCH_AHEAD = 16;
// The deposits come in the same order: a column is fetched this many deposits ahead.
constexpr size_t COLUMN_PREFETCH_AHEAD = 8;

/// Neighbours offered as feeders, in this order.
constexpr int32_t FEEDER_STEPS[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}};

/// Asks the memory for a map cell and the neighbours it may take as feeders: three cells of
/// three rows. Addresses only, never dereferenced: the rows of a border cell may lie outside the map.
void prefetchNeighbourhood(const AggradInfo* cell, int32_t nx) {
    constexpr uintptr_t LINE = 64;
    const auto row = static_cast<uintptr_t>(nx) * sizeof(AggradInfo);
    const uintptr_t first = reinterpret_cast<uintptr_t>(cell) - sizeof(AggradInfo) - row;
    for (uintptr_t r = 0; r < 3; ++r) {
        for (uintptr_t offset = 0; offset < 3 * sizeof(AggradInfo); offset += LINE) {
            __builtin_prefetch(reinterpret_cast<const void*>(first + r * row + offset));
        }
    }
}

/// The Danielsson offset grid: per cell the offset (in cells) from its nearest channel cell and its
/// squared length, in storage kept by the caller.
class OffsetMap {
public:
    OffsetMap(int32_t nx, int32_t ny, std::vector<IPos>& offsets, std::vector<int64_t>& lengths)
        : _nx(nx), _ny(ny), _unreached(nx + ny), _offsets(offsets), _lengths(lengths) {
        const auto cells = static_cast<size_t>(nx) * ny;
        _offsets.assign(cells, IPos{_unreached, 0});
        _lengths.assign(cells, int64_t{_unreached} * _unreached);
    }

    const IPos& at(int32_t i, int32_t j) const { return _offsets[index(i, j)]; }
    /// Makes the cell (i, j) a channel cell.
    void seed(int32_t i, int32_t j) {
        _offsets[index(i, j)] = IPos{0, 0};
        _lengths[index(i, j)] = 0;
    }

    void sweep() {
        for (int32_t j = _ny - 1; j >= 0; --j) fromLeftFirst(row(j), j == _ny - 1 ? Row{} : row(j + 1), -1);
        for (int32_t j = 0; j < _ny; ++j) fromRightFirst(row(j), j == 0 ? Row{} : row(j - 1), 1);
    }

private:
    /// The offsets and squared lengths of a row; none when null.
    struct Row {
        IPos* offsets = nullptr;
        int64_t* lengths = nullptr;
    };

    size_t index(int32_t i, int32_t j) const { return static_cast<size_t>(i) + static_cast<size_t>(j) * _nx; }
    Row row(int32_t j) { return {&_offsets[index(0, j)], &_lengths[index(0, j)]}; }

    /// Gives the cell i of `target` the offset of the cell s of `source` shifted by a unit step (di, dj)
    /// when the source is reached and that is shorter.
    void offer(Row target, int32_t i, Row source, int32_t s, int32_t di, int32_t dj) const {
        const IPos o = source.offsets[s];
        if (o.i == _unreached) return;
        // |o + (di, dj)|² = |o|² + 2 o.(di, dj) + 1
        const int64_t length = source.lengths[s] + 2 * (int64_t{o.i} * di + int64_t{o.j} * dj) + 1;
        if (length >= target.lengths[i]) return;
        target.offsets[i] = IPos{o.i + di, o.j + dj};
        target.lengths[i] = length;
    }

    /// One row of the downward pass: from the left and from the row `across` (none on the first
    /// row), whose offsets are shifted by dj, then from the right.
    void fromLeftFirst(Row cells, Row across, int32_t dj) const {
        if (across.offsets) offer(cells, 0, across, 0, 0, dj);
        for (int32_t i = 1; i < _nx; ++i) {
            offer(cells, i, cells, i - 1, 1, 0);
            if (across.offsets) offer(cells, i, across, i, 0, dj);
        }
        for (int32_t i = _nx - 2; i >= 0; --i) offer(cells, i, cells, i + 1, -1, 0);
    }

    /// One row of the upward pass: the mirror of the downward one.
    void fromRightFirst(Row cells, Row across, int32_t dj) const {
        if (across.offsets) offer(cells, _nx - 1, across, _nx - 1, 0, dj);
        for (int32_t i = _nx - 2; i >= 0; --i) {
            offer(cells, i, cells, i + 1, -1, 0);
            if (across.offsets) offer(cells, i, across, i, 0, dj);
        }
        for (int32_t i = 1; i < _nx; ++i) offer(cells, i, cells, i - 1, 1, 0);
    }

    int32_t _nx;
    int32_t _ny;
    /// The offset of a cell no channel cell has reached yet: longer than any offset in the map.
    int32_t _unreached;
    std::vector<IPos>& _offsets;
    std::vector<int64_t>& _lengths;
};

/// The place of a channel cell in the map, as the bound checks name it.
struct CellPlace {
    struct {
        int32_t x;
        int32_t y;
    } pos;
};

}  // namespace

OverbankFlow::OverbankFlow(Domain& domain, const Channel& channel, const Parameters& parameters,
                           Tracer& tracer, MassBalance& mb, GaussianDistributionGenerator& gauss,
                           int32_t iteration, FloodBuffers& buffers)
    : _domain(domain),
      _channel(channel),
      _parameters(parameters),
      _tracer(tracer),
      _mb(mb),
      _gauss(gauss),
      _iteration(iteration),
      _buffers(buffers),
      _cells(buffers.cells) {}

bool OverbankFlow::run(double thdec0, double grdec0, double gr0, double c, bool randomised) {
    int32_t b = 0;
    if (!buildAggradationMap(b)) return false;
    const double lambda = thicknessDecreaseExtension(thdec0, randomised);
    seedChannelCells(lambda, grdec0, gr0, c, b);
    spreadAggradation(b);
    return true;
}

bool OverbankFlow::buildAggradationMap(int32_t& b) {
    _amap = nullptr;
    const int32_t nbx = _domain.get_nx();
    const int32_t nby = _domain.get_ny();
    RAVOL_CHECK(nbx > 0);
    RAVOL_CHECK(nby > 0);
    int32_t widenedX = 0;
    int32_t widenedY = 0;
    if (!_domain.getWidenedSize(widenedX, widenedY)) return false;
    _margin = _domain.getMarginX();
    const double dx = _domain.get_dx();
    const double dy = _domain.get_dy();
    double ymin = 0.0;
    double ymax = 0.0;
    _channel.yRange(ymin, ymax);
    b = ymin >= 0.0 ? 1 : NumericCast::saturateToInt32(-ymin / dy);
    const int32_t a = ymax <= nby * dy ? 1 : NumericCast::saturateToInt32((ymax - nby * dy) / dy);
    const int64_t rows = static_cast<int64_t>(b) + nby + a;
    RAVOL_CHECK(rows <= INT32_MAX);
    _amap = &keptMap(dx, dy, widenedX, static_cast<int32_t>(rows), -_margin * dx, -b * dy);
    if (_tracer.isTraceAggradation() && _tracer.isLevelEnabled(5)) {
        _tracer.debug("Aggradation map: nx=" + NumberText::integer(_amap->get_nx()) +
                      " ny=" + NumberText::integer(_amap->get_ny()) + " dx=" + NumberText::general(dx) +
                      " dy=" + NumberText::general(dy) + " ox=" + NumberText::general(_amap->get_ox()) +
                      " oy=" + NumberText::general(_amap->get_oy()));
    }
    if (_parameters.isTurbidite() || _parameters.isLobe()) {
        _channel.computeCellsGraded(*_amap, _cells);
    } else {
        _channel.computeCells(*_amap, _cells);
    }
    if (_cells.empty()) {
        _tracer.info("   Channel is too far from the domain: no aggradation");
        _amap = nullptr;
    }
    _domain.computeBorderMinima();
    _domain.computeBorderMaxima();
    if (!_amap) return false;
    resetMap(b, std::max(a, b));
    return true;
}

void OverbankFlow::resetMap(int32_t b, int32_t widthY) {
    const int32_t nx = _amap->get_nx();
    const auto resetRow = [&](size_t r) {
        const auto row = static_cast<int32_t>(r);
        for (int32_t col = 0; col < nx; ++col) {
            AggradInfo& cell = *_amap->at(col, row);
            cell = AggradInfo();
            cell.z = _domain.getExtrapolatedElevation(true, true, col - _margin, row - b, _margin, widthY);
        }
    };
    const auto rows = static_cast<size_t>(_amap->get_ny());
    // Beyond the domain the surface is held within its border elevations; a domain without them
    // warns through the tracer, which only this thread may call.
    if (_domain.getBorderSurfaceMin() != UNDEFINED_REAL && _domain.getBorderSurfaceMax() != -UNDEFINED_REAL) {
        ThreadPool::shared().forEach(rows, resetRow);
    } else {
        for (size_t r = 0; r < rows; ++r) resetRow(r);
    }
}

Grid2D<AggradInfo>& OverbankFlow::keptMap(double dx, double dy, int32_t nx, int32_t ny, double ox,
                                          double oy) {
    std::unique_ptr<Grid2D<AggradInfo>>& kept = _buffers.map;
    if (kept == nullptr || !kept->reshape(dx, dy, nx, ny, ox, oy)) {
        kept.reset();
        // A quarter more rows, so that a channel reaching a little further out of the domain does not
        // allocate and clear a whole new map.
        const auto rows = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{ny} + ny / 4));
        kept = std::make_unique<Grid2D<AggradInfo>>(dx, dy, nx, rows, ox, oy, 1);
        RAVOL_CHECK(kept->reshape(dx, dy, nx, ny, ox, oy));
    }
    return *kept;
}

double OverbankFlow::thicknessDecreaseExtension(double lambda, bool randomised) {
    if (!randomised) return lambda;
    const double g = _gauss.draw();
    lambda = (lambda - 1.0) * std::exp(0.1 * g - 0.005) + 1.0;
    if (_tracer.isTraceAggradation()) {
        _tracer.debug("New thickness decrease extension is: " + NumberText::general(lambda));
    }
    return lambda;
}

void OverbankFlow::seedChannelCells(double lambda, double grdec0, double gr0, double c, int32_t b) {
    const double H = _parameters.getDouble(kw::CHNL_MAX_DEPTH);
    const bool quick = _parameters.getBool(kw::GR_QUICK_C0);
    const double threshold = _parameters.getDouble(kw::GR_THRESHOLD);
    const bool turbidite = _parameters.isTurbidite();
    const double heightCoef = turbidite ? _parameters.getDouble(kw::AG_TURB_HEIGHT_COEF) : 0.0;
    if (c <= 0.0) c = 2.0;
    if (turbidite) {
        for (const ChannelCell& cell : _cells) {
            const double h_above_ch = heightCoef * cell.flow.maxThickness() - H;
            RAVOL_CHECK(h_above_ch > 0.);
        }
    }
    listSeeds();
    const std::vector<uint32_t>& seeds = _buffers.seeds;
    if (turbidite) seedGrainSizes(H, b, threshold, quick);
    for (size_t n = 0; n < seeds.size(); ++n) {
        const ChannelCell& cell = _cells[seeds[n]];
        const double e = cell.elevation;
        double h_above_ch = 0.0;
        double df = 1.0;
        double u = 1.0;
        double grain = gr0;
        if (turbidite) {
            const Flow& flow = cell.flow;
            const int32_t s = cell.side;
            h_above_ch = heightCoef * flow.maxThickness() - H;
            df = (s * flow.superElevation() / h_above_ch * 5.0 + 1.0) * (c / h_above_ch);
            if (df < 1e-9) df = 0.0;
            grain = _buffers.seedGrains[n];
            if (grain < 1e-9) grain = gr0;
            if (std::fabs(flow.u0()) > 1e-6) {
                u = std::clamp(1.0 + 0.5 * s * std::fabs(flow.u1()) / flow.u0(), 0.25, 4.0);
            }
        }
        AggradInfo& feeder = *_amap->at(cell.i, cell.j);
        feeder.level = e + h_above_ch;
        feeder.grain = grain;
        feeder.grdec = u * grdec0;
        feeder.df = df;
        feeder.thdec = u * lambda;
        feeder.status = -2;
    }
}

void OverbankFlow::seedGrainSizes(double H, int32_t b, double threshold, bool quick) {
    const std::vector<uint32_t>& seeds = _buffers.seeds;
    std::vector<double>& grains = _buffers.seedGrains;
    grains.resize(seeds.size());
    // The grain size of the load at the height of the banks above the channel bed.
    const auto grainAt = [&](size_t k) {
        ChannelCell& cell = _cells[seeds[k]];
        const double bank = bankElevation(cell.i - _margin, cell.j - b, _amap->at(cell.i, cell.j)->z);
        const double height = bank - (cell.elevation - H);
        if (!quick) return cell.flow.depthIntegratedD50(height, threshold, cell.side);
        cell.flow.computeTransportCapacity(cell.side, quick);
        return cell.flow.d50At(height, threshold, cell.side);
    };
    // Each seed depends on its own flow and the banks only; the quick capacity asks the formula
    // service, which is not shared between threads.
    if (quick) {
        for (size_t k = 0; k < seeds.size(); ++k) grains[k] = grainAt(k);
    } else {
        ThreadPool::shared().forEach(seeds.size(), [&](size_t k) { grains[k] = grainAt(k); });
    }
}

void OverbankFlow::listSeeds() {
    // A map cell covered by several segments takes the values of the last one listed.
    std::vector<uint32_t>& seeds = _buffers.seeds;
    seeds.clear();
    for (size_t k = _cells.size(); k-- > 0;) {
        AggradInfo& mapCell = *_amap->at(_cells[k].i, _cells[k].j);
        if (mapCell.status == -2) continue;
        mapCell.status = -2;
        seeds.push_back(static_cast<uint32_t>(k));
    }
    std::reverse(seeds.begin(), seeds.end());
}

double OverbankFlow::bankElevation(int32_t i, int32_t j, double fallback) const {
    if (_domain.isInside(i, j)) return _domain.getMaxNeighbourBankElevation(i, j);
    // A column in the margins: its dry neighbours inside the grid, or the extrapolated surface.
    double highest = fallback;
    bool anyDry = false;
    for (const Vector2D& step : NEIGHBOUR_OFFSETS) {
        const int32_t a = i + static_cast<int32_t>(step.get_abscissa());
        const int32_t c = j + static_cast<int32_t>(step.get_ordinate());
        if (!_domain.isInside(a, c)) continue;
        const DepositionSet& neighbour = *_domain.at(a, c);
        if (neighbour.getWaterDepth() != 0.0) continue;
        highest = anyDry ? std::max(highest, neighbour.getTop(false)) : neighbour.getTop(false);
        anyDry = true;
    }
    return highest;
}

void OverbankFlow::sortByChannelDistance(const std::vector<ChannelCell>& cells, Grid2D<AggradInfo>& map,
                                         std::vector<AggradInfo*>& sorted) const {
    const std::vector<ChannelCell>& pts = cells;
    const double dx = map.get_dx();
    const double dy = map.get_dy();
    const int32_t nx = map.get_nx();
    const int32_t ny = map.get_ny();
    RAVOL_CHECK(!pts.empty());
    RAVOL_CHECK(dx > 0);
    RAVOL_CHECK(dy > 0);
    RAVOL_CHECK(nx > 0);
    RAVOL_CHECK(ny > 0);
    OffsetMap offsets(nx, ny, _buffers.offsets, _buffers.offsetLengths);
    for (const ChannelCell& cell : pts) {
        const CellPlace place{{cell.i, cell.j}};
        const CellPlace* pt = &place;
        RAVOL_CHECK(pt->pos.x >= 0);
        RAVOL_CHECK(pt->pos.x < nx);
        RAVOL_CHECK(pt->pos.y >= 0);
        RAVOL_CHECK(pt->pos.y < ny);
        offsets.seed(cell.i, cell.j);
    }
    offsets.sweep();
    std::vector<double>& distances = _buffers.distances;
    distances.resize(static_cast<size_t>(nx) * static_cast<size_t>(ny));
    ThreadPool::shared().forEach(static_cast<size_t>(ny), [&](size_t row) {
        const auto j = static_cast<int32_t>(row);
        for (int32_t i = 0; i < nx; ++i) {
            AggradInfo* cell = map.at(i, j);
            const IPos& o = offsets.at(i, j);
            cell->i = i;
            cell->j = j;
            cell->dch = std::sqrt((o.i * dx) * (o.i * dx) + (o.j * dy) * (o.j * dy));
            distances[row * static_cast<size_t>(nx) + static_cast<size_t>(i)] = cell->dch;
        }
    });
    // The cells were listed in array order (row, then column): a stable order on the distance keeps
    // that order between equal distances, whatever the platform.
    std::vector<uint32_t>& order = _buffers.order;
    _buffers.sorter.sort(distances, order);
    sorted.resize(order.size());
    AggradInfo* const first = map.at(0, 0);
    ThreadPool::shared().forEach(order.size(), [&](size_t k) { sorted[k] = first + order[k]; });
}

void OverbankFlow::spreadAggradation(int32_t b) {
    RAVOL_CHECK(_amap != NULL);
    sortByChannelDistance(_cells, *_amap, _buffers.sorted);
    const std::vector<AggradInfo*>& sorted = _buffers.sorted;
    std::vector<FloodDeposit>& deposits = _buffers.deposits;
    deposits.clear();
    for (size_t k = 0; k < sorted.size(); ++k) {
        if (k + CELL_PREFETCH_AHEAD < sorted.size())
            prefetchNeighbourhood(sorted[k + CELL_PREFETCH_AHEAD], _amap->get_nx());
        const AggradInfo& cell = *sorted[k];
        if (spreadCell(sorted[k]) && _domain.isInside(cell.i - _margin, cell.j - b))
            deposits.push_back(depositOf(cell, b));
    }
    depositCells();
}

bool OverbankFlow::spreadCell(AggradInfo* local) {
    RAVOL_CHECK(local != NULL);
    if (local->status == 0 || local->status == -2) return false;
    RAVOL_CHECK(local->th == 0.);
    RAVOL_CHECK(_amap != NULL);
    // The neighbours are addressed from the cell itself, so it must be the map's cell (i, j).
    RAVOL_CHECK(local == _amap->at(local->i, local->j));
    const int32_t nx = _amap->get_nx();
    const int32_t lastI = nx - 1;
    const int32_t lastJ = _amap->get_ny() - 1;
    const bool inner = local->i > 0 && local->j > 0 && local->i < lastI && local->j < lastJ;
    AggradInfo mean = *local;
    mean.status = 0;
    AggradInfo sums = mean;
    bool fed = false;
    for (const auto& step : FEEDER_STEPS) {
        if (!inner) {
            const int32_t ni = local->i + step[0];
            const int32_t nj = local->j + step[1];
            if (ni < 0 || nj < 0 || ni > lastI || nj > lastJ) continue;
        }
        const AggradInfo& feeder = local[step[0] + static_cast<ptrdiff_t>(step[1]) * nx];
        if (!(feeder.dch < local->dch)) continue;
        fed = mean.addFeeder(feeder, sums) || fed;
    }
    if (!fed) {
        local->status = 0;
        return false;
    }
    RAVOL_CHECK(mean.status == 0);
    RAVOL_CHECK(mean.th >= 0);
    mean.divideBy(sums);
    RAVOL_CHECK(mean.thdec > 0);
    if (mean.th < AggradInfo::FEEDER_TOLERANCE) {
        local->status = 0;
        return false;
    }
    local->assignValues(mean);
    return true;
}

FloodDeposit OverbankFlow::depositOf(const AggradInfo& cell, int32_t b) {
    const double df = cell.df;
    RAVOL_CHECK(!std::isnan(df));
    // Class 0 counts as 1; class 15 (a grain of 1 or more) is kept by the budget as 14.
    const int grainClass = std::clamp(Facies::size_to_grain_class(cell.grain), 1, MD_NB_CLASS_GR - 1);
    FloodDeposit deposit;
    deposit.column = _domain.at(cell.i - _margin, cell.j - b);
    deposit.thickness = cell.th * df;
    deposit.facies = depositFacies(grainClass);
    return deposit;
}

Facies OverbankFlow::depositFacies(int grainClass) {
    Facies& facies = _faciesByClass[static_cast<size_t>(grainClass)];
    // Every class laid is 1 or above: a zero byte is a class not met yet in this flood.
    if (facies.raw() == 0) {
        const uint8_t code = grainClass <= 4 ? CODE_OVERBANK : CODE_LEVEE;
        facies = Facies(code, static_cast<uint8_t>(grainClass));
    }
    return facies;
}

void OverbankFlow::depositCells() {
    std::vector<FloodDeposit>& deposits = _buffers.deposits;
    const auto age = static_cast<uint32_t>(_iteration);
    // Each deposit has a column of its own, laid by one step; the budget's running sums and the
    // block's tally take the amounts afterwards in distance order, and a column with a well (which
    // traces what it sees) is laid then too, in that order.
    ThreadPool::shared().forEach(deposits.size(), [&](size_t k) {
        if (k + COLUMN_PREFETCH_AHEAD < deposits.size())
            deposits[k + COLUMN_PREFETCH_AHEAD].column->prefetch();
        FloodDeposit& deposit = deposits[k];
        deposit.withWell = deposit.column->getWell() != nullptr;
        if (!deposit.withWell)
            deposit.booked = deposit.column->depositUnbooked(deposit.thickness, deposit.facies, age);
    });
    for (const FloodDeposit& deposit : deposits) {
        if (deposit.withWell) {
            deposit.column->deposit(deposit.thickness, deposit.facies, age, _mb);
        } else if (deposit.booked > 0.0) {
            _mb.bookDeposit(deposit.booked, deposit.facies);
            deposit.column->tellBlock();
        }
    }
}

}  // namespace ravol
