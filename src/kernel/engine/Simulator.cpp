/*
 * Drives a channel simulation iteration by iteration and answers for everything around it:
 * topography, wells, measures and saved state. init builds the domain and the network from the
 * keywords, newSequence prepares processes, generators and mass balance, run repeats iterate until
 * a stop, and endRun writes seed and base level back into the keywords; launch chains the
 * parameter check with the last three. They share the network's iteration counter, one seed
 * generator and flags telling what is still due. Surface, centerline, well and file work goes to
 * helper objects built per call, mostly inside a guard that turns an exception into a failure
 * answer.
 */
#include "kernel/engine/Simulator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <istream>
#include <sstream>

#include "kernel/channel/Channel.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/channel/Network.h"
#include "kernel/deposition/Domain.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/engine/CenterlineOperations.h"
#include "kernel/engine/CountedIteration.h"
#include "kernel/engine/DynamicParameterFile.h"
#include "kernel/engine/DynamicState.h"
#include "kernel/engine/RunMeasures.h"
#include "kernel/engine/SandBedHistogram.h"
#include "kernel/engine/SimulationBlockFile.h"
#include "kernel/engine/StateFolder.h"
#include "kernel/engine/SurfaceOperations.h"
#include "kernel/engine/WellConditioning.h"
#include "kernel/engine/WellListFile.h"
#include "kernel/engine/WellRegistry.h"
#include "kernel/engine/WellStateFile.h"
#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/TakenFile.h"
#include "kernel/foundation/base/TakenFileBuffer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/geometry/Centerline.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/AggradationMode.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/foundation/parameters/UpperLimitType.h"
#include "kernel/foundation/random/DistributionGenerator.h"
#include "kernel/foundation/random/GaussianDistributionGenerator.h"
#include "kernel/foundation/random/SeedGenerator.h"
#include "kernel/foundation/random/TimeProcess.h"
#include "kernel/foundation/random/UniformDistributionGenerator.h"
#include "kernel/inference/ParameterConsistency.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

/// The domain border's elevation ranges once taken; ranges not taken yet are left out of a state, and
/// the block it loads gives its own.
std::optional<Domain::BorderElevations> definedBorders(const Domain* domain) {
    if (domain == nullptr) return std::nullopt;
    const Domain::BorderElevations borders = domain->borderElevations();
    for (const double z : {borders.surfaceMin, borders.surfaceMax, borders.alteredMin, borders.alteredMax}) {
        // The comparison is negated so that NaN, which fails it, is refused like a value beyond
        // the limit. One refused elevation out of the four drops the whole set, as a state carries
        // either all the borders or none.
        if (!(std::abs(z) <= InputLimits::ELEVATION)) return std::nullopt;
    }
    return borders;
}

// The prefix completes the keyword names: "AV_LOC_" reads AV_LOC_FREQ, AV_LOC_PERIOD and
// AV_LOC_POISSON. The three are read whatever the kind, so the settings handed to differs() are
// complete even for a kind that would use one of the two periods.
TimeProcessParams timeProcessParams(const Parameters& parameters, const std::string& prefix) {
    TimeProcessParams params;
    params.kind = parameters.getInt(prefix + "FREQ");
    params.period = parameters.getInt(prefix + "PERIOD");
    params.meanPeriod = parameters.getInt(prefix + "POISSON");
    return params;
}

// Works like timeProcessParams: "AG_OB_" reads AG_OB_DIST, AG_OB_CONST and so on. The settings of
// the four kinds are filled together, and the kind says which of them count.
DistributionParams distributionParams(const Parameters& parameters, const std::string& prefix) {
    DistributionParams params;
    params.kind = parameters.getInt(prefix + "DIST");
    params.constant = parameters.getDouble(prefix + "CONST");
    params.min = parameters.getDouble(prefix + "MIN");
    params.max = parameters.getDouble(prefix + "MAX");
    params.mean = parameters.getDouble(prefix + "NORM_MEAN");
    params.stdev = parameters.getDouble(prefix + "NORM_STDEV");
    params.logMean = parameters.getDouble(prefix + "LOGNORM_MEAN");
    params.logStdev = parameters.getDouble(prefix + "LOGNORM_STDEV");
    return params;
}

/// Keeps a process whose settings did not change; otherwise a new one pending from `start`.
/// True when a new process was made.
bool renewTimeProcess(std::unique_ptr<TimeProcess>& process, SeedGenerator& seed,
                      const TimeProcessParams& params, uint32_t start) {
    if (process && process->differs(params)) process.reset();
    if (process) return false;
    // The start is an unsigned iteration while create takes a signed one, so it is capped at
    // INT32_MAX; a plain cast of a larger value would turn negative.
    process = TimeProcess::create(seed, params, static_cast<int32_t>(std::min<uint32_t>(start, INT32_MAX)));
    return true;
}

// A generator whose settings did not change stays the same object, so that calling this before
// each sequence does not begin it anew. Changed settings, or no generator yet, lead to a creation
// from the shared seed generator.
void renewGenerator(std::unique_ptr<DistributionGenerator>& generator, SeedGenerator& seed,
                    const DistributionParams& params) {
    if (generator && generator->differs(params)) generator.reset();
    if (!generator) generator = DistributionGenerator::create(seed, params);
}

/// The iteration half a period after `iteration`.
uint32_t halfPeriodAfter(uint32_t iteration, const TimeProcess& process) {
    // The halving is an integer division: from iteration 100 with a period of 25 the answer is
    // 112. The sum is made in 64 bits and capped, so that a date near the top of the range does
    // not wrap round to an early iteration.
    const uint64_t next = static_cast<uint64_t>(iteration) + process.getPeriod() / 2u;
    return static_cast<uint32_t>(std::min<uint64_t>(next, UINT32_MAX));
}

std::string massBalanceTable(const MassBalance& massBalance) {
    std::ostringstream out;
    // The classic locale keeps the decimal point and the absence of digit grouping whatever global
    // locale the host application has set.
    out.imbue(std::locale::classic());
    massBalance.print(out);
    return out.str();
}

}  // namespace

// The tracer comes first because the parameters take a reference to it, and the meander calculator
// then takes plain pointers to both. The uniform generator needs the seed generator in the same
// way. No domain or network is made here, so ready() answers false until init has succeeded.
Simulator::Simulator(BatchRunFunction batchRunner) : _batch_runner(batchRunner) {
    _tracer = std::make_unique<Tracer>();
    _parameters = std::make_unique<Parameters>(*_tracer);
    _seed_generator = std::make_unique<SeedGenerator>();
    _meander_calculator = std::make_unique<MeanderCalculator>(_parameters.get(), _tracer.get());
    _uniform = std::make_unique<UniformDistributionGenerator>(*_seed_generator, 0.0, 1.0);
}

Simulator::~Simulator() {
    // clear must run while the parameters, the tracer and the seed generator still exist: it reads
    // a keyword's default, closes the statistics files through the tracer and assigns a fresh seed
    // generator. Moving it after the resets would dereference null pointers.
    clear();
    _parameters.reset();
    _tracer.reset();
    _seed_generator.reset();
    _meander_calculator.reset();
    _uniform.reset();
    _basement.reset();
}

// Stores a text such as "Simulator::run : reason" and then logs it. The method is const so that
// guarded getters can report as well, which requires _last_message to be mutable.
void Simulator::reportException(const char* operation, const std::string& text) const {
    _last_message = std::string("Simulator::") + operation + " : " + text;
    // A sink that raised once may raise again: the last message stands even when its log line is lost.
    try {
        _tracer->error(_last_message);
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------------------------------
// Lifecycle

RunStatus Simulator::init(bool strict) {
    // Stays false when initBody leaves by an exception, and becomes true for any normal return, a
    // refusal included. An init refused for its ranges therefore leaves a former simulation
    // standing, whereas one interrupted while building is cleared below.
    bool completed = false;
    const RunStatus code = guarded(
        "init", RunStatusCode::INIT_FAILED,
        [&] {
            const RunStatus answer = initBody(strict);
            completed = true;
            return answer;
        },
        false, "Memory problem during simulator creation");
    // A simulation half built when the exception came is dropped.
    if (!completed && (_domain || _network)) clear();
    return code;
}

RunStatus Simulator::initBody(bool strict) {
    // A lenient init leaves the values out of range to the check that every launch makes, which tells
    // them once.
    std::string report;
    if (strict && _parameters->checkRanges(report)) {
        _last_message = report;
        _tracer->error(_last_message);
        return RunStatusCode::INIT_FAILED;
    }
    // The former simulation goes before the memory check that follows, so that the memory its
    // columns held is given back before the machine is asked what is available. A refusal from
    // that check thus leaves no simulation at all.
    if ((_domain || _network) && !clear()) {
        _last_message = "Memory problem during simulator creation";
        return RunStatusCode::INIT_FAILED;
    }
    const Parameters& p = *_parameters;
    if (!domainFitsInMemory(p.getInt(kw::DOMAIN_NX), p.getInt(kw::DOMAIN_NY)))
        return RunStatusCode::INIT_FAILED;
    // This default stands until newSequence reads the keyword's current value.
    _ep_elevation = p.getDoubleDefault(kw::AG_EP_INIT_ELEV);
    _mass_balance = std::make_unique<MassBalance>(p.getBool(kw::MASS_BAL_ACTIVE));
    // The domain, and the network after it, receive plain pointers to objects this class owns,
    // among them the flattening surface held as a member. The mass balance is therefore created
    // before both, and the network after the domain it points to.
    _domain = std::make_unique<Domain>(
        _meander_calculator.get(), _seed_generator.get(), _mass_balance.get(), &_flattening,
        p.getDouble(kw::DOMAIN_DX), p.getDouble(kw::DOMAIN_DY), p.getInt(kw::DOMAIN_NX),
        p.getInt(kw::DOMAIN_NY), Point2D(p.getDouble(kw::DOMAIN_OX), p.getDouble(kw::DOMAIN_OY)),
        p.getDouble(kw::DOMAIN_GRID_DIR), p.getDouble(kw::DOMAIN_ZREF), 0, Facies());
    _flattening.reset();
    _flattening_on = false;
    _upper_limit_eroded = false;
    _network = std::make_unique<Network>(_meander_calculator.get(), _parameters.get(), _domain.get(),
                                         _seed_generator.get(), _mass_balance.get(), _uniform.get());
    _network->initFromParameters();
    // Makes the first prepareRun apply the channel keywords even though none has changed since the
    // network was built.
    _channel_parameters_due = true;
    // An empty optional compares unequal to any sinuosity, so the first sequence computes the
    // input volumes of the mass balance afresh instead of keeping those of a former simulation.
    _ended_sinuosity.reset();
    _mass_balance->setArea(_domain->getDx() * _domain->getDy());
    buildTimeProcesses();
    buildGenerators();
    return RunStatusCode::SUCCESS;
}

// Compares the domain's estimated need with what the machine reports, before any column is
// allocated. Without a memory probe, or when the probe has no answer, the domain is let through:
// the check refuses on a known shortage alone.
bool Simulator::domainFitsInMemory(int32_t nx, int32_t ny) {
    const uint64_t needed = Domain::estimateMemory(nx, ny);
    const std::optional<uint64_t> available = _available_memory ? _available_memory() : std::nullopt;
    if (!available || needed <= *available) return true;
    _last_message = "Not enough memory for a domain of " + NumberText::integer(nx) + " x " +
                    NumberText::integer(ny) + " nodes: its columns alone need about " +
                    AvailableMemory::text(needed) + ", and the machine has " +
                    AvailableMemory::text(*available) + " available";
    _tracer->error(_last_message);
    return false;
}

// The domain is destroyed before the wells because it was handed plain pointers to them, and
// _wells is their owner. The remaining state is reset inside the guard, so this answers false when
// that part raises, which initBody takes as a reason not to build anew.
bool Simulator::clear() {
    _mass_balance.reset();
    _network.reset();
    _domain.reset();
    _wells.clear();
    return guarded(
        "clear", false, [this] { return clearOwnedState(); }, false,
        "Memory problem encountered during simulator deletion");
}

bool Simulator::clearOwnedState() {
    // A run started after a clear starts as in a fresh simulator: its seed restarts the sequence
    // even when it equals the state a former run left.
    *_seed_generator = SeedGenerator();
    _user_classes = UserClassList();
    _ep_elevation = _parameters->getDoubleDefault(kw::AG_EP_INIT_ELEV);
    _ep_process.reset();
    _agg_process.reset();
    _lav_process.reset();
    _rav_process.reset();
    _stats_process.reset();
    _next_rav = 0;
    _next_lav = 0;
    _ep_generator.reset();
    _agg_generator.reset();
    _scale_generator.reset();
    // Sum and count of the index sampled in iterate go back to zero together, as the mean is
    // computed from the pair.
    _isbx_sum = 0.0;
    _isbx_count = 0;
    _flattening.reset();
    _flattening_on = false;
    closeStatsFiles();
    return true;
}

bool Simulator::isReady(bool warn) const {
    return guarded("isReady", false, [&] { return ready(warn); });
}

// Both the network and the domain must exist, and methods that dereference either one rely on this
// test. Callers pass false for warn where being asked before init is ordinary, as getIteration
// does, and true where the user should learn why nothing happened.
bool Simulator::ready(bool warn) const {
    if (_network && _domain) return true;
    if (warn) _tracer->warning(NOT_READY_WARNING);
    return false;
}

void Simulator::setIteration(uint32_t iteration) {
    guarded("setIteration", false, [&] {
        if (!ready(true)) return true;
        // The network counts in a signed integer, hence the cap at INT32_MAX. The statistics are
        // rescheduled at once because their next date is derived from the iteration just set.
        _network->_iteration = static_cast<int32_t>(std::min<uint32_t>(iteration, INT32_MAX));
        scheduleStatistics();
        return true;
    });
}

uint32_t Simulator::getIteration() const {
    return guarded("getIteration", 0u, [this] {
        // A negative counter is answered as 0, since converting it to unsigned would give a huge
        // iteration.
        if (!ready(false) || _network->_iteration < 0) return 0u;
        return static_cast<uint32_t>(_network->_iteration);
    });
}

iDomain* Simulator::getDomain() const {
    return _domain.get();
}
iParameters* Simulator::getParameters() const {
    return _parameters.get();
}
MeanderCalculator* Simulator::getMeanderCalculator() const {
    return _meander_calculator.get();
}
Tracer* Simulator::getTracer() const {
    return _tracer.get();
}

iChannel* Simulator::getChannel() const {
    return _network ? _network->channel() : nullptr;
}

double Simulator::getEquilibriumProfileElevation() const {
    return _ep_elevation;
}

int32_t Simulator::getSeed() const {
    return _seed_generator->getSeed();
}

int32_t Simulator::getInitialSeed() const {
    return _initial_seed;
}

void Simulator::setInitialSeed(int32_t seed) {
    _initial_seed = seed;
}

RunStatus Simulator::runBatch(const std::string& path) {
    return guarded("runBatch", RunStatusCode::FAILURE, [&] {
        if (_batch_runner != nullptr) return _batch_runner(*this, path);
        _last_message = NO_BATCH_RUNNER;
        _tracer->error(_last_message);
        return RunStatusCode::FAILURE;
    });
}

void Simulator::closeStatsFiles() {
    // Each table is tested on its own, as the user may have asked for some and not for others.
    if (_tracer->isStatsOn()) _tracer->closeStatsFile();
    if (_tracer->isCenterlineStatsOn()) _tracer->closeCenterlineStatsFile();
    if (_tracer->isGrainsizeStatsOn()) _tracer->closeGrainsizeStatsFile();
}

bool Simulator::openStatsTables() {
    // A run from the start starts its tables afresh; a run that goes on, loaded or not, goes on
    // after their lines.
    if (getIteration() == 0) return _tracer->openStatsFiles();
    bool opened = true;
    // The opening stands on the left of && so that each wanted table is attempted even after
    // another one failed. With the operands swapped, the first failure would leave the following
    // tables closed.
    if (_tracer->isStatsOn()) opened = _tracer->openStatsFile() && opened;
    if (_tracer->isCenterlineStatsOn()) opened = _tracer->openCenterlineStatsFile() && opened;
    if (_tracer->isGrainsizeStatsOn()) opened = _tracer->openGrainsizeStatsFile() && opened;
    return opened;
}

// Closes the tables at the end of a run and reopens them through the same calls that
// openStatsTables uses for a run that goes on, so that the next run can add its lines. This counts
// on the tracer's "on" answers still being true after the close. When statistics have been lost,
// the files are left as they are.
void Simulator::putStatsInPlace() {
    if (_tracer->hasLostStatistics()) return;
    closeStatsFiles();
    if (_tracer->isStatsOn()) _tracer->openStatsFile();
    if (_tracer->isCenterlineStatsOn()) _tracer->openCenterlineStatsFile();
    if (_tracer->isGrainsizeStatsOn()) _tracer->openGrainsizeStatsFile();
}

void Simulator::logIteration(const std::string& text) {
    _network->logIteration(text);
}

// ---------------------------------------------------------------------------------------------------
// Time processes and random generators of a run

void Simulator::buildTimeProcesses() {
    // A rebuild asked for drops the five processes, so that each is created again below even with
    // unchanged settings. The flag is lowered at once, otherwise the next sequence would drop them
    // a second time and draw again. It is also saved with the dynamic state, so a rebuild still
    // due survives a reload.
    if (_rebuild_processes) {
        _rebuild_processes = false;
        _ep_process.reset();
        _agg_process.reset();
        _lav_process.reset();
        _rav_process.reset();
        _stats_process.reset();
    }
    // A kept process keeps the first iteration at which wells may force its avulsion, as the run
    // goes on where the last sequence ended.
    const Parameters& p = *_parameters;
    SeedGenerator& seed = *_seed_generator;
    const uint32_t now = getIteration();
    renewTimeProcess(_ep_process, seed, timeProcessParams(p, "AG_EP_"), now);
    TimeProcessParams overbank = timeProcessParams(p, "AG_OB_");
    // Without aggradation both periods are zeroed in this local copy. The keywords keep their
    // values, and a later change of mode hands different settings to renewTimeProcess.
    if (aggradationMode(p) == AggradationMode::NONE) {
        overbank.period = 0;
        overbank.meanPeriod = 0;
    }
    renewTimeProcess(_agg_process, seed, overbank, now);
    // The date for forced avulsions moves with a new process alone. One made at iteration 1000
    // with a period of 200 lets wells force a local avulsion from 1100; a kept process leaves the
    // earlier date in force.
    if (renewTimeProcess(_lav_process, seed, timeProcessParams(p, "AV_LOC_"), now)) {
        _next_lav = halfPeriodAfter(now, *_lav_process);
    }
    if (renewTimeProcess(_rav_process, seed, timeProcessParams(p, "AV_REG_"), now)) {
        _next_rav = halfPeriodAfter(now, *_rav_process);
    }
    TimeProcessParams stats;
    stats.kind = 1;
    // The interval comes from the tracer as an unsigned number and is capped for the signed
    // period. Kind 1 is the fixed period, the same code for which overbankPeriod reads the PERIOD
    // keyword.
    stats.period = static_cast<int32_t>(std::min<uint32_t>(_tracer->getStatsInterval(), INT32_MAX));
    renewTimeProcess(_stats_process, seed, stats, now);
    scheduleStatistics();
}

void Simulator::scheduleStatistics() {
    // The lines fall on the multiples of their interval, whenever they were asked for and wherever the
    // run was cut: a run continued writes the lines of the run made in one go. Without lines asked for,
    // the schedule is left as it stands, so that it tells nothing of the interval a window holds.
    const uint32_t now = getIteration();
    if (!_tracer->isStatsEveryInterval() || !_stats_process || now == 0 || _stats_process->getPeriod() == 0)
        return;
    const uint32_t period = _stats_process->getPeriod();
    // Gives the first multiple of the period after the present iteration. At 250 with a period of
    // 100 it is 250 - 50 + 100 = 300; at 300 exactly it is 400, as the line of 300 belongs to the
    // iteration already made. The sum is made in 64 bits because it could pass the 32-bit range
    // near its top.
    const uint64_t next = uint64_t{now} - now % period + period;
    _stats_process->scheduleAt(static_cast<uint32_t>(std::min<uint64_t>(next, UINT32_MAX)));
}

void Simulator::buildGenerators() {
    const Parameters& p = *_parameters;
    SeedGenerator& seed = *_seed_generator;
    renewGenerator(_ep_generator, seed, distributionParams(p, "AG_EP_"));
    renewGenerator(_agg_generator, seed, distributionParams(p, "AG_OB_"));
    renewGenerator(_scale_generator, seed, distributionParams(p, "CHNL_SCALE_"));
    // These settings are given on each call because renewGenerator may just have replaced the
    // objects. Scale draws are percentages, divided by 100 before they reach the network, so the
    // replacement value of 10 stands for a factor of 0.1. The equilibrium profile generator is
    // left free to draw negative values, which lower the base level.
    _agg_generator->setPositiveOnly(true);
    _agg_generator->setReplacementValue(0.0);
    _scale_generator->setPositiveOnly(true);
    _scale_generator->setReplacementValue(10.0);
}

// Gives the central value of the overbank distribution for the measures without drawing, so that
// asking for a forecast does not advance the random sequence. A uniform law between 2 and 6
// answers 4; the other laws answer their own keyword, and an unknown kind answers 0.
double Simulator::overbankIntensity() const {
    const Parameters& p = *_parameters;
    switch (p.getInt(kw::AG_OB_DIST)) {
        case 0:
            return p.getDouble(kw::AG_OB_CONST);
        case 1:
            return (p.getDouble(kw::AG_OB_MAX) + p.getDouble(kw::AG_OB_MIN)) / 2.0;
        case 2:
            return p.getDouble(kw::AG_OB_NORM_MEAN);
        case 3:
            return p.getDouble(kw::AG_OB_LOGNORM_MEAN);
        default:
            return 0.0;
    }
}

// Zero means that no overbank recurrence applies, either because the mode is another one or
// because the frequency kind is neither fixed nor Poisson. iterate uses that zero to keep the date
// of the last overbank at the present iteration.
double Simulator::overbankPeriod() const {
    const Parameters& p = *_parameters;
    if (aggradationMode(p) != AggradationMode::OVERBANK) return 0.0;
    switch (p.getInt(kw::AG_OB_FREQ)) {
        case 1:
            return static_cast<double>(p.getInt(kw::AG_OB_PERIOD));
        case 2:
            return static_cast<double>(p.getInt(kw::AG_OB_POISSON));
        default:
            return 0.0;
    }
}

// ---------------------------------------------------------------------------------------------------
// Parameter checks

RunStatus Simulator::checkParameters(bool forced) {
    return guarded("checkParameters", RunStatusCode::PARAMETER_ERROR,
                   [this, forced] { return checkParametersBody(forced); });
}

RunStatus Simulator::checkParametersBody(bool forced) {
    // Findings that stop the sequence are an error; forced past them, the user is warned.
    const int32_t stopping = forced ? 3 : 2;
    std::string report;
    // Ranges come first, and a failure there returns before the consistency check is made. Forcing
    // changes the level at which the findings are logged, not the code returned, so a caller that
    // wants to go on must decide so itself.
    if (_parameters->checkRanges(report)) {
        _last_message = report;
        _tracer->message(stopping, _last_message);
        return RunStatusCode::PARAMETER_ERROR;
    }
    std::string findings;
    const RunStatus answer = _meander_calculator->checkParameterConsistency(findings);
    if (answer == RunStatusCode::PARAMETER_WARNING || answer == RunStatusCode::PARAMETER_ERROR) {
        MeanderCalculator::shareMessage(findings);
        _last_message = "Some parameters are out of the usual range of values:" + findings;
        // A mere warning is logged at level 3 in both cases. An error takes level 2, or level 3
        // when forced, and launchBody stops on the error code while it lets the warning code pass.
        _tracer->message(answer == RunStatusCode::PARAMETER_WARNING ? 3 : stopping, _last_message);
    }
    return answer;
}

// ---------------------------------------------------------------------------------------------------
// Sequences and runs

RunStatus Simulator::newSequence() {
    return guarded("newSequence", RunStatusCode::FAILURE, [this] { return newSequenceBody(); });
}

// Prepares a run in an order that matters: the basement is taken before anything is deposited, the
// seed is set before processes and generators are created from it, and the base level is read
// before the network is told to go on at it. Calling it between two runs goes on from the present
// iteration instead of starting over.
RunStatus Simulator::newSequenceBody() {
    if (!ready(true)) return RunStatusCode::NOT_READY;
    const Parameters& p = *_parameters;
    logIteration("Launching system " + p.getString(kw::SIM_TYPE));
    if (prepareBasement() != RunStatusCode::SUCCESS) return RunStatusCode::INIT_FAILED;
    if (!openStatsTables()) return RunStatusCode::FAILURE;

    const int32_t seed = p.getInt(kw::SIM_SEED);
    // endRun stores the generator's state in this keyword, so an untouched keyword equals the
    // current seed and the random sequence goes on. Setting it unconditionally would restart the
    // generator at each sequence. A seed changed by the user differs and does restart it.
    if (seed != _seed_generator->getSeed()) _seed_generator->setSeed(seed);
    // The seed a simulation began with is recorded at iteration 0 alone; sequences launched later
    // carry a state of the generator, which would not reproduce the run from its start.
    if (getIteration() == 0) _initial_seed = seed;
    buildTimeProcesses();
    buildGenerators();
    // endRun wrote the level reached into this keyword, so a continued run finds its own base
    // level here unless the user has changed it.
    _ep_elevation = p.getDouble(kw::AG_EP_INIT_ELEV);
    _network->goOnAtProfileLevel(profileLevel());

    const double width = p.getDouble(kw::CHNL_WIDTH);
    const double wavelength = p.getDouble(kw::CHNL_WAVELENGTH);
    _base_grain = Facies::grain_class_to_size(p.isTurbiditeOrLobe() ? 9 : 8);
    const double fineSand = Facies::grain_class_to_size(4);
    // The result is the distance over which grain size falls to 37 %, chosen so that it reaches
    // fine sand at width times AG_LV_WIDTH. If that distance is 300 and the ratio of sizes 0.1369,
    // which is 0.37 squared, the decay is 150. Both logarithms are negative when fine sand is
    // finer than the base grain, which makes the decay positive; runBody takes zero or less as a
    // sign that no sequence was prepared.
    _levee_decay =
        std::log(0.37) * (width * p.getDouble(kw::AG_LV_WIDTH)) / std::log((fineSand + 1e-6) / _base_grain);
    _network->initFromParameters();
    applyWellSettings();
    _mass_balance->setActive(p.getBool(kw::MASS_BAL_ACTIVE));
    setMassBalanceInput();
    if (_tracer->isTraceAggradation())
        _tracer->debug("Initial Mass Balance:\n" + massBalanceTable(*_mass_balance));
    // These rules are tested on width and wavelength even when checkParameters was not called or
    // was forced, and their refusal ends the preparation with an error.
    if (const std::string hard = ParameterConsistency::unoverridable(width, wavelength); !hard.empty()) {
        _tracer->error(hard + "\nThis CANNOT be overridden!");
        return RunStatusCode::PARAMETER_ERROR;
    }
    return RunStatusCode::SUCCESS;
}

// With an erosive surface in force, keeps a clone of the domain eroded down to that surface, onto
// which endRunBody stacks the deposits again. The former clone is released before the new one is
// made, so that two basements do not occupy memory together. A channel already present then erodes
// its footprint into the domain. Either failure stops the sequence.
RunStatus Simulator::prepareBasement() {
    if (_erosive_on) {
        _basement.reset();
        _basement = _domain->cloneErodedTo(_erosive_surface);
        if (!_basement) {
            _tracer->error("Failed to store basement under erosive surface");
            return RunStatusCode::INIT_FAILED;
        }
        _tracer->info("Store basement under erosive surface (minz=" +
                      NumberText::general(_basement->getSurfaceMinGeo()) +
                      ", maxz=" + NumberText::general(_basement->getTopMaxGeo()) + ")");
    }
    Channel* channel = _network->channel();
    if (_basement && channel) {
        if (!channel->erodeFootprint(*_domain)) {
            _tracer->error("Failed to erode channel footprint");
            return RunStatusCode::INIT_FAILED;
        }
        _tracer->info("Erode channel footprint");
    }
    return RunStatusCode::SUCCESS;
}

void Simulator::setMassBalanceInput() {
    const MassBalanceSource source = massBalanceSource();
    const double sinuosity = _network->currentSinuosity();
    // A sequence that starts where the last one ended, from the same keywords, keeps the volumes in
    // force: reading the sinuosity again would make a paused run differ from one never cut.
    if (!(source == _input_source && _ended_sinuosity == sinuosity)) {
        _input_source = source;
        _input_sinuosity = sinuosity;
    }
    // The volume is shared out by fraction: a reach of 1000, a sinuosity of 1.5 and a load of 0.02
    // give 30, of which a class with fraction 0.25 receives 7.5. The sinuosity is the one held in
    // _input_sinuosity, which may be older than the channel's present one. Classes beyond the list
    // of fractions keep zero.
    const double volume = source.reach * _input_sinuosity * source.load;
    MassBalance::ClassAmounts volumes{};
    for (size_t i = 0; i < volumes.size() && i < source.fractions.size(); ++i)
        volumes[i] = volume * source.fractions[i];
    _mass_balance->setInputVolumes(volumes);
}

// Gathers what the input volumes depend on, so that comparing two sources tells whether the
// keywords changed. The reach is in fact a volume: 200 cells of 50 plus a margin of 2 widths of
// 100 make 10200, halved to 5100 when the flow angle's cosine is 0.5, then multiplied by a mean
// section of 3 x 100 to give 1530000. The active flag belongs to it, so switching the mass balance
// on or off also counts as a change.
MassBalanceSource Simulator::massBalanceSource() const {
    const Parameters& p = *_parameters;
    const double width = p.getDouble(kw::CHNL_WIDTH);
    const double angle = _meander_calculator->azimuthToFlowAngle(p.getDouble(kw::DOMAIN_GRID_DIR),
                                                                 p.getDouble(kw::CHNL_FLW_DIR));
    const double length = static_cast<double>(p.getInt(kw::DOMAIN_NX)) * p.getDouble(kw::DOMAIN_DX) +
                          p.getDouble(kw::CHNL_MARGIN) * width;
    const double meanDepth = _meander_calculator->meanFromMaxDepth(p.getDouble(kw::CHNL_MAX_DEPTH));
    return {length * std::fabs(std::cos(angle)) * (meanDepth * width),
            p.getDouble(kw::MASS_BAL_COEF) * p.getDouble(kw::SED_LOAD_MEAN), p.getSedLoadFractions(),
            _mass_balance->isActive()};
}

// Turns the geographic base level into the domain's own elevations: 105 above a reference of 100
// becomes 5. _ep_elevation stays geographic, so a change to it must be followed by updateBaseLevel
// for the network to notice.
double Simulator::profileLevel() const {
    return _ep_elevation - _domain->getReferenceElevation();
}

void Simulator::updateBaseLevel() {
    _network->setProfileLevel(profileLevel());
}

RunStatus Simulator::run(uint32_t iterations) {
    return guarded(
        "run", RunStatusCode::FAILURE, [&] { return runBody(iterations); }, true);
}

// The checks are chained by code: each later one runs if the former succeeded, and the loop does
// not start otherwise. The levee decay serves as proof that newSequence was called, as nothing
// else here computes it. The statistics tables are put in place on every return, refusals
// included.
RunStatus Simulator::runBody(uint32_t iterations) {
    RunStatus code = ready(true) ? RunStatusCode::SUCCESS : RunStatusCode::NOT_READY;
    if (_levee_decay <= 0.0) {
        _last_message = "Simulator::run : not ready ! Call newSequence first";
        _tracer->error(_last_message);
        code = RunStatusCode::NOT_READY;
    }
    if (code == RunStatusCode::SUCCESS && !leavesRoomFor(iterations)) code = RunStatusCode::FAILURE;
    if (code == RunStatusCode::SUCCESS) code = prepareRun();
    for (uint32_t i = 0; i < iterations && code == RunStatusCode::SUCCESS; ++i) {
        code = iterate();
        // Progress is reported after the iteration, so a stop asked for by the user leaves a
        // complete one behind. STOPPED replaces whatever code the iteration gave.
        if (!_tracer->reportProgress(1)) code = RunStatusCode::STOPPED;
    }
    putStatsInPlace();
    return code;
}

bool Simulator::leavesRoomFor(uint32_t iterations) {
    // Comparing with the room left avoids adding the two counts, which could overflow. The request
    // is taken or refused whole: with 10 iterations left, asking for 11 runs none.
    const uint32_t room = LAST_ITERATION - getIteration();
    if (iterations <= room) return true;
    _last_message = "Cannot run " + NumberText::integer(iterations) + " iterations from iteration " +
                    NumberText::integer(getIteration()) + ": " + NumberText::integer(room) +
                    " remain before the last iteration, " + NumberText::integer(LAST_ITERATION);
    _tracer->error(_last_message);
    return false;
}

RunStatus Simulator::launch(uint32_t iterations) {
    return guarded(
        "launch", RunStatusCode::FAILURE, [&] { return launchBody(iterations); }, true);
}

RunStatus Simulator::launchBody(uint32_t iterations) {
    if (checkParameters() == RunStatusCode::PARAMETER_ERROR) return RunStatusCode::PARAMETER_ERROR;
    const RunStatus started = newSequence();
    if (started != RunStatusCode::SUCCESS) return started;
    const RunStatus code = run(iterations);
    // The run is ended here when it used up its iterations or met the upper limit. After any other
    // code, such as a stop by the user or wells all honored, ending it is left to the caller, who
    // can also run further.
    if (code == RunStatusCode::SUCCESS || code == RunStatusCode::UPPER_LIMIT_REACHED) return endRun();
    return code;
}

RunStatus Simulator::endRun() {
    return guarded("endRun", RunStatusCode::FAILURE, [this] { return endRunBody(); });
}

RunStatus Simulator::endRunBody() {
    // Comes first so that everything below, the erosion and the sinuosity kept for the next
    // sequence, sees the network with its reference parameters.
    if (_network) _network->restoreReferenceParameters();
    RunStatus code = RunStatusCode::NOT_READY;
    if (!ready(true)) {
        _basement.reset();
    } else {
        // The erosion down to the limit precedes the stacking on the basement, so that it acts on
        // the domain as the run left it. A failed stacking is a warning and does not change the
        // code returned.
        erodeDownToUpperLimit();
        if (_erosive_on && _basement) {
            if (_domain->stackOnBasement(*_basement)) {
                _tracer->info("Restore deposit backup after erosion");
            } else {
                _tracer->warning("Cannot restore deposit backup after erosion");
            }
        } else if (!_erosive_on) {
            // A basement left after the erosive surface was removed has no further use. While the
            // surface is in force it is kept, and the next prepareBasement replaces it.
            _basement.reset();
        }
        code = RunStatusCode::SUCCESS;
    }
    // After the erosion down to the limit, which draws numbers and abandons the channel: the seed and
    // the sinuosity the run ends with.
    if (_network) _ended_sinuosity = _network->currentSinuosity();
    // newSequence reads both keywords again. Because they hold the state reached, the next
    // sequence draws on from the same point and starts at the same level, as if the run had not
    // been cut.
    _parameters->setValue(kw::SIM_SEED, static_cast<double>(getSeed()));
    _parameters->setValue(kw::AG_EP_INIT_ELEV, _ep_elevation);
    if (code == RunStatusCode::SUCCESS && _tracer->isTraceAggradation()) {
        _tracer->debug("Final Mass Balance:\n" + massBalanceTable(*_mass_balance));
    }
    closeStatsFiles();
    return code;
}

void Simulator::erodeDownToUpperLimit() {
    // Once per limit: a run going on from a state already eroded down to it has nothing to erode.
    if (_upper_limit_eroded || getUpperLimitRoom() > 0 ||
        upperLimitType(*_parameters) != UpperLimitType::ERODE_AT_END)
        return;
    Topo limit;
    // The erosion counts as an iteration and enters the mass balance, as the two last arguments
    // ask. The flag is raised after both calls succeeded, so a failed attempt is made again by the
    // next endRun; loading another limit lowers it through newUpperLimit.
    if (getUpperLimit(limit) && replaceTopo(limit, 3, 0, true, true)) {
        _upper_limit_eroded = true;
        _tracer->info("Erode down to upper limit surface");
    } else {
        _tracer->warning("Cannot erode down to upper limit surface");
    }
}

// Tests run from the weakest to the strongest answer: a limit already reached overrides a sequence
// not ready, and wells all honored override both. A channel is created when all went well, none
// exists and the mode is not draping, which works without one. The code is examined once after
// that, before anything touches the channel.
RunStatus Simulator::prepareRun() {
    RunStatus code = RunStatusCode::SUCCESS;
    if (!_lav_process || !_rav_process || !_agg_process || !_agg_generator || !_scale_generator) {
        _tracer->error("Sequence is not ready! Call newSequence before!");
        code = RunStatusCode::NOT_READY;
    }
    if (upperLimitReached()) {
        _last_message = "Upper limit has been reached";
        _tracer->info(_last_message);
        code = RunStatusCode::UPPER_LIMIT_REACHED;
    }
    if (allWellsHonored()) {
        _last_message = "All wells are honored";
        _tracer->info(_last_message);
        code = RunStatusCode::WELLS_HONORED;
    } else if (code == RunStatusCode::SUCCESS && !_network->channel() &&
               aggradationMode(*_parameters) != AggradationMode::DRAPING) {
        std::string message;
        code = _network->createChannelAutomatically(message);
        if (code != RunStatusCode::SUCCESS) _last_message = message;
        _channel_parameters_due = true;
    }
    if (code != RunStatusCode::SUCCESS) return code;
    // Read after the automatic creation, which may just have made the channel. It can still be
    // null in draping mode, hence the tests below.
    Channel* channel = _network->channel();
    // A channel with no well attached, such as a new one, receives all the conditioning wells.
    // Testing that its list is empty keeps a resumed run from attaching the same wells twice.
    if (!_wells.empty() && channel && channel->wells().empty()) {
        for (auto& [name, well] : _wells) channel->attachWell(well.get());
    }
    // Resuming a run leaves the channel as it is: applying the keywords again would move its birth
    // and lay its deposits a second time, so that the way a run is cut would change the deposits.
    // After the end of a sequence, a channel scaled by a regional avulsion keeps its scale.
    _network->resumeChannelScale();
    if (channel && (_channel_parameters_due || _network->channelKeywordsChanged())) {
        _network->applyChannelParameters();
        _channel_parameters_due = false;
    }
    return RunStatusCode::SUCCESS;
}

// ---------------------------------------------------------------------------------------------------
// One iteration

RunStatus Simulator::iterate() {
    const Parameters& p = *_parameters;
    _mass_balance->startIteration();
    // The counter advances before anything else, so the first iteration of a simulation is number
    // 1 and the periodic tests below do not fire at 0. Everything called from here reads the same
    // number through getIteration.
    ++_network->_iteration;
    const uint32_t now = getIteration();
    if (now % 10000 == 0) {
        logIteration("Mean topography elevation (Geographic): " +
                     NumberText::metres(_domain->getMeanTopGeo(true)) + "m");
    }
    if (now % 100 == 0) {
        // Sampling every 100 iterations lets getMeanSandBodyExtensionIndex answer at any moment.
        // Sum and count are saved with the dynamic state, so that a reloaded run goes on with the
        // same mean.
        _isbx_sum += static_cast<double>(computeSandBodyExtensionIndex());
        ++_isbx_count;
    }
    if (_tecto_on && now % 1000 == 0) {
        logIteration("Apply tectonic deformation");
        // One call stands for the 1000 iterations since the previous one, so this number and the
        // interval tested above must be changed together.
        _network->applyTectonicDeformation(1000);
    }
    if (overbankPeriod() == 0.0) _network->_lastOverbank = static_cast<int32_t>(now);
    if (_ep_process->isEventDue(now)) {
        _ep_elevation += _ep_generator->draw();
        updateBaseLevel();
    }
    // Repeated at each iteration because the erodibility follows from the upper limit, while the
    // topography moves under it.
    if (upperLimitType(p) == UpperLimitType::ERODIBILITY)
        _domain->setErodibilityFromUpperLimit(p.getDouble(kw::EROD_COEF));
    const AggradationMode mode = aggradationMode(p);
    if (p.isTurbidite() && _network->channel()) {
        // In ghost mode a turbiditic channel advances by the mean aggradation rate instead of by
        // events. On the first iteration after the mode is left, the ghost is ended and the
        // aggradation process restarts from now, so that events missed meanwhile do not come due.
        if (mode == AggradationMode::GHOST) {
            _network->ghostMigration(1, ghostAggradationRate());
        } else if (_network->ghost()) {
            _network->endGhostMigration();
            _agg_process->restart(now);
        }
    }
    const bool channelMoves = mode != AggradationMode::GHOST && mode != AggradationMode::DRAPING;
    // Migration comes before the avulsions and the aggradation, so these act on the channel where
    // this iteration has brought it. Ghost and draping modes leave out migration and avulsions
    // alike.
    if (channelMoves) migrateChannel();
    if (mode == AggradationMode::DRAPING && _agg_process->isEventDue(now)) {
        logIteration("Draping");
        _network->drape(_agg_generator->draw(), p.getInt(kw::AG_DRAP));
    }
    if (channelMoves) forcedAvulsions();
    if (mode == AggradationMode::OVERBANK && _agg_process->isEventDue(now)) overbankEvent();
    if (mode == AggradationMode::INCISION && _agg_process->isEventDue(now)) incisionEvent();
    // Avulsions are first asked about with isEventAt, since the wells may still block them. Their
    // handlers then either take the event with isEventDue or push it back with shift, whereas the
    // other events are taken by isEventDue directly.
    if (channelMoves && _lav_process->isEventAt(now)) localAvulsionEvent();
    if (channelMoves && _rav_process->isEventAt(now)) regionalAvulsionEvent();
    if (_tracer->isStatsEveryInterval() && _stats_process->isEventDue(now)) writeStatistics();
    return stopTests();
}

RunStatus Simulator::stopTests() {
    // The same tests as in prepareRun, made after each iteration, but here the upper limit is
    // answered first when the wells are honored too.
    if (upperLimitReached()) {
        _last_message = "Upper limit has been reached";
        _tracer->info(_last_message);
        return RunStatusCode::UPPER_LIMIT_REACHED;
    }
    if (allWellsHonored()) {
        _last_message = "All wells are honored";
        _tracer->info(_last_message);
        return RunStatusCode::WELLS_HONORED;
    }
    return RunStatusCode::SUCCESS;
}

void Simulator::migrateChannel() {
    // Without wells the network migrates freely; with at least one it takes the conditional path.
    if (_wells.empty()) {
        _network->freeMigration(1);
    } else {
        _network->conditionalMigration(1);
    }
}

void Simulator::forcedAvulsions() {
    const uint32_t now = getIteration();
    // At most one avulsion is forced per iteration, the local one having priority. Its process
    // restarts from now, and the next forcing waits half a period: after one at 1000 with a period
    // of 200, none is forced before 1100. Without the restart a regular event could follow right
    // after the forced one.
    if (localAvulsionForced()) {
        if (_tracer->isStatsBeforeAvulsion()) writeStatistics();
        logIteration("Local Avulsion Forced by Conditioning");
        localAvulsion(true);
        _lav_process->restart(now);
        _next_lav = halfPeriodAfter(now, *_lav_process);
    } else if (regionalAvulsionForced()) {
        if (_tracer->isStatsBeforeAvulsion()) writeStatistics();
        logIteration("Regional Avulsion Forced by Conditioning");
        _network->regionalAvulsion(_scale_generator->draw() / 100.0);
        _rav_process->restart(now);
        _next_rav = halfPeriodAfter(now, *_rav_process);
    }
}

void Simulator::overbankEvent() {
    const Parameters& p = *_parameters;
    logIteration("Overbank Flow");
    // The channel is raised first, with an intensity drawn for this event. Peat and pelagic drape
    // follow, and the overbank flow comes last; it receives the mean intensity of the generator,
    // not the value drawn for the channel. Peat is a percentage keyword, so 30 reaches the network
    // as 0.3.
    aggradeChannel();
    if (p.isFluvial() && p.getDouble(kw::AG_OB_PEAT) > 0.0)
        _network->depositPeat(p.getDouble(kw::AG_OB_PEAT) / 100.0);
    pelagicDrape();
    _network->overbankFlow(p.getDouble(kw::AG_EXP_DEC_THICK), _levee_decay, _base_grain,
                           _agg_generator->mean(), p.getBool(kw::AG_RAND_LAMBDA));
    if (_parameters->getBool(kw::AV_LV_OB)) {
        logIteration("Levee Breaches during Overbank Flow");
        localAvulsion(false);
    }
}

void Simulator::incisionEvent() {
    pelagicDrape();
    logIteration("Incision");
    _network->incise(_agg_generator->draw());
}

void Simulator::pelagicDrape() {
    const double intensity = _parameters->getDouble(kw::AG_OB_PEL_DRAP_INT);
    if (intensity > 0.0) _network->pelagicDrape(intensity);
}

// Spreads the mean intensity of an event over the iterations between two events: 0.5 every 100
// iterations gives 0.005 per iteration. A period of zero means no events and answers 0 instead of
// dividing by it.
double Simulator::ghostAggradationRate() const {
    const uint32_t period = _agg_process->getPeriod();
    return period == 0 ? 0.0 : _agg_generator->mean() / static_cast<double>(period);
}

void Simulator::localAvulsionEvent() {
    logIteration("Levee Breaches (others)");
    int32_t postponement = 0;
    if (avulsionAllowed(postponement)) {
        // Called for its effect on the process, as isEventAt has already told that the event falls
        // on this iteration. When the wells block the avulsion, the process is shifted by the
        // postponement they gave and the event is not lost.
        _lav_process->isEventDue(getIteration());
        localAvulsion(false);
    } else {
        _lav_process->shift(postponement);
        _tracer->info("   Local Avulsion Blocked by Conditioning");
    }
}

void Simulator::regionalAvulsionEvent() {
    logIteration("Regional Avulsion");
    int32_t postponement = 0;
    if (!avulsionAllowed(postponement)) {
        _rav_process->shift(postponement);
        _tracer->info("   Regional Avulsion Blocked by Conditioning");
        return;
    }
    // The event is taken before the avulsion is tried, so the message of success can already name
    // the next date, and an avulsion that fails in the network is not tried again on the following
    // iteration.
    _rav_process->isEventDue(getIteration());
    if (_tracer->isStatsBeforeAvulsion()) writeStatistics();
    if (_network->regionalAvulsion(_scale_generator->draw() / 100.0)) {
        _tracer->info("   Regional Avulsion Success (next at " +
                      NumberText::integer(_rav_process->getNextEventIteration()) + ")");
    } else {
        _tracer->info("   Regional Avulsion Failed !!!");
    }
}

void Simulator::localAvulsion(bool forced) {
    const Parameters& p = *_parameters;
    _network->localAvulsion(p.getBool(kw::AV_NO_SPLAY), p.getDouble(kw::AV_LOC_PROB1),
                            p.getDouble(kw::AV_LOC_PROB2), forced);
}

void Simulator::aggradeChannel() {
    // The intensity is drawn before the wells are asked, so a blocked event uses up its draw like
    // a free one. Blocking sets the intensity to zero, and the network is still called.
    double intensity = _agg_generator->draw();
    if (intensity == 0.0)
        _tracer->debug("Maximum intensity of Overbank Flow is zero: there will be no deposit");
    if (!aggradationAllowed()) {
        _tracer->info("   Aggradation Blocked by Conditioning");
        intensity = 0.0;
    }
    _network->aggradeChannel(intensity);
}

// ---------------------------------------------------------------------------------------------------
// Well conditioning during the run

WellConditioning Simulator::wellConditioning() const {
    // A new object for each question means that it remembers nothing between calls. What must
    // last, the dates from which avulsions may be forced, is held here and passed in.
    return WellConditioning(_wells, *_parameters, *_tracer);
}

void Simulator::applyWellSettings() {
    wellConditioning().applySettings(*_domain);
}

bool Simulator::aggradationAllowed() {
    return wellConditioning().aggradationAllowed(*_uniform);
}

bool Simulator::avulsionAllowed(int32_t& postponement) {
    return wellConditioning().avulsionAllowed(postponement, *_uniform);
}

bool Simulator::localAvulsionForced() {
    return wellConditioning().localAvulsionForced(getIteration(), _next_lav, _lav_process.get());
}

bool Simulator::regionalAvulsionForced() {
    return wellConditioning().regionalAvulsionForced(getIteration(), _next_rav, _rav_process.get());
}

bool Simulator::allWellsHonored() const {
    return wellConditioning().allWellsHonored();
}

// ---------------------------------------------------------------------------------------------------
// Indicators built with the run

bool Simulator::upperLimitReached() const {
    // Deposits eroded down to the limit have reached it, whatever water stood on them.
    return getUpperLimitRoom() <= 0 ||
           (_upper_limit_eroded && upperLimitType(*_parameters) == UpperLimitType::ERODE_AT_END);
}

int32_t Simulator::getUpperLimitRoom() const {
    // INT32_MAX stands for unlimited room and is the answer without a limit, before init and after
    // an exception, so none of these can pass for a limit reached. Otherwise the answer is the
    // percentage still below the limit, and zero or less stops the run.
    return guarded("getUpperLimitRoom", INT32_MAX, [this] {
        if (upperLimitType(*_parameters) == UpperLimitType::NONE || !ready(false)) return INT32_MAX;
        return _domain->percentBelowUpperLimit();
    });
}

int32_t Simulator::computeSandBodyExtensionIndex() const {
    if (!ready(true)) return -1;
    const Channel* channel = _network->channel();
    // No channel gives -1, the same answer as for a ratio that cannot be computed.
    if (!channel) return -1;
    return sandBodyExtensionIndex(channel->amplitude(), channel->wavelength(),
                                  _parameters->isTurbiditeOrLobe());
}

// Places the amplitude to wavelength ratio between b and a, on a scale from 0 to 200. For a
// fluvial amplitude of 302 and wavelength of 1000, the excess over 0.15 is 0.152, cut to 15;
// divided by 0.25 it gives 60, and the index is 120. A ratio below b gives a negative index, and
// one above a exceeds 200.
int32_t Simulator::sandBodyExtensionIndex(double amplitude, double wavelength, bool turbiditic) {
    const double a = turbiditic ? 0.35 : 0.4;
    const double b = turbiditic ? 0.25 : 0.15;
    const double x = std::trunc(100.0 * (amplitude / wavelength - b));
    const double y = std::trunc(x / (a - b));
    // A wavelength of zero makes the ratio infinite or NaN, caught here before the cast, for which
    // such a value is undefined. The bound is half of INT32_MAX because the result is doubled.
    if (!std::isfinite(y) || std::fabs(y) > INT32_MAX / 2) return -1;
    return 2 * static_cast<int32_t>(y);
}

int32_t Simulator::getSandBodyExtensionIndex() const {
    return guarded("getSandBodyExtensionIndex", -1, [this] { return computeSandBodyExtensionIndex(); });
}

// ---------------------------------------------------------------------------------------------------
// Printouts

void Simulator::emitText(const std::string& text) const {
    _tracer->emit(text, 6);
}

void Simulator::printBanner() const {
    guarded("printBanner", false, [this] {
        emitText("Ravol (" + _parameters->getVersionString() + ") / " + _parameters->getReleaseDate() + "\n");
        return true;
    });
}

void Simulator::printParameters(const std::string& prefix, bool all) const {
    guarded("printParameters", false, [&] {
        emitText(Tracer::CONTINUATION + "Ravol parameters:\n" + _parameters->print(prefix, all) + "\n");
        return true;
    });
}

void Simulator::printWells(bool detail) const {
    guarded("printWells", false, [&] {
        if (_wells.empty()) return true;
        std::string text = Tracer::CONTINUATION + "Wells content:\n";
        for (const auto& [name, well] : _wells) text += well->toText(detail ? 1 : 0) + "\n";
        emitText(text + "\n");
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------
// Statistics lines

RunMeasures Simulator::measures() const {
    RunState state;
    // Before init the state keeps its default members, and the two overbank values come from the
    // keywords alone. This lets the forecasts answer without a domain. The state holds plain
    // pointers, so the measures are to be used at once and not kept.
    if (ready(false)) {
        state.domain = _domain.get();
        state.channel = _network->channel();
        state.iteration = getIteration();
        state.cutoffsSinceAvulsion = _network->_nbCutoffAvuls;
        state.chuteCutoffs = _network->_nbChuteCutoff;
        state.avulsions = _network->_nbAvulsion;
    }
    state.overbankIntensity = overbankIntensity();
    state.overbankPeriod = overbankPeriod();
    return RunMeasures(*_parameters, *_meander_calculator, state);
}

void Simulator::writeStatistics() {
    const std::string line = statisticsLine();
    // An empty line means there is nothing to tell, for example at iteration 0, and is not
    // written. The centerline block costs more to build and is made after checking that its table
    // is wanted.
    if (!line.empty()) _tracer->writeStatsLine(line);
    if (!_tracer->isCenterlineStatsOn()) return;
    const std::string block = centerlineStatisticsLine();
    if (!block.empty()) _tracer->writeCenterlineStatsLine(block);
}

std::string Simulator::statisticsLine() const {
    if (!ready(true) || getIteration() == 0) return "";
    RunMeasures m = measures();
    // The index needs the live channel and is computed here, then handed to the measures before
    // they compose the line.
    m.setSandBodyIndex(computeSandBodyExtensionIndex());
    return m.statisticsLine(_tracer->isStatsAllProportions());
}

std::string Simulator::centerlineStatisticsLine() const {
    return ready(true) ? measures().centerlineBlock() : "";
}

// ---------------------------------------------------------------------------------------------------
// Indicators, forecasts and getters

double Simulator::forecastNetToGross() const {
    return measured("forecastNetToGross", &RunMeasures::forecastNetToGross, false);
}
double Simulator::forecastAggradationRate() const {
    return measured("forecastAggradationRate", &RunMeasures::forecastAggradationRate, false);
}
double Simulator::forecastMigrationRate() const {
    return measured("forecastMigrationRate", &RunMeasures::forecastMigrationRate, false);
}
double Simulator::forecastVelocityPerturbation() const {
    return measured("forecastVelocityPerturbation", &RunMeasures::forecastVelocityPerturbation, false);
}
double Simulator::forecastPointBarProportion() const {
    // Calls the measures directly, outside the guard that its neighbours pass through, so an
    // exception reaches the caller.
    return measures().forecastPointBarProportion();
}
double Simulator::getPointBarProportion() const {
    return measured("getPointBarProportion", &RunMeasures::pointBarProportion, true);
}
double Simulator::getNetToGross() const {
    return measured("getNetToGross", &RunMeasures::netToGross, true);
}
double Simulator::getAggradationRate() const {
    return measured("getAggradationRate", &RunMeasures::aggradationRate, true);
}
double Simulator::getMigrationRate() const {
    return measured("getMigrationRate", &RunMeasures::migrationRate, true);
}
double Simulator::getChannelVelocityPerturbation() const {
    return measured("getChannelVelocityPerturbation", &RunMeasures::velocityPerturbation, true);
}
double Simulator::getChannelSinuosity() const {
    return measured("getChannelSinuosity", &RunMeasures::sinuosity, false);
}
double Simulator::getChannelTortuosity() const {
    return measured("getChannelTortuosity", &RunMeasures::tortuosity, false);
}
double Simulator::getChannelWavelength() const {
    return measured("getChannelWavelength", &RunMeasures::wavelength, false);
}
double Simulator::getChannelAmplitude() const {
    return measured("getChannelAmplitude", &RunMeasures::amplitude, false);
}
// Shared body of the measure getters: it takes the method to call as a member pointer and builds
// fresh measures for it. With needsReady, a simulator not initialised warns and answers 0. The
// forecasts and the channel's shape pass false and leave the answer to measures built without
// domain or channel.
double Simulator::measured(const char* operation, double (RunMeasures::*measure)() const,
                           bool needsReady) const {
    return guarded(operation, 0.0, [&] {
        if (needsReady && !ready(true)) return 0.0;
        return (measures().*measure)();
    });
}
int32_t Simulator::getMeanSandBodyExtensionIndex() const {
    return guarded("getMeanSandBodyExtensionIndex", -1, [this] {
        return ready(true) ? measures().meanSandBodyExtensionIndex(_isbx_sum, _isbx_count) : -1;
    });
}
int32_t Simulator::getNbAvulsions() const {
    return _network ? _network->_nbAvulsion : 0;
}
int32_t Simulator::getNbCutoffs() const {
    return ready(false) ? _network->_nbCutoff : 0;
}
double Simulator::getCutoffsPerAvulsion() const {
    if (!ready(false)) return 0.0;
    // -1 tells that no avulsion has happened yet, while 0 is the answer before init. Otherwise 12
    // cutoffs summed over 4 avulsions give 3. The sum is a counter of its own, separate from the
    // one getNbCutoffs returns.
    if (_network->_nbAvulsion < 1) return -1.0;
    return static_cast<double>(_network->_nbCutoffSum) / static_cast<double>(_network->_nbAvulsion);
}
SimulationIndicators Simulator::getIndicators() const {
    return guarded("getIndicators", SimulationIndicators(), [this] { return measures().indicators(); });
}
CutoffStatistics Simulator::getLastCutoffStatistics() const {
    CutoffStatistics s;
    if (!ready(false) || _network->_nbCutoff <= 0) return s;
    const Network& n = *_network;
    // A negative age is raised to 0 before the cast, which would otherwise turn it into a very
    // large unsigned number. Without any cutoff the default statistics are returned above, so the
    // values copied here belong to a real one.
    s.tauCutAge = static_cast<uint32_t>(std::max(n._tauCutAge, 0));
    s.tauCutValue = n._tauCutValue;
    s.tauCutSinuo = n._tauCutSinuo;
    s.tauCutSinuoA = n._tauCutSinuoA;
    s.tauCutTortuo = n._tauCutTortuo;
    s.tauCutWavelength = n._tauCutWavelength;
    s.tauCutMeanSbext = n._tauCutMeanSbext;
    return s;
}

// ---------------------------------------------------------------------------------------------------
// Conditioning wells management

WellRegistry Simulator::wellRegistry() {
    // The domain is passed as a pointer because canAddWell comes here without asking whether the
    // simulator is ready, and it may then be null.
    return WellRegistry(_wells, _user_classes, _parameters.get(), *_tracer, _domain.get());
}

bool Simulator::addWellFromFile(const std::string& name, const std::string& wellPath,
                                const std::string& trajectoryPath) {
    return guarded("addWellFromFile", false, [&] {
        if (!ready(true)) return false;
        logIteration("Add well " + name);
        // Kept in a local variable because the reason for a refusal is held by the registry and
        // read after the attempt.
        WellRegistry registry = wellRegistry();
        const bool added = registry.addFromFile(name, wellPath, trajectoryPath, getIteration());
        if (!added) _last_message = registry.refusal();
        return added;
    });
}
bool Simulator::addWell(const std::string& name, const Core& core) {
    return guarded(
        "addWell", false,
        [&] {
            if (!ready(true)) return false;
            logIteration("Add well " + name);
            WellRegistry registry = wellRegistry();
            const bool added = registry.add(name, core, getIteration());
            if (!added) _last_message = registry.refusal();
            return added;
        },
        false, "Memory problem while adding well " + name);
}
bool Simulator::deleteWell(const std::string& name) {
    return guarded("deleteWell", false, [&] {
        if (!ready(true) || !wellRegistry().canDelete(getIteration())) return false;
        logIteration("Delete well");
        // The channel is passed along because prepareRun gave it plain pointers to the wells, and
        // the well removed here may be among them.
        return wellRegistry().remove(name, _network->channel());
    });
}
bool Simulator::canAddWell(const std::string& name) {
    return wellRegistry().canAdd(name, getIteration());
}
bool Simulator::getWellCores(std::vector<Core>& cores) {
    // Emptied before the ready test, so that a failure leaves no cores from an earlier call.
    cores.clear();
    return whenReady("getWellCores", [&] { return wellRegistry().cores(cores); });
}
std::string Simulator::getWellReportAtIndices(int32_t i, int32_t j) {
    return guarded("getWellReportAtIndices", std::string(),
                   [&] { return ready(true) ? wellRegistry().reportAtIndices(i, j) : ""; });
}
std::string Simulator::getWellReportAtLocation(double x, double y) {
    return guarded("getWellReportAtLocation", std::string(),
                   [&] { return ready(true) ? wellRegistry().reportAtLocation(x, y) : ""; });
}
bool Simulator::setUserClasses(const UserClassList& classes) {
    return guarded("setUserClasses", false, [&] {
        // The list is copied in before it is checked, so a refused one replaces the former classes
        // too: after a refusal none remain. The message is read before clear for that reason.
        _user_classes = classes;
        if (_user_classes.check()) return true;
        _last_message = _user_classes.getMessage();
        _user_classes.clear();
        return false;
    });
}

// ---------------------------------------------------------------------------------------------------
// Topography replacement

SurfaceOperations Simulator::surfaces() {
    // Builds the helper on references to the domain and hooks that capture the network's address.
    // It must be called after a ready test, as the domain is dereferenced, and the object must not
    // outlive the call, since a later init replaces both.
    Network* network = _network.get();
    NetworkHooks hooks;
    hooks.logIteration = [network](const std::string& text) { network->logIteration(text); };
    hooks.shiftIteration = [this, network](int32_t delta) {
        // The shift goes through CountedIteration and not a plain addition, and the statistics are
        // rescheduled because their next date depends on the counter.
        network->_iteration = CountedIteration::shifted(network->_iteration, delta);
        scheduleStatistics();
    };
    hooks.iteration = [network] { return network->_iteration; };
    hooks.abandonChannel = [network] {
        network->abandonChannel(nullptr);
        network->forgetChannelCells();
    };
    hooks.updateAlteredTopography = [network] { network->updateAlteredTopography(); };
    hooks.centerlineErodibility = [network](GridReal& map, double mean, double factorX, double factorY) {
        return network->erodibilityMapFromCenterline(map, mean, factorX, factorY);
    };
    return SurfaceOperations(*_domain, *_tracer, *_parameters, std::move(hooks),
                             SurfaceState{_erosive_surface, _erosive_on, _tecto_on, _flattening,
                                          _flattening_on, _rebuild_processes});
}

bool Simulator::replaceTopoFromFile(const std::string& path, int32_t mode, int32_t faciesCode,
                                    bool countAsIteration, bool useMassBalance) {
    return whenReady("replaceTopoFromFile", [&] {
        return surfaces().replaceTopoFromFile(path, mode, faciesCode, countAsIteration, useMassBalance);
    });
}
bool Simulator::replaceTopo(const GridReal& surface, int32_t mode, int32_t faciesCode, bool countAsIteration,
                            bool useMassBalance) {
    return whenReady("replaceTopo", [&] {
        return surfaces().replaceTopo(surface, mode, faciesCode, countAsIteration, useMassBalance);
    });
}
bool Simulator::replaceTopoFromCst(double elevation, int32_t mode, int32_t faciesCode,
                                   bool countAsIteration) {
    return whenReady("replaceTopoFromCst", [&] {
        return surfaces().replaceTopoFromCst(elevation, mode, faciesCode, countAsIteration);
    });
}
bool Simulator::saveTopo(const std::string& path, GridFormat format, const std::string& cellOrder,
                         bool withWater, int32_t iteration) {
    return whenReady("saveTopo",
                     [&] { return surfaces().saveTopo(path, format, cellOrder, withWater, iteration); });
}
bool Simulator::getTopo(Topo& topo, bool withWater, int32_t iteration) {
    return whenReady("getTopo", [&] { return surfaces().getTopo(topo, withWater, iteration); });
}
bool Simulator::saveExtrapolatedTopo(const std::string& path, int32_t margins, bool trueTopo) {
    return whenReady("saveExtrapolatedTopo",
                     [&] { return surfaces().saveExtrapolatedTopo(path, margins, trueTopo); });
}

// ---------------------------------------------------------------------------------------------------
// Erodibility map

bool Simulator::loadEMapFromFile(const std::string& path, bool normalize) {
    return whenReady("loadEMapFromFile", [&] { return surfaces().loadEMapFromFile(path, normalize); });
}
bool Simulator::loadEMap(const GridReal& map, bool normalize) {
    return whenReady("loadEMap", [&] { return surfaces().loadEMap(map, normalize); });
}
bool Simulator::loadEMapFromCst(double value) {
    return whenReady("loadEMapFromCst", [&] { return surfaces().loadEMapFromCst(value); });
}
bool Simulator::saveEMap(const std::string& path, GridFormat format, const std::string& cellOrder) {
    return whenReady("saveEMap", [&] { return surfaces().saveEMap(path, format, cellOrder); });
}
bool Simulator::getEMap(EMap& map) {
    return whenReady("getEMap", [&] { return surfaces().getEMap(map); });
}
bool Simulator::saveEMapFromCenterline(const std::string& path, double mean, double extensionX,
                                       double extensionY, GridFormat format, const std::string& cellOrder) {
    return whenReady("saveEMapFromCenterline", [&] {
        return surfaces().saveEMapFromCenterline(path, mean, extensionX, extensionY, format, cellOrder);
    });
}
bool Simulator::getEMapFromCenterline(EMap& map, double mean, double extensionX, double extensionY) {
    return whenReady("getEMapFromCenterline",
                     [&] { return surfaces().getEMapFromCenterline(map, mean, extensionX, extensionY); });
}

// ---------------------------------------------------------------------------------------------------
// Upper limit

bool Simulator::loadUpperLimitFromFile(const std::string& path, int32_t type) {
    return whenReady(
        "loadUpperLimitFromFile",
        [&] { return newUpperLimit(surfaces().loadUpperLimitFromFile(path, type)); },
        "Exception thrown: Look at message window for more details");
}
bool Simulator::loadUpperLimit(const GridReal& surface, int32_t type) {
    return whenReady("loadUpperLimit",
                     [&] { return newUpperLimit(surfaces().loadUpperLimit(surface, type)); });
}
bool Simulator::loadUpperLimitFromCst(double elevation, int32_t type) {
    return whenReady("loadUpperLimitFromCst",
                     [&] { return newUpperLimit(surfaces().loadUpperLimitFromCst(elevation, type)); });
}
bool Simulator::newUpperLimit(bool loaded) {
    // A surface that failed to load leaves the flag alone. restoreUpperLimit does not pass through
    // here: it puts back the limit of a saved state, and the flag that goes with it comes from the
    // dynamic parameters.
    if (loaded) _upper_limit_eroded = false;
    return loaded;
}
bool Simulator::getUpperLimit(Topo& limit) {
    return whenReady("getUpperLimit", [&] { return surfaces().getUpperLimit(limit); });
}
bool Simulator::unsetUpperLimit() {
    return whenReady("unsetUpperLimit", [&] { return surfaces().unsetUpperLimit(); });
}
bool Simulator::saveStoredUpperLimit(const std::string& path, GridFormat format,
                                     const std::string& cellOrder) {
    return whenReady("saveStoredUpperLimit",
                     [&] { return surfaces().saveStoredUpperLimit(path, format, cellOrder); });
}
bool Simulator::restoreUpperLimitFromFile(const std::string& path) {
    return whenReady("restoreUpperLimitFromFile", [&] { return surfaces().restoreUpperLimitFromFile(path); });
}
bool Simulator::restoreUpperLimit(const GridReal& limit, const std::string& source) {
    return whenReady("restoreUpperLimit", [&] { return surfaces().restoreUpperLimit(limit, source); });
}
bool Simulator::hasUpperLimit() const {
    return _domain && _domain->hasUpperLimit();
}

// ---------------------------------------------------------------------------------------------------
// Erosive surface and tectonic map

bool Simulator::loadErosiveSurfaceFromFile(const std::string& path) {
    return whenReady("loadErosiveSurfaceFromFile",
                     [&] { return surfaces().loadErosiveSurfaceFromFile(path); });
}
bool Simulator::loadErosiveSurface(const GridReal& surface) {
    return whenReady("loadErosiveSurface", [&] { return surfaces().loadErosiveSurface(surface); });
}
bool Simulator::resetErosiveSurface() {
    return whenReady("resetErosiveSurface", [&] { return surfaces().resetErosiveSurface(); });
}
bool Simulator::loadTectoMapFromFile(const std::string& path) {
    return whenReady("loadTectoMapFromFile", [&] { return surfaces().loadTectoMapFromFile(path); });
}
bool Simulator::loadTectoMap(const GridReal& map) {
    return whenReady("loadTectoMap", [&] { return surfaces().loadTectoMap(map); });
}
bool Simulator::resetTectoMap() {
    return whenReady("resetTectoMap", [&] { return surfaces().resetTectoMap(); });
}
bool Simulator::saveErosiveSurface(const std::string& path, GridFormat format, const std::string& cellOrder) {
    return whenReady("saveErosiveSurface",
                     [&] { return surfaces().saveErosiveSurface(path, format, cellOrder); });
}
bool Simulator::saveTectoMap(const std::string& path, GridFormat format, const std::string& cellOrder) {
    return whenReady("saveTectoMap", [&] { return surfaces().saveTectoMap(path, format, cellOrder); });
}

// ---------------------------------------------------------------------------------------------------
// Flattening surface

bool Simulator::loadFlatteningFromFile(const std::string& path) {
    return whenReady("loadFlatteningFromFile", [&] { return surfaces().loadFlatteningFromFile(path); });
}
bool Simulator::loadFlattening(const GridReal& surface) {
    return whenReady("loadFlattening", [&] { return surfaces().loadFlattening(surface); });
}
bool Simulator::getFlatteningRange(double& minimum, double& maximum) const {
    // Both bounds are made undefined first, so a caller that ignores the answer does not read its
    // own old values as a range.
    minimum = UNDEFINED_REAL;
    maximum = UNDEFINED_REAL;
    return whenReady("getFlatteningRange",
                     [&] { return SurfaceOperations::flatteningRange(_flattening, minimum, maximum); });
}
bool Simulator::resetFlattening() {
    return whenReady("resetFlattening", [&] { return surfaces().resetFlattening(); });
}
bool Simulator::saveFlattening(const std::string& path, GridFormat format, const std::string& cellOrder) {
    return whenReady("saveFlattening", [&] { return surfaces().saveFlattening(path, format, cellOrder); });
}

// ---------------------------------------------------------------------------------------------------
// Facies erase and replace

bool Simulator::replaceFacies(int32_t faciesCode, bool countAsIteration) {
    return whenReady("replaceFacies", [&] { return surfaces().replaceFacies(faciesCode, countAsIteration); });
}
bool Simulator::eraseFacies(double elevation, bool countAsIteration) {
    return whenReady("eraseFacies", [&] { return surfaces().eraseFacies(elevation, countAsIteration); });
}
bool Simulator::eraseFaciesFake(double elevation) {
    return whenReady("eraseFaciesFake", [&] { return surfaces().eraseFaciesFake(elevation); });
}

// ---------------------------------------------------------------------------------------------------
// Centerline operations

bool Simulator::replaceCenterlineFromFile(const std::string& path, bool countAsIteration, bool deposit) {
    return whenReady("replaceCenterlineFromFile",
                     [&] { return centerlines().replaceFromFile(path, countAsIteration, deposit); });
}
bool Simulator::restoreCenterlineFromFile(const std::string& path) {
    Centerline centerline;
    // The file is read in full before the domain is touched, so an unreadable one leaves the
    // present channel in place. The path then serves as the source named to the restoring step.
    return whenReady("restoreCenterlineFromFile", [&] { return centerlines().read(path, centerline); }) &&
           restoreCenterline(centerline, path);
}
bool Simulator::restoreCenterline(const Centerline& centerline, const std::string& source) {
    return whenReady("restoreCenterline", [&] {
        // The altered elevations are copied before the centerline is restored and put back
        // afterwards, so that restoring the channel does not change the ones in force. The refresh
        // must come last, as it works on the elevations put back.
        const std::vector<double> altered = _domain->alteredElevations();
        if (!centerlines().restore(centerline, source)) return false;
        _domain->setAlteredElevations(altered);
        _domain->refreshAfterRead();
        return true;
    });
}
bool Simulator::replaceCenterline(const Centerline& centerline, bool countAsIteration, bool deposit) {
    return whenReady("replaceCenterline",
                     [&] { return centerlines().replace(centerline, countAsIteration, deposit); });
}
bool Simulator::replaceCenterlineFromPoint(const Point2D& point, bool countAsIteration) {
    return whenReady("replaceCenterlineFromPoint",
                     [&] { return centerlines().replaceFromPoint(point, countAsIteration); });
}
std::string Simulator::centerlineRefusal(const Centerline& centerline) const {
    // An empty text means no objection, which is also the answer while there is no network.
    return _network != nullptr ? _network->centerlineRefusal(centerline) : std::string();
}
bool Simulator::saveCenterline(const std::string& path) {
    return whenReady("saveCenterline", [&] { return centerlines().save(path); });
}
bool Simulator::saveCenterlineDisc(const std::string& path, double scale) {
    return whenReady("saveCenterlineDisc", [&] { return centerlines().saveDisc(path, scale); });
}
bool Simulator::getCenterline(Centerline& centerline) {
    return whenReady("getCenterline", [&] { return centerlines().get(centerline); });
}
bool Simulator::abandonChannel() {
    return whenReady("abandonChannel", [&] { return centerlines().abandon(); });
}
CenterlineOperations Simulator::centerlines() {
    // The helper shares the rebuild flag that buildTimeProcesses reads at the next sequence. As
    // with surfaces(), both pointers are dereferenced, so the ready test comes first.
    return CenterlineOperations(*_network, *_domain, *_tracer, _rebuild_processes);
}

// ---------------------------------------------------------------------------------------------------
// Cores, histograms and age horizons

Core Simulator::extractCoreAtIndices(int32_t i, int32_t j, double zmin, double zmax) {
    return guarded("extractCoreAtIndices", Core("", _tracer.get()), [&] {
        const bool isSet = ready(true);
        Core core("Well_at_" + NumberText::integer(i) + "-" + NumberText::integer(j), _tracer.get());
        if (isSet && _domain->extractCore(i, j, core, zmin, zmax)) return core;
        if (isSet) _tracer->error("Cannot retrieve the core");
        // On failure the caller receives a core without content, not a null, and must test for
        // that. Before init the ready warning suffices and no second error is logged.
        core.clear();
        return core;
    });
}
Core Simulator::extractCoreAtLocation(double x, double y, double zmin, double zmax) {
    return guarded("extractCoreAtLocation", Core("", _tracer.get()), [&] {
        Core core("Well_at_" + NumberText::general(x) + "-" + NumberText::general(y), _tracer.get());
        if (!ready(true)) return core;
        const Point2D index = _domain->geoToIndex(Point2D(x, y));
        // One is added because geoToIndex counts from 0 and extractCoreAtIndices from 1: an index
        // of 4 asks for core 5. The conversion saturates, so a location far outside the grid
        // becomes an extreme index instead of overflowing.
        return extractCoreAtIndices(NumericCast::saturateToInt32(index.get_abscissa() + 1),
                                    NumericCast::saturateToInt32(index.get_ordinate() + 1), zmin, zmax);
    });
}
bool Simulator::extractCores(std::vector<Core>& cores, int32_t firstI, int32_t firstJ, int32_t endI,
                             int32_t endJ, double zmin, double zmax) {
    cores.clear();
    const bool extracted = guarded("extractCores", false, [&] {
        // A simulator not initialised answers true with an empty list, so true does not promise
        // that there is any core. A failure of the domain, or an exception, empties the list again
        // so that no partial set is left.
        return !ready(true) || _domain->extractPseudoWells(cores, firstI, firstJ, endI, endJ, zmin, zmax);
    });
    if (!extracted) cores.clear();
    return extracted;
}
bool Simulator::computeHistogram(const std::string& path, double classSize, int32_t classCount) {
    return guarded("computeHistogram", false, [&] {
        // The sizes are tested before the cores are extracted, as extraction covers the whole
        // grid. compute merges and recodes the cores in place, which is why it is given this local
        // list. Without any core it refuses, since the thickest bed then stays at its lowest
        // starting value.
        if (!SandBedHistogram::checkSizes(classSize, classCount, *_tracer)) return false;
        ready(true);
        std::vector<Core> cores;
        return extractCores(cores, INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, UNDEFINED_REAL,
                            UNDEFINED_REAL) &&
               SandBedHistogram::compute(cores, classSize, classCount, path, *_tracer);
    });
}
bool Simulator::saveAgeHorizon(const std::string& path, int32_t age) {
    return whenReady("saveAgeHorizon", [&] {
        logIteration("Save age horizon");
        Topo horizon;
        if (!_domain->fillAgeHorizon(horizon, age)) {
            _tracer->error("Cannot retrieve age horizon");
            return false;
        }
        // The horizon is written in one fixed format and cell order, unlike the other surfaces,
        // for which the caller chooses.
        if (!horizon.write_file(path, _tracer.get(), GRID_FORMAT_KVX, CellOrder::KERNEL)) {
            _tracer->error("Cannot write age horizon into file " + path + horizon.get_last_error());
            return false;
        }
        return true;
    });
}

// ---------------------------------------------------------------------------------------------------
// Saved state: folder, dynamic parameters, block, parameter and well files

bool Simulator::loadWell(const std::string& path) {
    return guarded("loadWell", false, [&] {
        if (!ready(true)) return false;
        logIteration("Load well");
        return addLoadedWell(WellStateFile::read(path, _parameters.get(), *_tracer), path);
    });
}
bool Simulator::loadWell(const TakenFile& file) {
    return guarded("loadWell", false, [&] {
        if (!ready(true)) return false;
        logIteration("Load well");
        // The buffer must stand before the stream and outlive it, as the stream keeps a pointer to
        // it. The file's path is used for messages, while the content comes from the taken file.
        TakenFileBuffer buffer(file);
        std::istream in(&buffer);
        return addLoadedWell(WellStateFile::read(in, file.path(), _parameters.get(), *_tracer), file.path());
    });
}
bool Simulator::addLoadedWell(std::unique_ptr<Well> well, const std::string& path) {
    if (!well) return false;
    // The name is copied because the well is moved into the map afterwards. The domain receives a
    // plain pointer first; moving the unique_ptr leaves the well at the same address, so that
    // pointer stays valid. Should the domain refuse, the well is destroyed on return and the map
    // is unchanged.
    const std::string name = well->name();
    if (_wells.count(name) != 0) {
        _tracer->error("Well " + name + " already added");
    } else if (_wells.size() >= WellRegistry::MAX_WELLS) {
        _tracer->error("Cannot add well " + path + ": no more than " +
                       NumberText::integer(static_cast<int64_t>(WellRegistry::MAX_WELLS)) + " wells");
    } else if (!_domain->addWell(well.get())) {
        _tracer->error("Cannot add well " + path);
    } else {
        _wells.emplace(name, std::move(well));
        return true;
    }
    return false;
}
bool Simulator::saveWell(const std::string& name, const std::string& path) {
    return whenReady("saveWell", [&] {
        logIteration("Save well " + name);
        const auto found = _wells.find(name);
        // An unknown name reaches the writer as a null pointer, together with the name.
        return WellStateFile::write(found == _wells.end() ? nullptr : found->second.get(), name, path,
                                    *_tracer);
    });
}
bool Simulator::loadDomain(const std::string& path) {
    return guarded("loadDomain", false, [&] {
        return readBlock(path, [&] { return SimulationBlockFile::read(*_domain, path); });
    });
}
bool Simulator::loadDomain(const TakenFile& file) {
    return guarded("loadDomain", false, [&] {
        return readBlock(file.path(), [&] {
            TakenFileBuffer buffer(file);
            std::istream in(&buffer);
            return SimulationBlockFile::read(*_domain, in);
        });
    });
}
bool Simulator::readBlock(const std::string& path, const std::function<bool()>& read) {
    const bool isSet = ready(true);
    if (isSet) logIteration("Load simulation block");
    // The reading function dereferences the domain and is called after the ready test alone. A
    // failure of either kind ends with the same error naming the file, after any more precise one
    // already logged.
    if (isSet && read()) return true;
    _tracer->error("Cannot load simulation block from file " + path);
    return false;
}
bool Simulator::checkBlockFile(const std::string& path) {
    return guarded("checkBlockFile", false, [&] {
        // The size is compared with the keywords' grid and not with the domain's, so a block can
        // be refused before init has built anything. A check that raises answers false as well.
        return blockFits(SimulationBlockFile::sizeRefusal(path, _parameters->getInt(kw::DOMAIN_NX),
                                                          _parameters->getInt(kw::DOMAIN_NY)),
                         path);
    });
}
bool Simulator::checkBlockFile(const TakenFile& file) {
    return guarded("checkBlockFile", false, [&] {
        return blockFits(
            SimulationBlockFile::sizeRefusal(file.path(), file.size(), _parameters->getInt(kw::DOMAIN_NX),
                                             _parameters->getInt(kw::DOMAIN_NY)),
            file.path());
    });
}
bool Simulator::blockFits(const std::string& refusal, const std::string& path) {
    if (refusal.empty()) return true;
    _last_message = refusal;
    _tracer->error(refusal);
    _tracer->error("Cannot load simulation block from file " + path);
    return false;
}
bool Simulator::saveDomain(const std::string& path) {
    return guarded("saveDomain", false, [&] {
        bool saved = ready(true);
        // The test on saved comes first because the network is null before init. A ghost migration
        // under way is refused before the file is touched, so an earlier block at the same path
        // remains.
        if (saved && _network->ghost() != nullptr) {
            _tracer->error("Cannot save simulation while the option 'Ghost Migration' is active.");
            saved = false;
        }
        if (saved) {
            logIteration("Save simulation block");
            saved = SimulationBlockFile::write(*_domain, path);
        }
        // A save the user stopped on the progress display has failed for that alone.
        if (!saved && _tracer->progressStopped())
            _tracer->info("Saving of the simulation block into file " + path + " stopped");
        else if (!saved)
            _tracer->error("Cannot save simulation block into file " + path);
        return saved;
    });
}
bool Simulator::loadWells(const std::string& folder) {
    return guarded("loadWells", false, [&] {
        std::vector<std::string> names;
        const bool listed = WellListFile::read(folder, names, *_tracer);
        for (const std::string& name : names) {
            // Loading stops at the first well that fails, and the wells already added stay. Names
            // read from a list that then failed are still loaded, but the answer is false.
            if (!loadWell(WellListFile::wellPath(folder, name))) return false;
        }
        return listed;
    });
}
bool Simulator::saveWells(const std::string& folder) {
    return guarded("saveWells", false, [&] {
        bool saved = ready(true);
        if (saved) {
            logIteration("Save wells");
            std::vector<std::string> names;
            for (const auto& [name, well] : _wells) {
                // After a first failure the && skips the remaining wells, and the list is not
                // written either, so a new list does not name wells that were not saved.
                saved = saved && saveWell(name, WellListFile::wellPath(folder, name));
                names.push_back(name);
            }
            saved = saved && WellListFile::write(folder, names);
        }
        if (!saved) _tracer->error("Cannot save wells into folder " + folder);
        return saved;
    });
}
bool Simulator::loadParameters(const std::string& path) {
    // No ready test is made: init builds the domain from these keywords, so they must be loadable
    // before it.
    return guarded("loadParameters", false, [&] { return _parameters->readFile(path); });
}
bool Simulator::loadParameters(const TakenFile& file) {
    return guarded("loadParameters", false, [&] {
        InDataFile in(file);
        return _parameters->read(in);
    });
}
bool Simulator::saveParameters(const std::string& path) {
    return guarded("saveParameters", false, [&] {
        bool saved = ready(true);
        if (saved) {
            logIteration("Save parameters");
            saved = _parameters->writeFile(path);
        }
        if (!saved) _tracer->error("Cannot save parameters into file " + path);
        return saved;
    });
}
bool Simulator::loadDynamicParameters(const std::string& path) {
    return whenReady("loadDynamicParameters", [&] {
        DynamicParameterFile file(path);
        return loadDynamicParametersBody(file);
    });
}
bool Simulator::loadDynamicParameters(const TakenFile& taken) {
    return whenReady("loadDynamicParameters", [&] {
        DynamicParameterFile file(taken);
        return loadDynamicParametersBody(file);
    });
}
bool Simulator::loadDynamicParametersBody(DynamicParameterFile& file) {
    if (!file.isOpen()) {
        _tracer->error(file.failure());
        return false;
    }
    // The seed is read before the processes are built, since creating one may draw from the
    // generator. A file of the older layout is accepted without this part, and anything else is
    // refused before the state is changed further.
    const bool currentLayout = file.loadSeed(*_seed_generator);
    if (!currentLayout && !file.isOlderLayout()) {
        _tracer->error(file.failure());
        return false;
    }
    // The file gives the processes: a rebuild still due would draw over the generator just restored.
    if (currentLayout) _rebuild_processes = false;
    // The processes are made from the current keywords so that loadState has objects to fill. The
    // parameter file therefore has to be loaded before this one.
    buildTimeProcesses();
    bool loaded = false;
    if (currentLayout) {
        _last_message.clear();
        DynamicState state = dynamicState();
        // The state starts from the simulator's present values. Those set here to empty, zero or
        // false are ones a file may lack, and without this they would be carried over from the
        // simulation running before the load.
        state.inputSinuosity.reset();
        state.endedSinuosity.reset();
        state.upperLimitEroded = false;
        state.processesDue = false;
        state.sandBodyIndexSum = 0.0;
        state.sandBodyIndexCount = 0;
        state.marginWidth.reset();
        loaded = file.loadState(state,
                                {_ep_process.get(), _agg_process.get(), _lav_process.get(),
                                 _rav_process.get(), _stats_process.get()},
                                generators());
        // Goes through the public setter so that the range is respected and the statistics are
        // rescheduled for the new iteration. The base level then has to be passed on to the
        // network, as setting the field alone does not reach it.
        setIteration(state.iteration);
        _ep_elevation = state.baseLevel;
        updateBaseLevel();
        _next_lav = state.nextLocalAvulsion;
        _next_rav = state.nextRegionalAvulsion;
        state.giveTo(*_network);
        takeCarried(state);
    } else {
        _last_message =
            "Old project detected (version is less than v4.200). Simulation may not be "
            "reproducible! Don't use backward feature!";
        _tracer->warning(_last_message);
        loaded = file.loadBaseLevel(_ep_elevation);
        updateBaseLevel();
    }
    if (loaded) {
        // The keywords receive the state just loaded for the same reason as in endRunBody:
        // newSequence compares the seed with the keyword and would otherwise reseed the generator,
        // losing the restored sequence.
        _parameters->setInt(kw::SIM_SEED, getSeed());
        _parameters->setDouble(kw::AG_EP_INIT_ELEV, _ep_elevation);
    } else {
        _tracer->error(file.failure());
    }
    return loaded;
}
bool Simulator::saveDynamicParameters(const std::string& path) {
    return guarded("saveDynamicParameters", false, [&] {
        if (!ready(true)) {
            _tracer->error("Cannot save dynamic parameters into file " + path);
            return false;
        }
        logIteration("Save dynamic parameters");
        return DynamicParameterFile::save(path, *_seed_generator, dynamicState(),
                                          {_ep_process.get(), _agg_process.get(), _lav_process.get(),
                                           _rav_process.get(), _stats_process.get()},
                                          *_tracer, generators());
    });
}
// Takes a snapshot of what a continued run needs beyond the block and the keywords. The network is
// dereferenced, so callers test ready() first. The flags for work still due are included: without
// them a reloaded run would repeat or skip a step that the uninterrupted one makes differently.
DynamicState Simulator::dynamicState() const {
    DynamicState state;
    state.iteration = getIteration();
    state.baseLevel = _ep_elevation;
    state.nextLocalAvulsion = _next_lav;
    state.nextRegionalAvulsion = _next_rav;
    state.takeFrom(*_network);
    state.channelKeywordsDue = _channel_parameters_due;
    state.inputSinuosity = _input_sinuosity;
    state.endedSinuosity = _ended_sinuosity;
    state.upperLimitEroded = _upper_limit_eroded;
    state.processesDue = _rebuild_processes;
    state.sandBodyIndexSum = _isbx_sum;
    state.sandBodyIndexCount = _isbx_count;
    state.borders = definedBorders(_domain.get());
    return state;
}
DynamicParameterFile::Generators Simulator::generators() const {
    // Saving and loading both take the list from here, so the generators keep the same order in
    // both. The network's own Gaussian generator is included because it draws during the run.
    return {_ep_generator.get(), _agg_generator.get(), _scale_generator.get(), &_network->gauss()};
}
void Simulator::takeCarried(const DynamicState& state) {
    _channel_parameters_due = state.channelKeywordsDue;
    // The input volumes in force were computed from the keywords of the saved parameters.
    if (state.inputSinuosity) {
        // The source is recomputed from the keywords now loaded and stored beside the saved
        // sinuosity. setMassBalanceInput then finds nothing changed, provided the channel's
        // sinuosity still equals the one the run ended with, and keeps the volumes in force.
        _input_source = massBalanceSource();
        _input_sinuosity = *state.inputSinuosity;
    }
    // A state without this value leaves the present one in place, unlike the plain flags below,
    // which are overwritten in each case.
    if (state.endedSinuosity) _ended_sinuosity = state.endedSinuosity;
    _upper_limit_eroded = state.upperLimitEroded;
    _rebuild_processes = state.processesDue;
    _isbx_sum = state.sandBodyIndexSum;
    _isbx_count = state.sandBodyIndexCount;
    if (state.borders) _domain->setBorderElevations(*state.borders);
}
bool Simulator::load(const std::string& folder, const StateCheck& check) {
    return guarded("load", false, [&] {
        if (!StateFolder::load(*this, folder, {}, check)) return false;
        // A state loaded from a folder starts a new run, with tables of its own (a batch's). One that
        // cannot be made fails the next sequence.
        _tracer->openStatsFiles();
        return true;
    });
}
bool Simulator::save(const std::string& folder) {
    return guarded("save", false, [&] {
        // Tells the folder code which optional parts exist, in the order channel, erosive surface,
        // tectonic map, flattening and upper limit. The network is tested before its channel is
        // asked for, so that the list can be made before init.
        const StateFolder::Contents contents = {_network && _network->channel() != nullptr, _erosive_on,
                                                _tecto_on, _flattening_on, hasUpperLimit()};
        return StateFolder::save(*this, folder, contents);
    });
}

}  // namespace ravol
