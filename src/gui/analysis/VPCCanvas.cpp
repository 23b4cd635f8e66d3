/*
 * Feeds a proportion canvas with cores from either the wells or the simulated domain. The
 * constructor sets title and labels, then selects the source before it initialises the data.
 * extractData empties _cores and refills it by the chosen route: the wells give at most one set,
 * the simulation one compact set per block of a _nox by _noy division. getDataRange reads its
 * elevations from those sets.
 */
#include "gui/analysis/VPCCanvas.h"

#include <algorithm>

#include "gui/analysis/ProgressWatch.h"
#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/wells/CompactCoreSet.h"
#include "kernel/wells/OwnedCores.h"
#include "kernel/wells/VerticalProportionCurve.h"

namespace ravol {
namespace {

std::string firstName(const FaciesColorMap& map) {
    return map._names.empty() ? "" : map._names.front();
}

}  // namespace

VPCCanvas::VPCCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                     const FaciesColorMap& attributeMap, bool matrix, int32_t source, ViewerHost* host)
    : ProportionCanvas(project, levels, faciesMap, attributeMap, matrix, host) {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr)
        tracer->message(
            6, "              : Fac0: " + firstName(faciesMap) + " - Att0: " + firstName(attributeMap));
    if (source == 1) {
        _title = matrix ? "Wells Proportion Matrix" : "Wells VPC";
    } else {
        _title = matrix ? "Simulation Proportion Matrix" : "Simulation VPC";
    }
    _minLabel = "Bottom elevation";
    _maxLabel = "Top elevation";
    createMenus();
    setDataSource(source);
    initData();
}

void VPCCanvas::getDataRange(double& low, double& high) const {
    low = high = 0;
    // The first core sets both ends, so the initial 0 never widens the range: cores from 120 to
    // 180 give 120 and 180, not 0 and 180. Without cores both stay 0.
    bool first = true;
    for (const auto& cores : _cores) {
        cores->forEach([&](const Core& core) {
            low = first ? core.getBottom() : std::min(low, core.getBottom());
            high = first ? core.getZ() : std::max(high, core.getZ());
            first = false;
            return true;
        });
    }
}

bool VPCCanvas::extractData() {
    _cores.clear();
    RAVOL_CHECK(_project != NULL);
    const bool extracted = _dataSource == 1 ? extractWells() : extractSimulation();
    // A failed or stopped extraction can leave some sets behind; they are dropped so that no
    // partial data is kept.
    if (!extracted) _cores.clear();
    return extracted;
}

bool VPCCanvas::extractWells() {
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr)
        tracer->reportProgress(-_project->getNbWells());
    std::vector<Core> wells;
    if (!_project->extractWells(wells)) return false;
    if (_displayMode != 2)
        for (Core& core : wells) core.binarizeFacies(Core::ALL_FACIES_MODE);
    // A project without well cores is still a success: _cores stays empty and true is returned.
    if (!wells.empty()) _cores.push_back(std::make_unique<OwnedCores>(std::move(wells)));
    return true;
}

bool VPCCanvas::extractSimulation() {
    iSimulator* simulator = KernelAccess::simulator();
    if (simulator == nullptr || !simulator->isReady(true) || simulator->getDomain() == nullptr) return false;
    const int32_t nx = simulator->getDomain()->getNx();
    const int32_t ny = simulator->getDomain()->getNy();
    Tracer* tracer = KernelAccess::tracer();
    if (tracer != nullptr) tracer->reportProgress(-nx * _noy);
    // Blocks are t columns wide and the remainder is split between both sides. With nx = 103 and
    // _nox = 10, t is 10, i0 is 3 / 2 + 1 = 2 and iend is 102, so i takes 2, 12 and so on up to
    // 92. _nox and _noy must not be zero.
    const int32_t t = nx / _nox;
    const int32_t i0 = (nx % _nox) / 2 + 1;
    const int32_t iend = _nox * t + i0;
    const int32_t b = ny / _noy;
    const int32_t j0 = (ny % _noy) / 2 + 1;
    const int32_t jend = _noy * b + j0;
    const ProgressWatch watch(tracer);
    for (int32_t i = i0; t > 0 && i < iend; i += t) {
        for (int32_t j = j0; b > 0 && j < jend; j += b) {
            if (tracer != nullptr && tracer->isTraceManagement() && tracer->isLevelEnabled(5) &&
                tracer->getVerbosity() >= 5)
                tracer->debug("Selecting Cores for VPC from [" + NumberText::integer(i) + "," +
                              NumberText::integer(j) + "] to [" + NumberText::integer(i + t) + "," +
                              NumberText::integer(j + b) + "]");
            if (!extractRectangle(i, j, t, b, watch)) return false;
        }
    }
    // With fewer cells than blocks along an axis, t or b is 0, no set is added and this count
    // fails the extraction. The x loop is the outer one, so the sets are stored with y varying
    // fastest.
    return _cores.size() == static_cast<size_t>(_nox) * static_cast<size_t>(_noy);
}

bool VPCCanvas::extractRectangle(int32_t i, int32_t j, int32_t t, int32_t b, const ProgressWatch& watch) {
    iSimulator* simulator = KernelAccess::simulator();
    auto set = std::make_unique<CompactCoreSet>();
    std::vector<Core> line;
    // One line of columns at a time: the block's columns are only ever held in compact form.
    for (int32_t column = i; column < i + t; ++column) {
        if (!simulator->extractCores(line, column, j, column + 1, j + b, UNDEFINED_REAL, UNDEFINED_REAL) ||
            watch.stopped())
            return false;
        for (Core& core : line) {
            core.binarizeFacies(Core::ALL_FACIES_MODE);
            if (!set->add(core)) return false;
        }
    }
    // One empty block fails the whole extraction, which keeps one set for each block.
    if (set->count() == 0) return false;
    _cores.push_back(std::move(set));
    return true;
}

std::unique_ptr<Proportion> VPCCanvas::newProportion() const {
    auto curve = std::make_unique<VerticalProportionCurve>(_displayMode);
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr)
        curve->_progress = tracer->getProgressCallback();
    return curve;
}

}  // namespace ravol
