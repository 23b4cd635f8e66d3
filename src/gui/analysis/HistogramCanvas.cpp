/*
 * Feeds a proportion viewer with bed-thickness histograms drawn from wells or from a simulated
 * block. The base class drives the work: it calls extractData() to refill the core list,
 * getDataRange() for the limits the user left free, and newProportion() for the object that does
 * the counting. Both extraction paths pass each core through prepare() and countCore(), and both
 * use the tracer for progress. The settings held by the base class, such as display mode and
 * closure, decide how the cores are prepared.
 */
#include "gui/analysis/HistogramCanvas.h"

#include <wx/menu.h>

#include <algorithm>

#include "gui/analysis/ProgressWatch.h"
#include "gui/console/KernelAccess.h"
#include "gui/project/Project.h"
#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/wells/CompactCoreSet.h"
#include "kernel/wells/Histogram.h"
#include "kernel/wells/OwnedCores.h"

namespace ravol {
namespace {

/// Progress steps the cumulative form reports besides its levels.
constexpr int32_t CUMULATIVE_STEPS = 13;

}  // namespace

// The order of calls matters: the menu bar must exist before its entries are disabled, and the
// data source must be set before initData() extracts from it. The cumulative form fixes its
// minimum at 0, so the data range read later leaves that limit alone.
HistogramCanvas::HistogramCanvas(Project* project, int32_t levels, const FaciesColorMap& faciesMap,
                                 const FaciesColorMap& attributeMap, int32_t source, ViewerHost* host,
                                 bool cumulative, double clipLow, double clipHigh, int32_t sandMode)
    : ProportionCanvas(project, levels, faciesMap, attributeMap, false, host),
      _sandMode(sandMode),
      _cumulative(cumulative),
      _clipLow(clipLow),
      _clipHigh(clipHigh) {
    const wxString data = source == 1 ? "Wells " : "Simulation ";
    _title = data + (cumulative ? "Sand-Crossing Cumulative Histogram" : "Facies-Crossing Histogram");
    if (cumulative) {
        _fixMin = true;
        _min = 0;
    } else {
        _minLabel = "Minimum thickness";
    }
    _maxLabel = "Maximum thickness";
    createMenus();
    _observer._horizontal = false;
    _observer._noUnavailableColumn = true;
    _observer._showRemoved = false;
    _observer._showUnavailable = true;
    for (const int id : {ID_SHOW_REMOVED, ID_SHOW_UNAVAILABLE}) {
        GetMenuBar()->Check(id, false);
        GetMenuBar()->Enable(id, false);
    }
    setDataSource(source);
    initData();
}

// The first core sets both limits, so the initial zeros never enter the comparison. Cores with
// beds of 2 to 5 and 1 to 4 give 1 to 5; with no cores both limits stay 0.
void HistogramCanvas::getDataRange(double& low, double& high) const {
    low = high = 0;
    bool first = true;
    for (const auto& cores : _cores) {
        cores->forEach([&](const Core& core) {
            const double thinnest = core.minBedThickness(_sandMode);
            const double thickest = core.maxBedThickness(_sandMode);
            low = first ? thinnest : std::min(low, thinnest);
            high = first ? thickest : std::max(high, thickest);
            first = false;
            return true;
        });
    }
}

// Empties the list before and after a failed extraction, so a partial result is never kept.
bool HistogramCanvas::extractData() {
    _cores.clear();
    RAVOL_CHECK(_project != NULL);
    const bool extracted = _dataSource == 1 ? extractWells() : extractSimulation();
    if (!extracted) _cores.clear();
    return extracted;
}

// Changes the core in place, so it must run once per freshly extracted core. Clipping comes first,
// which keeps the later steps to the chosen elevations. The closure applies to well cores only.
void HistogramCanvas::prepare(Core& core) const {
    core.clipToElevations(_clipLow, _clipHigh);
    core.mergeConsecutiveSamples(_sandMode);
    if (_dataSource == 1) core.mergeThinBeds(_closure);
    if (_displayMode != 2) core.binarizeFacies(_sandMode);
}

// Reports one step per _progressStep cores, on the call after the step is full. With a step of 3,
// the fourth call finds the counter at 3, reports, and leaves it at 1.
void HistogramCanvas::countCore(int32_t& counter) const {
    if (counter >= _progressStep) {
        if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->reportProgress(1);
        counter = 0;
    }
    ++counter;
}

bool HistogramCanvas::extractWells() {
    _progressStep = 1;
    const int32_t wells = _project->getNbWells();
    // Five wells make 1 + 2 * 5 = 11 steps; a cumulative histogram of 10 levels adds 10 + 13,
    // giving 34. The total is sent negated, before the single steps.
    const int32_t total = 1 + 2 * wells + (_cumulative ? _nl + CUMULATIVE_STEPS : 0);
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr) tracer->reportProgress(-total);
    std::vector<Core> cores;
    if (!_project->extractWells(cores)) return false;
    int32_t counter = 0;
    for (Core& core : cores) {
        prepare(core);
        countCore(counter);
    }
    // Having no wells is not a failure here: the list stays empty, and the base class tests for
    // that itself.
    if (!cores.empty()) _cores.push_back(std::make_unique<OwnedCores>(std::move(cores)));
    return true;
}

bool HistogramCanvas::extractSimulation() {
    iSimulator* simulator = KernelAccess::simulator();
    if (simulator == nullptr || !simulator->isReady(true) || simulator->getDomain() == nullptr) return false;
    const int32_t nx = simulator->getDomain()->getNx();
    // With Ny as the step, countCore() reports once per Ny cores instead of once per core.
    _progressStep = simulator->getDomain()->getNy();
    Tracer* tracer = KernelAccess::tracer();
    const int32_t total = 3 * nx + (_cumulative ? _nl + CUMULATIVE_STEPS : 0);
    if (tracer != nullptr) tracer->reportProgress(-total);
    const ProgressWatch watch(tracer);
    auto set = std::make_unique<CompactCoreSet>();
    std::vector<Core> line;
    int32_t counter = 0;
    // One line of columns at a time: the block's columns are only ever held in compact form.
    for (int32_t i = 1; i <= nx; ++i) {
        // A stop request is looked at once per line, so the line in hand is extracted before the
        // loop gives up.
        if (!simulator->extractCores(line, i, 1, i + 1, INT32_MAX, UNDEFINED_REAL, UNDEFINED_REAL) ||
            watch.stopped())
            return false;
        for (Core& core : line) {
            prepare(core);
            countCore(counter);
            if (!set->add(core)) return false;
        }
    }
    if (set->count() > 0) _cores.push_back(std::move(set));
    return true;
}

std::unique_ptr<Proportion> HistogramCanvas::newProportion() const {
    auto histogram = std::make_unique<Histogram>(_displayMode, _cumulative, _progressStep);
    // The callback is only lent for one computation; computeProportions() clears it afterwards.
    if (Tracer* tracer = KernelAccess::tracer(); tracer != nullptr)
        histogram->_progress = tracer->getProgressCallback();
    return histogram;
}

}  // namespace ravol
