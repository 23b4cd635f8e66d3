#pragma once

#include <cstdint>
#include <string>

#include "kernel/engine/WellRegistry.h"
#include "kernel/wells/WellSettings.h"

namespace ravol {

class Domain;
class Parameters;
class TimeProcess;
class Tracer;
class UniformDistributionGenerator;
class Well;

/// What the conditioning wells of a run say about the events of an iteration: whether they block an
/// aggradation or an avulsion (a blocking is overruled with the probability COND_WELL_RELAX [%]),
/// whether they force a local or a regional avulsion, and whether every well is honoured.
/// Reads the wells (always in name order), the keywords at each call and the two avulsion processes;
/// writes only the wells' conditioning settings. A relaxation draw is taken only when a well blocks.
class WellConditioning {
public:
    WellConditioning(const WellMap& wells, const Parameters& parameters, Tracer& tracer)
        : _wells(wells), _parameters(parameters), _tracer(tracer) {}

    /// The channel and conditioning values the wells steer with, from the keywords and the domain's
    /// flow direction.
    static WellSettings settings(const Parameters& parameters, const Domain& domain);
    /// Gives every well (and through it its children) the settings.
    void applySettings(const Domain& domain) const;

    bool aggradationAllowed(UniformDistributionGenerator& uniform) const;
    /// `postponement` receives the iterations by which the blocking well delays the avulsion.
    bool avulsionAllowed(int32_t& postponement, UniformDistributionGenerator& uniform) const;
    /// Not before `nextLocal`; a process of period 0 (or none) forces nothing unless AV_LV_OB is on.
    bool localAvulsionForced(uint32_t iteration, uint32_t nextLocal, const TimeProcess* localProcess) const;
    /// Not before `nextRegional`; never with a process of period 0 (or none).
    bool regionalAvulsionForced(uint32_t iteration, uint32_t nextRegional,
                                const TimeProcess* regionalProcess) const;
    /// False unless COND_WELL_STOP_HONORED is on; then true when no well is left to honour.
    bool allWellsHonored() const;

private:
    template <typename Blocks>
    bool allowedUnlessBlocked(Blocks blocks, UniformDistributionGenerator& uniform,
                              const std::string& event) const;
    template <typename Forces>
    bool anyWellForces(Forces forces) const;
    static bool fires(const TimeProcess* process);
    static bool isHonoredWithChildren(const Well& well);

    const WellMap& _wells;
    const Parameters& _parameters;
    Tracer& _tracer;
};

}  // namespace ravol
