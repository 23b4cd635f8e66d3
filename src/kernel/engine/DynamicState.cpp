/*
 * Copies the running counters, the last cutoff's measures and the channel's figures from the
 * network into a saved state, and back. Optional values left empty in the state leave the
 * network's own value alone when the state is given back. The network should already have its
 * channel by then, since birth, elevations and flow are set on that channel.
 */
#include "kernel/engine/DynamicState.h"

#include <algorithm>
#include <climits>

#include "kernel/channel/Channel.h"
#include "kernel/channel/Network.h"

namespace ravol {

namespace {

// Caps at the largest signed value, so 3000000000 becomes 2147483647 rather than a negative
// iteration.
int32_t signedIteration(uint32_t iteration) {
    return static_cast<int32_t>(std::min<uint32_t>(iteration, INT32_MAX));
}

}  // namespace

// The network counts iterations in signed integers; a saved state keeps their 32-bit image.
void DynamicState::takeFrom(const Network& network) {
    lastOverbank = static_cast<uint32_t>(network._lastOverbank);
    cutoffs = network._nbCutoff;
    chuteCutoffs = network._nbChuteCutoff;
    avulsions = network._nbAvulsion;
    cutoffsSinceAvulsion = network._nbCutoffAvuls;
    cutoffsSum = network._nbCutoffSum;
    cutoffIteration = static_cast<uint32_t>(network._tauCutAge);
    cutoffTime = network._tauCutValue;
    cutoffSinuosity = network._tauCutSinuo;
    cutoffInflexionSinuosity = network._tauCutSinuoA;
    cutoffTortuosity = network._tauCutTortuo;
    cutoffWavelength = network._tauCutWavelength;
    cutoffAmplitude = network._tauCutMeanSbext;
    lastAvulsion = static_cast<uint32_t>(network._lastAvulsion);
    channelScale = network.channelScale();
    // Cleared first so that a reused state does not keep an old level; a level is stored only when
    // it lies below the profile level.
    incisedBaseLevel.reset();
    if (network._baseLevel < network.profileLevel()) incisedBaseLevel = network._baseLevel;
    marginWidth = network.earlierMarginWidth();
    channel.reset();
    if (const Channel* current = network.channel()) {
        // Values are matched to the fields by position, so this order must follow the struct's
        // declaration.
        channel =
            ChannelState{current->birth(),          current->minElevation(), current->maxElevation(),
                         current->meanDepth(),      current->meanVelocity(), current->frictionCoefficient(),
                         current->curvaturePoints()};
    }
}

void DynamicState::giveTo(Network& network) const {
    network._lastOverbank = signedIteration(lastOverbank);
    network._nbCutoff = cutoffs;
    network._nbChuteCutoff = chuteCutoffs;
    network._nbAvulsion = avulsions;
    network._nbCutoffAvuls = cutoffsSinceAvulsion;
    network._nbCutoffSum = cutoffsSum;
    network._tauCutAge = signedIteration(cutoffIteration);
    network._tauCutValue = cutoffTime;
    network._tauCutSinuo = cutoffSinuosity;
    network._tauCutSinuoA = cutoffInflexionSinuosity;
    network._tauCutTortuo = cutoffTortuosity;
    network._tauCutWavelength = cutoffWavelength;
    network._tauCutMeanSbext = cutoffAmplitude;
    network._lastAvulsion = signedIteration(lastAvulsion);
    network.setChannelScale(channelScale);
    if (incisedBaseLevel) network._baseLevel = *incisedBaseLevel;
    if (marginWidth) network.restoreMarginWidth(*marginWidth);
    // Given to the network ahead of the channel test below, so it arrives even when the network
    // has no channel.
    if (channel) network.setSavedCurvaturePoints(channel->curvaturePoints);
    Channel* current = network.channel();
    if (current == nullptr || !channel) return;
    current->setBirth(channel->birth);
    current->setElevationRange(channel->minElevation, channel->maxElevation);
    if (channel->friction) current->setFriction(*channel->friction);
    current->setMeanFlow(channel->meanDepth, channel->meanVelocity);
}

}  // namespace ravol
