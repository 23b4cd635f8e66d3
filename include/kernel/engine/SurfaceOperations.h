#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

class Domain;
class EMap;
class GridReal;
class Parameters;
class Topo;
class Tracer;

/// What the surface operations ask of the channel network.
struct NetworkHooks {
    /// Logs "Iteration <n> : " + text as information.
    std::function<void(const std::string& text)> logIteration;
    /// Adds delta to the iteration counter.
    std::function<void(int32_t delta)> shiftIteration;
    /// The current iteration, the age of the deposits an edit lays down.
    std::function<int32_t()> iteration;
    /// Fills and deletes the current channel, when there is one.
    std::function<void()> abandonChannel;
    /// Recomputes the altered topography that the route searches follow.
    std::function<void()> updateAlteredTopography;
    /// Builds the erodibility map around the centreline (map, mean, extension along X, along Y);
    /// false without a channel or for a width that is not positive.
    std::function<bool(GridReal& map, double mean, double factorX, double factorY)> centerlineErodibility;
};

/// The simulator's own surfaces and switches that the operations read and change.
struct SurfaceState {
    Topo& erosiveSurface;
    bool& erosiveOn;
    bool& tectoOn;
    Topo& flattening;
    bool& flatteningOn;
    bool& rebuildProcesses;
};

/// Shapes a simulation with imported surfaces: replaces the topography of the block (mode 1 erode
/// and fill, 2 fill, 3 erode, 4 cut the base; 0 is refused), loads and saves erodibility maps, the
/// upper limit (with its `ZUL_TYPE`), the erosive surface, the tectonic rates [m/iteration] and the
/// flattening surface, and erases or refills the deposits. Elevations given or written are
/// geographic [m]. Reads grid files (KVX, or any format that carries its geometry for the
/// flattening surface) and writes grid files; every event is logged through the network before the
/// change it announces. An edit that counts as an iteration is undone when it fails.
/// The caller checks that the simulator is ready and turns exceptions into its failure value; an
/// exception in a file loader of the erosive surface or the tectonic map clears its switch, and one
/// in a flattening loader also empties the flattening surface.
class SurfaceOperations {
public:
    SurfaceOperations(Domain& domain, Tracer& tracer, Parameters& parameters, NetworkHooks network,
                      SurfaceState state);

    // --- Topography
    bool replaceTopoFromFile(const std::string& path, int32_t mode, int32_t facies, bool counts,
                             bool useMassBalance);
    bool replaceTopo(const GridReal& surface, int32_t mode, int32_t facies, bool counts, bool useMassBalance);
    bool replaceTopoFromCst(double elevation, int32_t mode, int32_t facies, bool counts);
    bool saveTopo(const std::string& path, GridFormat format, const std::string& order, bool withWater,
                  int32_t iteration);
    bool getTopo(Topo& grid, bool withWater, int32_t iteration);
    bool saveExtrapolatedTopo(const std::string& path, int32_t margins, bool trueTopography);

    // --- Erodibility
    bool loadEMapFromFile(const std::string& path, bool normalize);
    bool loadEMap(const GridReal& map, bool normalize);
    bool loadEMapFromCst(double value);
    bool saveEMap(const std::string& path, GridFormat format, const std::string& order);
    bool getEMap(EMap& map);
    bool saveEMapFromCenterline(const std::string& path, double mean, double factorX, double factorY,
                                GridFormat format, const std::string& order);
    bool getEMapFromCenterline(EMap& map, double mean, double factorX, double factorY);

    // --- Upper limit
    bool loadUpperLimitFromFile(const std::string& path, int32_t type);
    bool loadUpperLimit(const GridReal& surface, int32_t type);
    bool loadUpperLimitFromCst(double elevation, int32_t type);
    bool getUpperLimit(Topo& grid);
    bool unsetUpperLimit();
    /// Writes the limits as the columns hold them (see `Domain::fillStoredUpperLimit`), for a saved state.
    bool saveStoredUpperLimit(const std::string& path, GridFormat format, const std::string& order);
    /// Gives the columns the limits of a file `saveStoredUpperLimit` wrote; `ZUL_TYPE` is left as it is.
    bool restoreUpperLimitFromFile(const std::string& path);
    /// The upper limit of a saved state, already read from `source`.
    bool restoreUpperLimit(const GridReal& limit, const std::string& source);

    // --- Erosive surface and tectonic map
    bool loadErosiveSurfaceFromFile(const std::string& path);
    bool loadErosiveSurface(const GridReal& surface);
    bool resetErosiveSurface();
    bool saveErosiveSurface(const std::string& path, GridFormat format, const std::string& order);
    bool loadTectoMapFromFile(const std::string& path);
    bool loadTectoMap(const GridReal& map);
    bool resetTectoMap();
    bool saveTectoMap(const std::string& path, GridFormat format, const std::string& order);

    // --- Flattening surface
    bool loadFlatteningFromFile(const std::string& path);
    bool loadFlattening(const GridReal& surface);
    /// Smallest and largest value of the flattening surface; both 1e30 and false when it is empty.
    static bool flatteningRange(const Topo& flattening, double& minimum, double& maximum);
    bool resetFlattening();
    bool saveFlattening(const std::string& path, GridFormat format, const std::string& order);
    /// Empties the flattening surface and switches it off (the columns keep their shifts).
    void dropFlattening();

    // --- Facies
    bool eraseFacies(double elevation, bool counts);
    bool eraseFaciesFake(double elevation);
    bool replaceFacies(int32_t facies, bool counts);

private:
    /// The event text of a replacement and the message of its failure.
    struct Replacement {
        std::string event;
        std::string failure;
    };

    /// Refusals of modes 0 and, with an erosive surface, 4.
    bool acceptsMode(int32_t mode) const;
    /// Counts, logs, abandons the channel and lets the domain replace the topography; `read` gives
    /// the surface (false when it cannot be had).
    bool replace(const Replacement& texts, const std::function<bool(Topo&)>& read, int32_t mode,
                 int32_t facies, bool counts, bool useMassBalance);
    /// A surface on the domain grid with every node at `value`.
    Topo constantTopo(double value) const;
    bool importEMap(const GridReal& map, const std::string& failure);
    bool importUpperLimit(const GridReal& surface, int32_t type, const std::string& failure);
    bool takeErosiveSurface(const GridReal& surface);
    bool importTectoMap(const GridReal& map, const std::string& failure);
    bool takeFlattening(const GridReal& surface);
    /// Fills `grid` with the domain's surface; logs the failure.
    bool fillTopography(Topo& grid, bool withWater, int32_t iteration);
    /// Size of the extrapolated grid: the domain widened by `margins` times its margins on each side.
    bool extrapolatedSize(int32_t margins, int32_t& nx, int32_t& ny) const;
    double doubleParameter(const char* keyword) const;

    Domain& _domain;
    Tracer& _tracer;
    Parameters& _parameters;
    NetworkHooks _network;
    SurfaceState _state;
};

}  // namespace ravol
