#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interface/CutoffStatistics.h"
#include "interface/RunHolding.h"
#include "interface/RunStatus.h"
#include "interface/SimulationIndicators.h"
#include "kernel/foundation/grids/GridFormat.h"

namespace ravol {

class Centerline;
class Core;
class EMap;
class GridReal;
class iChannel;
class iDomain;
class iParameters;
class MeanderCalculator;
class Point2D;
class Topo;
class Tracer;
class UserClassList;

/// The simulation as the interface and the batch mode drive it: lifecycle, sequences and runs,
/// indicators and forecasts, imported surfaces, conditioning wells, cores, centerlines and the saved
/// state. Answers with run status codes, booleans and values; no exception leaves it. Grid columns are
/// counted from 1 in the core, pseudo-well and well-report operations. Slot order is fixed.
class iSimulator {
public:
    virtual ~iSimulator() = default;

    // --- Printouts, indicators and forecasts
    virtual void printBanner() const = 0;
    /// Share of the columns still below the upper limit [%]; 2147483647 when no limit applies.
    virtual int32_t getUpperLimitRoom() const = 0;
    virtual double forecastNetToGross() const = 0;
    virtual double forecastAggradationRate() const = 0;
    virtual double forecastMigrationRate() const = 0;
    virtual double forecastVelocityPerturbation() const = 0;
    virtual double getPointBarProportion() const = 0;
    virtual double getNetToGross() const = 0;
    virtual double getAggradationRate() const = 0;
    virtual double getMigrationRate() const = 0;
    virtual double getChannelVelocityPerturbation() const = 0;
    virtual double getChannelSinuosity() const = 0;
    virtual double getChannelTortuosity() const = 0;
    virtual double getChannelWavelength() const = 0;
    virtual double getChannelAmplitude() const = 0;
    virtual int32_t getSandBodyExtensionIndex() const = 0;
    virtual int32_t getMeanSandBodyExtensionIndex() const = 0;
    virtual int32_t getNbAvulsions() const = 0;
    virtual int32_t getNbCutoffs() const = 0;
    virtual double getCutoffsPerAvulsion() const = 0;

    // --- Owned objects (never owned by the caller)
    /// Null before init.
    virtual iDomain* getDomain() const = 0;
    virtual iParameters* getParameters() const = 0;
    virtual MeanderCalculator* getMeanderCalculator() const = 0;
    virtual Tracer* getTracer() const = 0;
    /// Null without network or channel.
    virtual iChannel* getChannel() const = 0;

    // --- State of the run
    /// Base level [m, geographic].
    virtual double getEquilibriumProfileElevation() const = 0;
    virtual int32_t getSeed() const = 0;
    virtual int32_t getInitialSeed() const = 0;
    /// The current iteration; 0 before init.
    virtual uint32_t getIteration() const = 0;
    virtual void setIteration(uint32_t iteration) = 0;

    // --- Centerline
    virtual bool replaceCenterlineFromFile(const std::string& path, bool countAsIteration, bool deposit) = 0;
    /// Lays a saved centerline on a state just loaded, without counting an iteration or depositing.
    /// The columns keep the altered elevations the block gave them, with the border extrema and
    /// flattening shifts a block read derives; the route search draws random numbers, so the caller
    /// reloads the generator's state.
    virtual bool restoreCenterlineFromFile(const std::string& path) = 0;
    virtual bool replaceCenterline(const Centerline& centerline, bool countAsIteration, bool deposit) = 0;
    virtual bool replaceCenterlineFromPoint(const Point2D& point, bool countAsIteration) = 0;
    /// Why `centerline` cannot be laid with the parameters in force (a point out of reach, too few
    /// points, a channel that would not lie along the flow they give), in the words `replaceCenterline`
    /// logs for the first two; empty when it can or nothing is set up yet. Changes nothing.
    virtual std::string centerlineRefusal(const Centerline& centerline) const = 0;
    virtual bool saveCenterline(const std::string& path) = 0;
    virtual bool saveCenterlineDisc(const std::string& path, double scale) = 0;
    virtual bool getCenterline(Centerline& centerline) = 0;
    virtual bool abandonChannel() = 0;

    // --- Topography and facies
    virtual bool replaceTopoFromFile(const std::string& path, int32_t mode, int32_t faciesCode,
                                     bool countAsIteration, bool useMassBalance) = 0;
    virtual bool replaceTopo(const GridReal& surface, int32_t mode, int32_t faciesCode, bool countAsIteration,
                             bool useMassBalance) = 0;
    virtual bool replaceTopoFromCst(double elevation, int32_t mode, int32_t faciesCode,
                                    bool countAsIteration) = 0;
    virtual bool replaceFacies(int32_t faciesCode, bool countAsIteration) = 0;
    virtual bool eraseFacies(double elevation, bool countAsIteration) = 0;
    virtual bool eraseFaciesFake(double elevation) = 0;
    /// `iteration` 2147483647 asks for the current surface, any other value for the age horizon.
    virtual bool saveTopo(const std::string& path, GridFormat format, const std::string& cellOrder,
                          bool withWater, int32_t iteration) = 0;
    virtual bool getTopo(Topo& topo, bool withWater, int32_t iteration) = 0;
    virtual bool saveExtrapolatedTopo(const std::string& path, int32_t margins, bool trueTopo) = 0;

    // --- Erodibility map
    virtual bool loadEMapFromFile(const std::string& path, bool normalize) = 0;
    virtual bool loadEMap(const GridReal& map, bool normalize) = 0;
    virtual bool loadEMapFromCst(double value) = 0;
    virtual bool saveEMap(const std::string& path, GridFormat format, const std::string& cellOrder) = 0;
    virtual bool getEMap(EMap& map) = 0;
    virtual bool saveEMapFromCenterline(const std::string& path, double mean, double extensionX,
                                        double extensionY, GridFormat format,
                                        const std::string& cellOrder) = 0;
    virtual bool getEMapFromCenterline(EMap& map, double mean, double extensionX, double extensionY) = 0;

    // --- Upper limit
    virtual bool loadUpperLimitFromFile(const std::string& path, int32_t type) = 0;
    virtual bool loadUpperLimit(const GridReal& surface, int32_t type) = 0;
    virtual bool loadUpperLimitFromCst(double elevation, int32_t type) = 0;
    virtual bool getUpperLimit(Topo& limit) = 0;
    virtual bool unsetUpperLimit() = 0;
    /// True when a column of the domain has an upper limit, whatever its type.
    virtual bool hasUpperLimit() const = 0;

    // --- Erosive surface and tectonic map
    virtual bool loadErosiveSurfaceFromFile(const std::string& path) = 0;
    virtual bool loadErosiveSurface(const GridReal& surface) = 0;
    virtual bool resetErosiveSurface() = 0;
    virtual bool loadTectoMapFromFile(const std::string& path) = 0;
    virtual bool loadTectoMap(const GridReal& map) = 0;
    virtual bool resetTectoMap() = 0;

    // --- Flattening surface
    virtual bool loadFlatteningFromFile(const std::string& path) = 0;
    virtual bool loadFlattening(const GridReal& surface) = 0;
    virtual bool getFlatteningRange(double& minimum, double& maximum) const = 0;
    virtual bool resetFlattening() = 0;

    // --- Conditioning wells and cores
    virtual bool addWellFromFile(const std::string& name, const std::string& wellPath,
                                 const std::string& trajectoryPath) = 0;
    virtual bool addWell(const std::string& name, const Core& core) = 0;
    virtual bool deleteWell(const std::string& name) = 0;
    virtual Core extractCoreAtIndices(int32_t i, int32_t j, double zmin, double zmax) = 0;
    virtual Core extractCoreAtLocation(double x, double y, double zmin, double zmax) = 0;
    virtual bool getWellCores(std::vector<Core>& cores) = 0;
    virtual std::string getWellReportAtIndices(int32_t i, int32_t j) = 0;
    virtual std::string getWellReportAtLocation(double x, double y) = 0;

    // --- Saved state
    virtual bool loadWell(const std::string& path) = 0;
    virtual bool saveWell(const std::string& name, const std::string& path) = 0;
    virtual bool loadDomain(const std::string& path) = 0;
    /// False when the simulation block at `path` is too short for the grid the parameters ask for
    /// (DOMAIN_NX by DOMAIN_NY columns): the reason becomes the last message and is logged, then the
    /// error of a block that does not load. Asked before `init`, so that a block that cannot match
    /// refuses a load before the domain is built.
    virtual bool checkBlockFile(const std::string& path) = 0;
    virtual bool saveDomain(const std::string& path) = 0;
    virtual bool loadWells(const std::string& folder) = 0;
    virtual bool saveWells(const std::string& folder) = 0;
    virtual bool loadParameters(const std::string& path) = 0;
    virtual bool saveParameters(const std::string& path) = 0;
    virtual bool loadDynamicParameters(const std::string& path) = 0;
    virtual bool saveDynamicParameters(const std::string& path) = 0;
    /// Loads the state saved in `folder` once `check` (when given) accepts what the state holds, judged
    /// on its files as taken, before it replaces anything: refused, the simulator is left as it was.
    virtual bool load(const std::string& folder, const StateCheck& check) = 0;
    bool load(const std::string& folder) { return load(folder, {}); }
    virtual bool save(const std::string& folder) = 0;

    // --- Histogram, age horizon, user classes
    virtual bool computeHistogram(const std::string& path, double classSize, int32_t classCount) = 0;
    virtual bool saveAgeHorizon(const std::string& path, int32_t age) = 0;
    virtual bool setUserClasses(const UserClassList& classes) = 0;

    // --- Lifecycle, sequences and runs
    /// 0, or 2 when the initialisation failed.
    virtual RunStatus init(bool strict) = 0;
    /// Drops the run (domain, channel, wells, processes) and restarts the random generator, so that
    /// the next run starts as in a fresh simulator; the parameters stay.
    virtual bool clear() = 0;
    /// True once initialised; otherwise false, with a warning when `warn`.
    virtual bool isReady(bool warn) const = 0;
    virtual RunStatus launch(uint32_t iterations) = 0;
    virtual RunStatus run(uint32_t iterations) = 0;
    virtual RunStatus newSequence() = 0;
    virtual RunStatus endRun() = 0;
    /// 0, 5 (values out of their usual range) or 6 (the sequence must not start); the findings of a 5
    /// are logged as a warning, those of a 6 as an error.
    RunStatus checkParameters() { return checkParameters(false); }
    /// The same check; `forced`, the user goes on despite a 6, whose findings are then a warning.
    virtual RunStatus checkParameters(bool forced) = 0;
    virtual const std::string& getLastMessage() const = 0;

    // --- Listings
    virtual void printParameters(const std::string& prefix, bool all) const = 0;
    virtual void printWells(bool detail) const = 0;

    virtual SimulationIndicators getIndicators() const = 0;
    virtual CutoffStatistics getLastCutoffStatistics() const = 0;
    /// One core per column of the box [first, end) (indices from 1).
    virtual bool extractCores(std::vector<Core>& cores, int32_t firstI, int32_t firstJ, int32_t endI,
                              int32_t endJ, double zmin, double zmax) = 0;
    virtual RunStatus runBatch(const std::string& path) = 0;

    /// The seed at iteration 0, which no saved state holds: a project reopened at a later
    /// iteration gives it back from its journal.
    virtual void setInitialSeed(int32_t seed) = 0;
};

/// A new simulator; the caller owns it.
iSimulator* createSimulator();

}  // namespace ravol
