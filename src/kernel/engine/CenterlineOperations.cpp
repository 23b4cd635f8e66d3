/*
 * Replaces, restores, exports, saves and abandons the network's centerline, and reports failures
 * through the tracer. The replacing calls first open a CountedIteration guard, which can move the
 * iteration counter and raise the rebuild flag; they then log, hand the centerline to the network
 * and settle the guard. A return before settling lets the guard's destructor put both values back.
 * Restoring works without the guard, but first strips points that lie on the one before. Saving
 * goes through a centerline exported from the network or a grid filled by the domain.
 */
#include "kernel/engine/CenterlineOperations.h"

#include "kernel/channel/CenterlineAdmission.h"
#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/geometry/CenterlineDisc.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

namespace {

/// True when point `index` lies where the point `index - 1` lies, in the world or in the local frame
/// a saved point carries (columns `xLocal` and `yLocal`, -1 when absent): a reach of no length, which
/// gives the channel no direction there.
bool liesOnThePointBefore(const Centerline& centerline, int index, int xLocal, int yLocal) {
    // Needs an index of at least 1, since the point before is read. The comparison is exact, so
    // points that differ by the smallest amount stay apart.
    const Point3D before = centerline.getPoint(index - 1);
    const Point3D point = centerline.getPoint(index);
    if (before.get_abscissa() == point.get_abscissa() && before.get_ordinate() == point.get_ordinate())
        return true;
    // With either local column absent, the world position alone decides.
    if (xLocal < 0 || yLocal < 0) return false;
    const std::vector<std::vector<double>>& values = centerline.variableValues();
    const auto same = [&](int column) {
        const std::vector<double>& v = values[static_cast<size_t>(column)];
        return v[static_cast<size_t>(index - 1)] == v[static_cast<size_t>(index)];
    };
    return same(xLocal) && same(yLocal);
}

}  // namespace

// The guard keeps a callback into this object and the address of its rebuild flag, so it must be
// destroyed before this object is. With `countAsIteration` false it changes neither.
CountedIteration CenterlineOperations::countIf(bool countAsIteration) {
    return CountedIteration(
        countAsIteration,
        [this](int32_t delta) {
            _network._iteration = CountedIteration::shifted(_network._iteration, delta);
        },
        _rebuildProcesses);
}

bool CenterlineOperations::replace(const Centerline& centerline, bool countAsIteration, bool deposit) {
    // Opened before the network is called, so that the logging and the replacement run with the
    // iteration already moved.
    CountedIteration counted = countIf(countAsIteration);
    _network.logIteration("Load centerline");
    const Centerline copy(centerline);
    if (!_network.replaceCenterline(copy, deposit)) {
        _tracer.error("Cannot replace centerline");
        return false;
    }
    return counted.settle(true);
}

bool CenterlineOperations::replaceFromFile(const std::string& path, bool countAsIteration, bool deposit) {
    CountedIteration counted = countIf(countAsIteration);
    _network.logIteration("Load centerline from file");
    Centerline centerline;
    // The failure has already been traced by read(); returning here lets the guard undo the count.
    if (!read(path, centerline)) return false;
    if (!_network.replaceCenterline(centerline, deposit)) {
        _tracer.error("Cannot replace centerline from " + path);
        return false;
    }
    return counted.settle(true);
}

bool CenterlineOperations::restore(const Centerline& centerline, const std::string& source) {
    _network.logIteration("Load centerline from file");
    if (!_network.restoreCenterline(withoutRepeats(centerline, source))) {
        _tracer.error("Cannot replace centerline from " + source);
        return false;
    }
    return true;
}

// Keeps the first point of each run of repeats. Points A, A, B, B, B, C become A, B, C: three
// repeats, the first reported as point 2 of 6.
Centerline CenterlineOperations::withoutRepeats(const Centerline& centerline,
                                                const std::string& source) const {
    Centerline kept(centerline);
    const int xLocal = kept.variableIndex(CenterlineAdmission::STATE[0].name);
    const int yLocal = kept.variableIndex(CenterlineAdmission::STATE[1].name);
    int first = 0;
    int repeats = 0;
    // `point` counts through the original, `index` through the shrinking copy. After a removal the
    // next point has moved into `index`, so `index` stays; each point is thus compared with the
    // last one kept. With fewer than two points the loop does nothing.
    for (int point = 1, index = 1; point < centerline.size(); ++point) {
        if (!liesOnThePointBefore(kept, index, xLocal, yLocal)) {
            ++index;
            continue;
        }
        if (repeats++ == 0) first = point;
        kept.removePoint(index);
    }
    if (repeats > 0) {
        using NumberText::integer;
        _tracer.warning("Centerline file " + source + " holds " + integer(repeats) +
                        (repeats == 1 ? " point" : " points") +
                        " where the point before it lies (first at point " + integer(first + 1) + " of " +
                        integer(centerline.size()) + "): set aside, the channel is laid on the other " +
                        integer(kept.size()) + " points");
    }
    return kept;
}

bool CenterlineOperations::read(const std::string& path, Centerline& centerline) const {
    if (centerline.read(path)) return true;
    _tracer.error("Cannot load centerline from " + path + ":\n" + centerline.errorText());
    return false;
}

bool CenterlineOperations::replaceFromPoint(const Point2D& point, bool countAsIteration) {
    CountedIteration counted = countIf(countAsIteration);
    _network.logIteration("Load centerline from point {" + point.to_string() + "}");
    if (!_network.replaceCenterlineFromPoint(point)) {
        _tracer.error("Cannot replace centerline");
        return false;
    }
    return counted.settle(true);
}

bool CenterlineOperations::get(Centerline& centerline) const {
    if (_network.exportCenterline(centerline)) return true;
    _tracer.warning("Cannot retrieve centerline");
    return false;
}

bool CenterlineOperations::save(const std::string& path) const {
    _network.logIteration("Save centerline");
    Centerline centerline;
    if (!_network.exportCenterline(centerline)) {
        _tracer.error("Cannot retrieve centerline");
        return false;
    }
    if (!centerline.write(path)) {
        _tracer.error("Cannot write centerline into file " + path + centerline.errorText());
        return false;
    }
    return true;
}

bool CenterlineOperations::saveDisc(const std::string& path, double scale) const {
    CenterlineDisc grid;
    const Channel* channel = _network.channel();
    // The null test must come first, because the channel is dereferenced for the fill.
    if (channel == nullptr || !_domain.fillDiscretizedChannel(grid, *channel, scale)) {
        _tracer.warning("Cannot retrieve discrete centerline");
        return false;
    }
    grid.set_variable_name("CenterlineDisc");
    if (!grid.write_file(path, &_tracer, GRID_FORMAT_KVX, CellOrder::KERNEL)) {
        _tracer.error("Cannot write discrete centerline into file " + path);
        return false;
    }
    return true;
}

// False means there was no channel to abandon, not that abandoning failed.
bool CenterlineOperations::abandon() {
    if (_network.channel() == nullptr) return false;
    _network.abandonChannel(nullptr);
    return true;
}

}  // namespace ravol
