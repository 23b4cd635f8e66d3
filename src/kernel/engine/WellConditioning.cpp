/*
 * Gathers the conditioning parameters into one WellSettings for the wells and merges the answers
 * of the wells into single decisions: whether aggradation or an avulsion may go ahead, whether a
 * local or regional avulsion is forced, and whether the wells are honoured. The wells judge their
 * own state; the code here adds the relaxation draw, the iteration thresholds and the switches.
 * Blocking questions end at the first well that blocks, while forcing questions reach every well.
 */
#include "kernel/engine/WellConditioning.h"

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/random/TimeProcess.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/wells/Well.h"

namespace ravol {

WellSettings WellConditioning::settings(const Parameters& parameters, const Domain& domain) {
    WellSettings s;
    s.maxDepth = parameters.getDouble(kw::CHNL_MAX_DEPTH);
    s.width = parameters.getDouble(kw::CHNL_WIDTH);
    s.leveeWidth = parameters.getDouble(kw::AG_LV_WIDTH);
    s.flowCos = domain.getFlowCos();
    s.flowSin = domain.getFlowSin();
    // With the switch off, closure is -1.0 whatever COND_WELL_CLOSURE holds.
    s.closure =
        parameters.getBool(kw::COND_WELL_CLOSURE_ON) ? parameters.getDouble(kw::COND_WELL_CLOSURE) : -1.0;
    // The factor counts channel widths: a factor of 3 with a width of 50 gives a distance of 150.
    s.migrationDistance = static_cast<double>(parameters.getCondMigWellsFactor()) * s.width;
    return s;
}

void WellConditioning::applySettings(const Domain& domain) const {
    const WellSettings s = settings(_parameters, domain);
    for (const auto& [name, well] : _wells) well->setConditioningSettings(s);
}

// The relaxation is a percentage: at 20, a draw of 0.15 lets a blocked event through and a draw of
// 0.35 confirms the block. A number is drawn only when some well blocks, so moving the draw before
// the early return would shift the later numbers of the generator.
template <typename Blocks>
bool WellConditioning::allowedUnlessBlocked(Blocks blocks, UniformDistributionGenerator& uniform,
                                            const std::string& event) const {
    const double relax = _parameters.getDouble(kw::COND_WELL_RELAX);
    bool blocked = false;
    for (const auto& entry : _wells) {
        if (blocks(*entry.second)) {
            blocked = true;
            break;
        }
    }
    if (!blocked) return true;
    const bool relaxed = uniform.draw() <= relax / 100.0;
    if (_tracer.isTraceConditioning()) {
        _tracer.debug("   Blocking " + event + (relaxed ? " relaxed" : " confirmed"));
    }
    return relaxed;
}

bool WellConditioning::aggradationAllowed(UniformDistributionGenerator& uniform) const {
    return allowedUnlessBlocked([](const Well& w) { return w.aggradationBlocked(); }, uniform, "aggradation");
}

// Each well asked gets the same postponement by reference. Wells after the first one that blocks
// are not asked, and a relaxed block does not reset what was written there.
bool WellConditioning::avulsionAllowed(int32_t& postponement, UniformDistributionGenerator& uniform) const {
    return allowedUnlessBlocked([&postponement](const Well& w) { return w.avulsionBlocked(postponement); },
                                uniform, "avulsion");
}

// Every well is asked, whatever the earlier ones answered.
template <typename Forces>
bool WellConditioning::anyWellForces(Forces forces) const {
    bool any = false;
    // The call stands left of the ||, since on the right it would be skipped after the first true.
    for (const auto& entry : _wells) any = forces(*entry.second) || any;
    return any;
}

// A deviated well is honoured once each of its pieces is.
bool WellConditioning::isHonoredWithChildren(const Well& well) {
    if (!well.isHonored()) return false;
    for (const auto& child : well.children()) {
        if (!child->isHonored()) return false;
    }
    return true;
}

bool WellConditioning::fires(const TimeProcess* process) {
    return process != nullptr && process->getPeriod() != 0;
}

bool WellConditioning::localAvulsionForced(uint32_t iteration, uint32_t nextLocal,
                                           const TimeProcess* localProcess) const {
    if (iteration < nextLocal) return false;
    // The wells are asked before the process and the AV_LV_OB switch are tested, so they are
    // queried even when their answer is then dropped.
    const bool forced = anyWellForces([](const Well& w) { return w.forcesLocalAvulsion(); });
    if (!fires(localProcess) && !_parameters.getBool(kw::AV_LV_OB)) return false;
    return forced;
}

bool WellConditioning::regionalAvulsionForced(uint32_t iteration, uint32_t nextRegional,
                                              const TimeProcess* regionalProcess) const {
    if (iteration < nextRegional) return false;
    const bool forced = anyWellForces([](const Well& w) { return w.forcesRegionalAvulsion(); });
    return fires(regionalProcess) && forced;
}

bool WellConditioning::allWellsHonored() const {
    if (!_parameters.getBool(kw::COND_WELL_STOP_HONORED)) return false;
    // With the stop switch on and no wells at all, the loop finds no objection and the result is
    // true.
    for (const auto& entry : _wells) {
        if (!isHonoredWithChildren(*entry.second)) return false;
    }
    return true;
}

}  // namespace ravol
