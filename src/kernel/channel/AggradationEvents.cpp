/*
 * Applies to a channel network the events that raise, drape or incise it between migrations. The
 * events act on the network's domain and channel and share two of its iteration counters:
 * elapsed() measures the time since the last overbank event, which scales peat and pelagic
 * deposits, and incise() resets that time to zero. ghostMigration keeps a second channel that
 * starts as a copy of the real one and then migrates by itself while the real one's bed is filled.
 */
#include "kernel/channel/AggradationEvents.h"

#include <algorithm>
#include <memory>

#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Parameters.h"

namespace ravol {

namespace {

constexpr uint8_t CODE_DRAPING = toCode(FaciesCode::DRAPING);
constexpr uint8_t CODE_PELAGIC = toCode(FaciesCode::PELAGIC);
constexpr uint8_t DRAPE_GRAIN_CLASS = 1;
constexpr double PEAT_RATE = 0.05;
constexpr double PEAT_FACTOR = 0.6;

// A code other than draping or pelagic gives a default Facies, not an error.
Facies drapeFacies(int32_t code) {
    if (code == CODE_DRAPING || code == CODE_PELAGIC) {
        return Facies(static_cast<uint8_t>(code), DRAPE_GRAIN_CLASS);
    }
    return Facies();
}

}  // namespace

AggradationEvents::AggradationEvents(Network& network) : _network(network) {}

// Both iterations become doubles before the subtraction, so the difference can be negative without
// wrapping.
double AggradationEvents::elapsed() const {
    return static_cast<double>(_network._iteration) - static_cast<double>(_network._lastOverbank);
}

void AggradationEvents::drape(double thickness, int32_t code) {
    Domain* dom = _network.domain();
    if (dom == nullptr) return;
    dom->depositUniformLayer(thickness, drapeFacies(code), _network._iteration);
    // The centreline rises by the thickness of the layer, so the channel keeps its position
    // relative to the ground around it.
    if (Channel* channel = _network.channel()) channel->shiftElevation(thickness);
}

void AggradationEvents::aggradeChannel(double thickness) {
    Channel* _ch = _network.channel();
    RAVOL_CHECK(_ch != NULL);
    // The channel is moved first, because the deposits are laid from its new elevation.
    _network.moveTowardBaseLevel(thickness);
    _ch->aggradeDeposits(*_network.domain(), *_network.massBalance(), _network._iteration);
}

void AggradationEvents::depositPeat(double share) {
    // Written as a negated comparison so that a share that is not a number is turned away too.
    if (!_network.parameters()->isFluvial() || !(share > 0.0)) return;
    _network.domain()->fillDepressions(elapsed(), share, PEAT_RATE, PEAT_FACTOR, _network._iteration);
}

void AggradationEvents::pelagicDrape(double intensity) {
    // In incision mode the last-overbank iteration is the current one: nothing has settled yet.
    const double dt = elapsed();
    if (!(intensity > 0.0) || !(dt > 0.0)) return;
    _network.domain()->depositPelagic(dt, intensity, _network._iteration);
}

void AggradationEvents::incise(double depth) {
    Channel* channel = _network.channel();
    if (_network.domain() == nullptr || channel == nullptr) return;
    // Incision can lower the base level but not raise it. With a mean elevation of 98 and a depth
    // of 3, a base level of 100 drops to 95, while one of 90 stays.
    _network._baseLevel = std::min(_network._baseLevel, channel->meanElevation() - depth);
    _network.moveTowardBaseLevel(depth);
    _network._lastOverbank = _network._iteration;
}

void AggradationEvents::ghostMigration(uint32_t years, double thickness) {
    Domain* dom = _network.domain();
    Channel* channel = _network.channel();
    if (dom == nullptr || channel == nullptr) return;
    _network._ghostEnded = false;
    if (_network.ghost() == nullptr) {
        // The ghost is a deep copy with points of its own, so its migration leaves the real
        // channel where it is.
        _network.setGhost(std::make_unique<Channel>(_network.calculator(), *channel, true));
        _network._ghostFill = 0.0;
    }
    const double M = _network.currentMaxDepth();
    if (_network._ghostFill < M) {
        // The fill stops at the current maximum depth. With a depth of 5 and 4 already filled, a
        // thickness of 3 adds 1.
        const double fill = std::min(thickness, M - _network._ghostFill);
        channel->fillGhostChannel(*dom, *_network.massBalance(), _network._iteration, fill);
        _network._ghostFill += fill;
    }
    Channel& ghost = *_network.ghost();
    if (ghost.isHydraulicUpdateDue(_network._iteration)) ghost.updateMeanFlow();
    // Seconds are counted in 32 bits, as in every migration.
    const uint32_t seconds = years * static_cast<uint32_t>(Network::SECONDS_PER_ITERATION);
    // Migration uses the velocity perturbations of the last update. Cutoffs are looked for on the
    // moved line, and the hydraulics are updated last, on the points that remain.
    ghost.migrate(*dom, static_cast<double>(seconds));
    _network.detectNeckCutoffs(&ghost, true);
    ghost.updateHydraulics();
}

}  // namespace ravol
