#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface/iSimulator.h"
#include "kernel/engine/MassBalanceSource.h"
#include "kernel/foundation/base/AvailableMemory.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/wells/UserClassList.h"

namespace ravol {

struct DynamicState;
class CenterlineOperations;
class DistributionGenerator;
class Domain;
class DynamicParameterFile;
class MassBalance;
class Network;
class Parameters;
class SeedGenerator;
class SurfaceOperations;
class TakenFile;
class TimeProcess;
class UniformDistributionGenerator;
class RunMeasures;
class Well;
class WellConditioning;
class WellRegistry;

/// The kernel's facade: owns every object of one simulation (parameters, message log, random source,
/// formula service, mass balance, domain, channel network, surfaces, conditioning wells) and runs it
/// as a chain of sequences of iterations. Holds the time processes that schedule the events of a run
/// and the generators that draw their amounts. No exception leaves an operation: a failure is a status
/// code, false or a neutral value, with its reason in the last message ("Simulator::<op> : <text>").
/// Invariant: the domain and the network exist together (initialised) or not at all.
class Simulator : public iSimulator {
public:
    /// Loads and runs a batch file on a simulator: the batch layer's entry, given at construction so that
    /// the engine does not depend on the batch layer.
    using BatchRunFunction = RunStatus (*)(iSimulator& simulator, const std::string& path);

    /// Seed of a new random source, kept as the initial seed until a sequence sets it.
    static constexpr int32_t DEFAULT_INITIAL_SEED = 165426111;
    /// Last message of an exception that carries no text.
    static inline const std::string OTHER_EXCEPTION_MESSAGE =
        "Exception thrown: look at message window for more details";
    static inline const std::string NOT_READY_WARNING = "Simulator not ready (call init method first)";
    static inline const std::string NO_BATCH_RUNNER =
        "Simulator::runBatch : this simulator runs no batch file";

    /// The last iteration a run reaches: the iteration counter is a signed 32-bit count.
    static constexpr uint32_t LAST_ITERATION = INT32_MAX;

    /// The memory the machine can still give [bytes]; empty when it does not tell.
    using AvailableMemorySource = std::function<std::optional<uint64_t>()>;

    /// Without `batchRunner`, `runBatch` fails with NO_BATCH_RUNNER.
    explicit Simulator(BatchRunFunction batchRunner = nullptr);
    ~Simulator() override;
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // --- Printouts, indicators and forecasts
    void printBanner() const override;
    int32_t getUpperLimitRoom() const override;
    double forecastNetToGross() const override;
    double forecastAggradationRate() const override;
    double forecastMigrationRate() const override;
    double forecastVelocityPerturbation() const override;
    double getPointBarProportion() const override;
    double getNetToGross() const override;
    double getAggradationRate() const override;
    double getMigrationRate() const override;
    double getChannelVelocityPerturbation() const override;
    double getChannelSinuosity() const override;
    double getChannelTortuosity() const override;
    double getChannelWavelength() const override;
    double getChannelAmplitude() const override;
    int32_t getSandBodyExtensionIndex() const override;
    int32_t getMeanSandBodyExtensionIndex() const override;
    int32_t getNbAvulsions() const override;
    int32_t getNbCutoffs() const override;
    double getCutoffsPerAvulsion() const override;

    // --- Owned objects
    iDomain* getDomain() const override;
    iParameters* getParameters() const override;
    MeanderCalculator* getMeanderCalculator() const override;
    Tracer* getTracer() const override;
    iChannel* getChannel() const override;
    /// The domain as the kernel works on it (the interface sees it as `iDomain`); null before init.
    Domain* kernelDomain() const { return _domain.get(); }
    /// The channel network the graphic views draw; null before init.
    const Network* getNetwork() const { return _network.get(); }

    // --- State of the run
    double getEquilibriumProfileElevation() const override;
    int32_t getSeed() const override;
    int32_t getInitialSeed() const override;
    uint32_t getIteration() const override;
    /// Also puts the next statistics line on the first multiple of the interval after the iteration.
    void setIteration(uint32_t iteration) override;

    // --- Centerline
    bool replaceCenterlineFromFile(const std::string& path, bool countAsIteration, bool deposit) override;
    bool restoreCenterlineFromFile(const std::string& path) override;
    bool replaceCenterline(const Centerline& centerline, bool countAsIteration, bool deposit) override;
    bool replaceCenterlineFromPoint(const Point2D& point, bool countAsIteration) override;
    std::string centerlineRefusal(const Centerline& centerline) const override;
    bool saveCenterline(const std::string& path) override;
    bool saveCenterlineDisc(const std::string& path, double scale) override;
    bool getCenterline(Centerline& centerline) override;
    bool abandonChannel() override;

    // --- Topography and facies
    bool replaceTopoFromFile(const std::string& path, int32_t mode, int32_t faciesCode, bool countAsIteration,
                             bool useMassBalance) override;
    bool replaceTopo(const GridReal& surface, int32_t mode, int32_t faciesCode, bool countAsIteration,
                     bool useMassBalance) override;
    bool replaceTopoFromCst(double elevation, int32_t mode, int32_t faciesCode,
                            bool countAsIteration) override;
    bool replaceFacies(int32_t faciesCode, bool countAsIteration) override;
    bool eraseFacies(double elevation, bool countAsIteration) override;
    bool eraseFaciesFake(double elevation) override;
    bool saveTopo(const std::string& path, GridFormat format, const std::string& cellOrder, bool withWater,
                  int32_t iteration) override;
    bool getTopo(Topo& topo, bool withWater, int32_t iteration) override;
    bool saveExtrapolatedTopo(const std::string& path, int32_t margins, bool trueTopo) override;

    // --- Erodibility map
    bool loadEMapFromFile(const std::string& path, bool normalize) override;
    bool loadEMap(const GridReal& map, bool normalize) override;
    bool loadEMapFromCst(double value) override;
    bool saveEMap(const std::string& path, GridFormat format, const std::string& cellOrder) override;
    bool getEMap(EMap& map) override;
    bool saveEMapFromCenterline(const std::string& path, double mean, double extensionX, double extensionY,
                                GridFormat format, const std::string& cellOrder) override;
    bool getEMapFromCenterline(EMap& map, double mean, double extensionX, double extensionY) override;

    // --- Upper limit
    bool loadUpperLimitFromFile(const std::string& path, int32_t type) override;
    bool loadUpperLimit(const GridReal& surface, int32_t type) override;
    bool loadUpperLimitFromCst(double elevation, int32_t type) override;
    bool getUpperLimit(Topo& limit) override;
    bool unsetUpperLimit() override;

    // --- Erosive surface and tectonic map
    bool loadErosiveSurfaceFromFile(const std::string& path) override;
    bool loadErosiveSurface(const GridReal& surface) override;
    bool resetErosiveSurface() override;
    bool loadTectoMapFromFile(const std::string& path) override;
    bool loadTectoMap(const GridReal& map) override;
    bool resetTectoMap() override;
    bool saveErosiveSurface(const std::string& path, GridFormat format, const std::string& cellOrder);
    bool saveTectoMap(const std::string& path, GridFormat format, const std::string& cellOrder);
    /// The upper limit of a saved state: the columns' own limits, written and read back exactly.
    bool saveStoredUpperLimit(const std::string& path, GridFormat format, const std::string& cellOrder);
    bool restoreUpperLimitFromFile(const std::string& path);
    /// The upper limit of a saved state already read from `source`.
    bool restoreUpperLimit(const GridReal& limit, const std::string& source);
    /// True when a column of the domain has an upper limit.
    bool hasUpperLimit() const override;

    // --- Flattening surface
    bool loadFlatteningFromFile(const std::string& path) override;
    bool loadFlattening(const GridReal& surface) override;
    bool getFlatteningRange(double& minimum, double& maximum) const override;
    bool resetFlattening() override;
    bool saveFlattening(const std::string& path, GridFormat format, const std::string& cellOrder);

    // --- Conditioning wells and cores
    bool addWellFromFile(const std::string& name, const std::string& wellPath,
                         const std::string& trajectoryPath) override;
    bool addWell(const std::string& name, const Core& core) override;
    bool deleteWell(const std::string& name) override;
    /// True when a well of that name may be added now.
    bool canAddWell(const std::string& name);
    Core extractCoreAtIndices(int32_t i, int32_t j, double zmin, double zmax) override;
    Core extractCoreAtLocation(double x, double y, double zmin, double zmax) override;
    bool getWellCores(std::vector<Core>& cores) override;
    std::string getWellReportAtIndices(int32_t i, int32_t j) override;
    std::string getWellReportAtLocation(double x, double y) override;

    // --- Saved state
    bool loadWell(const std::string& path) override;
    bool saveWell(const std::string& name, const std::string& path) override;
    bool loadDomain(const std::string& path) override;
    bool checkBlockFile(const std::string& path) override;
    bool saveDomain(const std::string& path) override;
    bool loadWells(const std::string& folder) override;
    bool saveWells(const std::string& folder) override;
    bool loadParameters(const std::string& path) override;
    bool saveParameters(const std::string& path) override;
    bool loadDynamicParameters(const std::string& path) override;
    bool saveDynamicParameters(const std::string& path) override;
    using iSimulator::load;
    /// The state of a folder (`StateFolder::load`); once loaded, the statistics tables start afresh.
    bool load(const std::string& folder, const StateCheck& check) override;
    /// The files of a state already taken from its folder, read as the operations above read them by path.
    bool loadParameters(const TakenFile& file);
    bool checkBlockFile(const TakenFile& file);
    bool loadDomain(const TakenFile& file);
    bool loadWell(const TakenFile& file);
    bool loadDynamicParameters(const TakenFile& file);
    /// The channel of a saved state, already read from `source`, as the run left it over the block.
    bool restoreCenterline(const Centerline& centerline, const std::string& source);
    bool save(const std::string& folder) override;

    // --- Histogram, age horizon, user classes
    bool computeHistogram(const std::string& path, double classSize, int32_t classCount) override;
    bool saveAgeHorizon(const std::string& path, int32_t age) override;
    bool setUserClasses(const UserClassList& classes) override;

    // --- Lifecycle, sequences and runs
    RunStatus init(bool strict) override;
    bool clear() override;
    bool isReady(bool warn) const override;
    RunStatus launch(uint32_t iterations) override;
    RunStatus run(uint32_t iterations) override;
    RunStatus newSequence() override;
    RunStatus endRun() override;
    using iSimulator::checkParameters;
    RunStatus checkParameters(bool forced) override;
    const std::string& getLastMessage() const override { return _last_message; }

    // --- Listings
    void printParameters(const std::string& prefix, bool all) const override;
    void printWells(bool detail) const override;

    SimulationIndicators getIndicators() const override;
    CutoffStatistics getLastCutoffStatistics() const override;
    bool extractCores(std::vector<Core>& cores, int32_t firstI, int32_t firstJ, int32_t endI, int32_t endJ,
                      double zmin, double zmax) override;
    RunStatus runBatch(const std::string& path) override;
    void setInitialSeed(int32_t seed) override;

    // --- Steps of a run
    /// Creates the time processes whose settings changed, keeps the others with their schedule.
    void buildTimeProcesses();
    /// With a statistics line every interval asked for, puts the next one on the first multiple of the
    /// interval after the current iteration.
    void scheduleStatistics();
    /// Creates the generators whose settings changed, keeps the others with their random stream.
    void buildGenerators();
    /// Mean thickness of one overbank event [m].
    double overbankIntensity() const;
    /// Mean number of iterations between two overbank events; 0 outside the overbank-flow mode.
    double overbankPeriod() const;
    /// Checks and preparation before the iterations of a run: 0, 3, 4, 7 or 8.
    RunStatus prepareRun();
    /// One iteration: 0, 7 (upper limit reached) or 8 (all wells honoured). May raise.
    RunStatus iterate();
    /// The channel part of an overbank event.
    void aggradeChannel();

    // --- Well conditioning during the run
    void applyWellSettings();
    bool aggradationAllowed();
    /// `postponement` receives the iterations by which a blocked avulsion is put off.
    bool avulsionAllowed(int32_t& postponement);
    bool localAvulsionForced();
    bool regionalAvulsionForced();
    bool allWellsHonored() const;

    // --- Statistics lines and indicators
    void writeStatistics();
    std::string statisticsLine() const;
    std::string centerlineStatisticsLine() const;
    /// Sand-body extension index of the current channel; -1 without channel.
    int32_t computeSandBodyExtensionIndex() const;
    /// The index of a channel of that amplitude and wavelength [m]: twice the whole number of steps
    /// (a - b) / 100 in the amplitude ratio above b; -1 when it cannot be computed.
    static int32_t sandBodyExtensionIndex(double amplitude, double wavelength, bool turbiditic);
    double forecastPointBarProportion() const;
    /// The wells map with what it needs to change, and the run's view of it.
    WellRegistry wellRegistry();
    WellConditioning wellConditioning() const;
    /// The measures of the run as it stands; without domain or channel while not ready.
    RunMeasures measures() const;
    /// Where `init` learns how much memory the machine can still give; the machine's own figure
    /// unless replaced.
    void setAvailableMemorySource(AvailableMemorySource source) { _available_memory = std::move(source); }

private:
    friend struct SimulatorProbe;

    /// Runs `body` under the facade's exception guard: a kernel text (and, with `standardIsText`, any
    /// standard exception) becomes "Simulator::<operation> : <text>", logged as an error; any other
    /// exception leaves `otherMessage`, unlogged. Either way the answer is `failure`.
    template <typename R, typename Body>
    R guarded(const char* operation, R failure, Body&& body, bool standardIsText = false,
              const std::string& otherMessage = OTHER_EXCEPTION_MESSAGE) const {
        try {
            return body();
        } catch (const KernelException& e) {
            reportException(operation, e.what());
        } catch (const std::exception& e) {
            if (standardIsText) {
                reportException(operation, e.what());
            } else {
                _last_message = otherMessage;
            }
        } catch (...) {
            _last_message = otherMessage;
        }
        return failure;
    }
    /// `body` under the guard once the simulator is ready; false when not ready (with its warning).
    template <typename Body>
    bool whenReady(const char* operation, Body&& body,
                   const std::string& otherMessage = OTHER_EXCEPTION_MESSAGE) const {
        return guarded(
            operation, false, [&] { return ready(true) && body(); }, false, otherMessage);
    }
    void reportException(const char* operation, const std::string& text) const;
    /// `isReady` without the guard, for the operations that hold their own.
    bool ready(bool warn) const;
    /// One measure of the run under the guard; 0 on failure, and 0 with a warning when `needsReady` and
    /// the simulator is not ready.
    double measured(const char* operation, double (RunMeasures::*measure)() const, bool needsReady) const;

    RunStatus initBody(bool strict);
    /// False, with the reason as the last message and logged, when the domain's columns would take
    /// more memory than the machine can still give.
    bool domainFitsInMemory(int32_t nx, int32_t ny);
    bool clearOwnedState();
    RunStatus newSequenceBody();
    RunStatus runBody(uint32_t iterations);
    /// False, with the reason as the last message and logged, when `iterations` more would pass
    /// LAST_ITERATION; the reason says how many remain.
    bool leavesRoomFor(uint32_t iterations);
    RunStatus launchBody(uint32_t iterations);
    RunStatus endRunBody();
    RunStatus checkParametersBody(bool forced);
    /// Stores the basement under the erosive surface and erodes the channel footprint: 0 or 2.
    RunStatus prepareBasement();
    /// Gives the mass balance the input volumes of one iteration.
    void setMassBalanceInput();
    MassBalanceSource massBalanceSource() const;
    /// Base level relative to the domain's reference elevation, given to the network.
    /// The equilibrium profile's level above the domain's reference [m].
    double profileLevel() const;
    void updateBaseLevel();
    void closeStatsFiles();
    /// Opens the statistics tables that are switched on: afresh with their header at iteration 0,
    /// otherwise to go on after their lines; false when one cannot be opened.
    bool openStatsTables();
    /// Puts the statistics tables in place (a fresh one, or one whose name was taken) and goes on writing
    /// them, so that the files show the run up to its last chunk; after a lost line no later line is
    /// written.
    void putStatsInPlace();
    void logIteration(const std::string& text);
    /// The imported-surface operations on this simulation's domain, network and surfaces (ready only).
    SurfaceOperations surfaces();
    /// `loaded`; a limit newly loaded has not been eroded down to.
    bool newUpperLimit(bool loaded);
    /// No column is below its limit any more, or the deposits were eroded down to it.
    bool upperLimitReached() const;
    /// At the end of a run under a limit of type 2 that is reached: erodes the deposits down to it.
    void erodeDownToUpperLimit();
    RunStatus stopTests();
    void migrateChannel();
    void forcedAvulsions();
    void overbankEvent();
    void incisionEvent();
    /// Pelagic drape of the overbank and incision events, when its intensity is positive.
    void pelagicDrape();
    /// Aggradation per iteration of a ghost migration: the mean overbank thickness over the
    /// overbank period; 0 when overbank events never come.
    double ghostAggradationRate() const;
    void localAvulsionEvent();
    void regionalAvulsionEvent();
    void localAvulsion(bool forced);
    /// The text of a printout, handed to the message sink whatever the verbosity.
    void emitText(const std::string& text) const;
    /// The centerline operations on the current network and domain (initialised simulator only).
    CenterlineOperations centerlines();
    bool loadDynamicParametersBody(DynamicParameterFile& file);
    /// The block read by `read` from the file `path`, with the error naming it when it fails.
    bool readBlock(const std::string& path, const std::function<bool()>& read);
    /// The block's size checked against the grid of the parameters; `refusal` says why it cannot fit.
    bool blockFits(const std::string& refusal, const std::string& path);
    /// Attaches a well read from `path`; false, with an error, when it is null or cannot be added.
    bool addLoadedWell(std::unique_ptr<Well> well, const std::string& path);
    /// What a dynamic-parameter file saves, apart from the generator and the time processes.
    DynamicState dynamicState() const;
    /// The run's own state that a dynamic-parameter file restores beside the network's.
    void takeCarried(const DynamicState& state);
    /// The generators whose state a dynamic-parameter file holds, in its order.
    std::array<DistributionGenerator*, 4> generators() const;

    BatchRunFunction _batch_runner = nullptr;
    AvailableMemorySource _available_memory = AvailableMemory::read;
    std::unique_ptr<Network> _network;
    std::unique_ptr<Domain> _domain;
    std::unique_ptr<Parameters> _parameters;
    std::unique_ptr<Tracer> _tracer;
    std::unique_ptr<SeedGenerator> _seed_generator;
    std::unique_ptr<MeanderCalculator> _meander_calculator;
    int32_t _initial_seed = DEFAULT_INITIAL_SEED;
    bool _erosive_on = false;
    bool _tecto_on = false;
    bool _flattening_on = false;
    /// The deposits were eroded down to the upper limit in force (type 2): a later end of run leaves them.
    bool _upper_limit_eroded = false;
    Topo _erosive_surface;
    std::unique_ptr<Domain> _basement;
    Topo _flattening;
    std::unique_ptr<UniformDistributionGenerator> _uniform;
    std::unique_ptr<TimeProcess> _agg_process;
    std::unique_ptr<TimeProcess> _lav_process;
    std::unique_ptr<TimeProcess> _rav_process;
    std::unique_ptr<DistributionGenerator> _agg_generator;
    std::unique_ptr<DistributionGenerator> _scale_generator;
    std::unique_ptr<TimeProcess> _stats_process;
    std::unique_ptr<MassBalance> _mass_balance;
    mutable std::string _last_message;
    /// The sand-body extension indices taken every 100 iterations since the run began: whole numbers,
    /// so their sum is exact whatever the order.
    double _isbx_sum = 0.0;
    uint32_t _isbx_count = 0;
    std::unique_ptr<TimeProcess> _ep_process;
    std::unique_ptr<DistributionGenerator> _ep_generator;
    double _ep_elevation = 0.0;
    std::map<std::string, std::unique_ptr<Well>> _wells;
    UserClassList _user_classes;
    uint32_t _next_rav = 0;
    uint32_t _next_lav = 0;
    bool _rebuild_processes = true;
    /// The next run gives the channel keywords to the channel even when they did not change: a
    /// simulation or a channel has just started.
    bool _channel_parameters_due = true;
    /// What the input volumes of the mass balance were computed from, with the sinuosity they took.
    MassBalanceSource _input_source;
    double _input_sinuosity = 0.0;
    /// The channel's sinuosity when the last sequence ended; none since `init`.
    std::optional<double> _ended_sinuosity;
    double _levee_decay = 0.0;
    double _base_grain = 0.0;
};

}  // namespace ravol
