#pragma once

#include <cstdint>

namespace ravol {

/// The channel measures recorded at the first neck cutoff the network saw: its iteration, its abstract
/// time, the sinuosity, inflexion sinuosity and tortuosity of the channel, its wavelength [m] and its
/// amplitude (mean sand-body extension) [m]. All zero while no cutoff was recorded.
struct CutoffStatistics {
    uint32_t tauCutAge = 0;
    double tauCutValue = 0.0;
    double tauCutSinuo = 0.0;
    double tauCutSinuoA = 0.0;
    double tauCutTortuo = 0.0;
    double tauCutWavelength = 0.0;
    double tauCutMeanSbext = 0.0;
};

}  // namespace ravol
