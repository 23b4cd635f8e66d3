#pragma once

#include <cstdint>

namespace ravol {

class Network;

/// The short events of the aggradation modes besides the overbank spreading: draping, the channel's
/// own aggradation, peat (wetland) in depressions, pelagic settling, incision toward the base level
/// and the ghost migration of turbiditic channels.
/// Reads and writes the network's channel, ghost channel, base level [m], last overbank iteration
/// and ghost fill [m]; writes deposits into the domain's columns. Thicknesses and depths [m].
class AggradationEvents {
public:
    explicit AggradationEvents(Network& network);

    /// A uniform layer over the domain: draping for code 12, pelagic for 13, undefined otherwise;
    /// the channel rises with it.
    void drape(double thickness, int32_t code);
    /// Moves the channel toward the base level by at most `thickness`, then lays its channel lag.
    void aggradeChannel(double thickness);
    /// Fluvial systems: wetland fill of the depressions since the last overbank flow, `share` the
    /// quantile of the fill level.
    void depositPeat(double share);
    /// Pelagic settling of the given intensity since the last overbank flow, when time has passed.
    void pelagicDrape(double intensity);
    /// Lowers the base level to the channel's mean elevation minus `depth` when that is lower, and
    /// moves the channel toward it by at most `depth`.
    void incise(double depth);
    /// Fills the current channel with hemipelagic plug (at most up to the current maximum depth in
    /// all) and migrates the ghost channel over `years` without deposits.
    void ghostMigration(uint32_t years, double thickness);

private:
    /// Iterations since the last overbank flow or incision.
    double elapsed() const;

    Network& _network;
};

}  // namespace ravol
