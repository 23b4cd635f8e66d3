#pragma once

#include <string>

#include "kernel/engine/CountedIteration.h"
#include "kernel/foundation/geometry/Centerline.h"

namespace ravol {

class Domain;
class Network;
class Point2D;
class Tracer;

/// Puts a channel into a simulation from a centerline (points in world coordinates [m] with their
/// elevation), a centerline file or a starting point traced through the domain, and takes the current
/// channel out: as a centerline, a centerline file, a discretised grid file, or by abandoning it.
/// Reads and writes the network's current channel and the domain's deposits. A replacement that counts
/// as an iteration advances the network's counter and marks the time processes for a rebuild; a
/// failure (or an exception) puts both back as they were. Every event is logged through the network.
/// The caller checks that the simulation is ready and turns exceptions into its failure value.
class CenterlineOperations {
public:
    CenterlineOperations(Network& network, Domain& domain, Tracer& tracer, bool& rebuildProcesses)
        : _network(network), _domain(domain), _tracer(tracer), _rebuildProcesses(rebuildProcesses) {}

    bool replace(const Centerline& centerline, bool countAsIteration, bool deposit);
    bool replaceFromFile(const std::string& path, bool countAsIteration, bool deposit);
    /// The channel of a saved state back from its centerline (read from `source`), as the run left it,
    /// without deposits and without counting an iteration; a point where the point before it lies is
    /// set aside, with a warning.
    bool restore(const Centerline& centerline, const std::string& source);
    /// Reads the centerline file; false, with an error naming the file and the reader's reason, when
    /// it cannot.
    bool read(const std::string& path, Centerline& centerline) const;
    /// The new channel always lays its deposits.
    bool replaceFromPoint(const Point2D& point, bool countAsIteration);
    /// Appends the current channel's points; false, with a warning, without a channel.
    bool get(Centerline& centerline) const;
    bool save(const std::string& path) const;
    /// The channel-bed elevations of the covered cells scaled from 0 to `scale`, -1 elsewhere, as a KVX
    /// grid named "CenterlineDisc".
    bool saveDisc(const std::string& path, double scale) const;
    /// Fills the current channel as abandoned and deletes it; false without a channel.
    bool abandon();

private:
    CountedIteration countIf(bool countAsIteration);
    /// The centerline without the points that lie where the point before them lies (a file edited by
    /// hand), with one warning naming `source` when there are any.
    Centerline withoutRepeats(const Centerline& centerline, const std::string& source) const;

    Network& _network;
    Domain& _domain;
    Tracer& _tracer;
    bool& _rebuildProcesses;
};

}  // namespace ravol
