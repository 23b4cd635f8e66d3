#include "kernel/engine/CenterlineOperations.h"

#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/geometry/CenterlineDisc.h"
#include "kernel/foundation/geometry/Point2D.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

CountedIteration CenterlineOperations::countIf(bool countAsIteration) {
    return CountedIteration(
        countAsIteration,
        [this](int32_t delta) {
            _network._iteration = CountedIteration::shifted(_network._iteration, delta);
        },
        _rebuildProcesses);
}

bool CenterlineOperations::replace(const Centerline& centerline, bool countAsIteration, bool deposit) {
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
    if (!read(path, centerline)) return false;
    if (!_network.replaceCenterline(centerline, deposit)) {
        _tracer.error("Cannot replace centerline from " + path);
        return false;
    }
    return counted.settle(true);
}

bool CenterlineOperations::restore(const Centerline& centerline, const std::string& source) {
    _network.logIteration("Load centerline from file");
    if (!_network.restoreCenterline(centerline)) {
        _tracer.error("Cannot replace centerline from " + source);
        return false;
    }
    return true;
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

bool CenterlineOperations::abandon() {
    if (_network.channel() == nullptr) return false;
    _network.abandonChannel(nullptr);
    return true;
}

}  // namespace ravol
