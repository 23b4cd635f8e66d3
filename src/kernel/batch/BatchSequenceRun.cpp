/*
 * Carries one parsed sequence through the simulator: begin() applies its settings and starts it,
 * advance() runs it chunk by chunk, and end() closes it, reports and saves. run() chains the
 * three, but the same steps can be taken in slices: begin(), advance() while _iterating holds,
 * then end() or cut(). _begun tells whether a sequence was started, _ran keeps the latest status,
 * and _failed marks a run that end() must not close in the simulator. _chunk_start, _next_block
 * and _end are positions on the simulator's iteration counter.
 */
#include "kernel/batch/BatchSequenceRun.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "interface/RunHolding.h"
#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/batch/SequenceSurfaces.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/inference/ParameterConsistency.h"
#include "kernel/wells/Core.h"

namespace ravol {

namespace {

// What begin() returns when one of its own steps fails, as opposed to a code handed on from the
// runner or the simulator.
constexpr int APPLY_FAILED = 2;
constexpr int32_t INFO_LEVEL = 4;
// The 32-bit maximum held on 64 bits, so that it can be compared with an _end that lies beyond it.
constexpr int64_t NO_LIMIT = std::numeric_limits<int32_t>::max();

/// A chunk of iterations as the simulator takes it: never negative, never above 2147483647.
uint32_t clampChunk(int64_t chunk) {
    return static_cast<uint32_t>(std::clamp<int64_t>(chunk, 0, NO_LIMIT));
}

/// The smallest multiple of `period` that is at least `iteration` and at least `period`.
int64_t nextMultiple(int64_t iteration, int64_t period) {
    // With a period of 100, iteration 250 gives 349 / 100 * 100 = 300, and 300 gives 300 again.
    // Iteration 0 would give 0, which std::max lifts to 100, so no block falls on iteration 0.
    return std::max(period, (iteration + period - 1) / period * period);
}

}  // namespace

BatchSequenceRun::BatchSequenceRun(BatchSequence& sequence, BatchRunner& runner)
    : _sequence(sequence), _runner(runner), _simulator(sequence._simulator) {}

Tracer& BatchSequenceRun::tracer() const {
    return *_simulator.getTracer();
}

iParameters& BatchSequenceRun::parameters() const {
    return *_simulator.getParameters();
}

// Guards the parameter listing, the forecasts and the closing report, so their figures are not
// computed when that level is off.
bool BatchSequenceRun::isVerbose() const {
    return tracer().isLevelEnabled(INFO_LEVEL);
}

int BatchSequenceRun::run() {
    const int begun = begin();
    // Tests _begun and not the code, because begin() answers SUCCESS for any start that lets the
    // batch go on and leaves the actual status in _ran.
    if (!_begun) return begun;
    while (_iterating) advance(static_cast<uint32_t>(NO_LIMIT));
    return end();
}

// The order matters. A snapshot is loaded first, so the settings of the section are applied on top
// of it, and the section's own parameters come after the inference, which therefore cannot
// overwrite them. Any return before _begun is set means that no sequence was started and that
// end() is not to be called.
int BatchSequenceRun::begin() {
    announce();
    if (!startsOnWhatTheRunHolds()) return APPLY_FAILED;
    if ((_sequence._nexus_on && !infer(false)) || (_sequence._neqsus_on && !infer(true))) return APPLY_FAILED;
    if (!setUserParameters() || !setSedimentLoads()) return APPLY_FAILED;
    setExpertSettings();
    if (isVerbose()) _simulator.printParameters("", true);
    // A simulator that is not ready gets the global part of the batch now, after the parameters of
    // this sequence have been set. One made ready earlier, by a previous sequence for example,
    // skips this.
    if (!_simulator.isReady(false)) {
        const int applied = _runner.applyGlobal();
        if (applied != RunStatusCode::SUCCESS) return applied;
    }
    // What refuses the sequence does so before it replaces the topography or the channel.
    if (consistencyStops()) {
        // consistencyStops() decides silently; this call logs the reasons and gives the code to
        // return.
        const int checked = checkParameters();
        if (checked != RunStatusCode::SUCCESS) return checked;
    }
    if (!loadSurfaces()) return APPLY_FAILED;
    if (isVerbose()) reportForecasts();
    // Checked again now that the surfaces are in place, and this time for every sequence that gets
    // here, so warnings are reported too.
    const int checked = checkParameters();
    if (checked != RunStatusCode::SUCCESS) return checked;
    const int started = reported("New Sequence Preparation", [this] { return _simulator.newSequence(); });
    if (!BatchReport::letsBatchGoOn(started)) return started;
    // From here on there is a sequence to end, so the started hook and the success code come after
    // it.
    _begun = true;
    if (const auto& hook = _runner.sequenceHooks().started) hook(_sequence);
    _ran = started;
    // A start that lets the batch go on without being a plain SUCCESS runs no iteration; run()
    // then goes straight to end().
    _iterating = started == RunStatusCode::SUCCESS && planIterations();
    return RunStatusCode::SUCCESS;
}

// Asks the runner whether the sequence may start on the present state, or on the one it loads. The
// judge leaves its reason in refusal, which is how a refused state is told from a failed load: a
// load that returns false with no reason is reported as a loading error.
bool BatchSequenceRun::startsOnWhatTheRunHolds() {
    std::string refusal;
    const StateCheck judge = [&](const RunHolding& run) {
        refusal = _runner.refusalAtStart(_sequence, run);
        return refusal.empty();
    };
    // A state to load is judged as taken from its folder, before it replaces anything.
    if (!_sequence._snap_load_on) {
        judge(holding());
    } else if (!_simulator.load(BatchInput(tracer()).localPath(_sequence._snap_load_dir), judge) &&
               refusal.empty()) {
        return BatchReport::fail(tracer(), "Error loading snapshot");
    }
    return refusal.empty() || BatchReport::fail(tracer(), refusal);
}

// A simulator that is not ready holds nothing, so an empty record is returned without asking for
// its parameters, limit or wells. Wells count when the cores could be fetched and there is at
// least one.
RunHolding BatchSequenceRun::holding() const {
    if (!_simulator.isReady(false)) return {};
    std::vector<Core> cores;
    const bool wells = _simulator.getWellCores(cores) && !cores.empty();
    return {_simulator.getParameters(), _simulator.hasUpperLimit(), wells};
}

// After a failed run the status is returned at once, without calling endRun() or the ended hook. A
// failed export or lost statistics do go through the termination, but return before the report,
// the erasing and the snapshot.
int BatchSequenceRun::end() {
    if (_failed) return _ran;
    const int ended = endInSimulator();
    if (!BatchReport::letsBatchGoOn(ended)) return ended;
    // A failed block export or a lost statistics line has ended the sequence properly; it still fails
    // the batch.
    if (_ran == RunStatusCode::FAILURE || tracer().hasLostStatistics()) return RunStatusCode::FAILURE;
    if (isVerbose()) reportEnd();
    return finish(ended);
}

// Stops before the planned end. The simulator closes the sequence and the ended hook is called,
// but nothing is reported, erased or saved, since finish() is not reached.
int BatchSequenceRun::cut() {
    _iterating = false;
    return endInSimulator();
}

// Shared by end() and cut(). The hook is called after the simulator has closed the sequence, and
// not if that closing failed.
int BatchSequenceRun::endInSimulator() {
    const int ended = reported("Sequence Termination", [this] { return _simulator.endRun(); });
    const auto& hook = _runner.sequenceHooks().ended;
    if (BatchReport::letsBatchGoOn(ended) && hook) hook(_sequence);
    return ended;
}

int BatchSequenceRun::reported(const char* action, const std::function<int()>& call) {
    // Read before the call, which may replace the message; simulatorProblem() gets the former one
    // to compare with.
    const std::string former = _simulator.getLastMessage();
    const int code = call();
    if (!BatchReport::letsBatchGoOn(code)) BatchReport::simulatorProblem(_simulator, action, former);
    return code;
}

// With a count of 500 and an elevation of 20, the text for sequence 1 reads: Preparing sequence #1
// for #IT = 500it with ZUL = 20m... An elevation is named in preference to a file when both are
// given.
void BatchSequenceRun::announce() const {
    const std::string head = "Preparing sequence #" + NumberText::integer(_sequence._number);
    const bool limited = _sequence._launch_it != UNDEFINED_INT;
    std::string limit;
    if (_sequence._zul_topo != UNDEFINED_REAL) {
        limit = "ZUL = " + NumberText::general(_sequence._zul_topo) + "m...";
    } else if (!_sequence._zul_file.empty()) {
        limit = "ZUL = " + _sequence._zul_file;
    }
    std::string text = head;
    if (limited) {
        text += " for #IT = " + NumberText::integer(_sequence._launch_it);
        if (!limit.empty()) text += "it with " + limit;
    } else if (!limit.empty()) {
        text += " for " + limit;
    }
    tracer().info(text);
}

// Works out parameters from the Nexus or Neqsus record and fails if the calculator has no
// parameter store. The message is shared whatever the outcome; with FORCE_SIMU a message that
// comes with success is logged as a warning.
bool BatchSequenceRun::infer(bool neqsus) {
    NexusParameters& record = neqsus ? _sequence._neqsus : _sequence._nexus;
    const std::string name = neqsus ? "Neqsus" : "Nexus";
    const std::string keyword = neqsus ? "NEQSUS_GRID" : "NEXUS_GRID";
    // The grid is set once: by the first sequence, or by the state a sequence loads.
    if (record.adapt_grid && (_sequence._number > 0 || _sequence._snap_load_on)) {
        tracer().warning(name + " cannot update grid (simulation is started, please use " + keyword +
                         " = 0)");
        // Changes the sequence's own record, so the inference below gets it with the grid option
        // off and the sequence goes on instead of failing.
        record.adapt_grid = false;
    }
    tracer().info("Calculating " + name + " for " + record.toString(true));
    Parameters* store = _simulator.getMeanderCalculator()->getParameters();
    const bool force = _sequence._force_simu;
    std::string message;
    const bool inferred =
        store != nullptr &&
        (neqsus ? MeanderCalculator::inferNeqsusParameters(store, &tracer(), record, force, message)
                : MeanderCalculator::inferNexusParameters(store, &tracer(), record, force, message));
    MeanderCalculator::shareMessage(message);
    if (!inferred) return BatchReport::fail(tracer(), "Error calculating " + name + ":\n" + message);
    if (force && !message.empty())
        tracer().warning("Consistency errors: batch continues (FORCE_SIMU = 1):\n" + message);
    return true;
}

// Stops at the first keyword the store does not take and lists the available ones. Parameters set
// before it keep their new values; begin() then gives up the sequence.
bool BatchSequenceRun::setUserParameters() {
    if (_sequence._parameters.empty()) return true;
    tracer().info("User defined parameters:");
    for (const auto& [keyword, value] : _sequence._parameters) {
        if (!parameters().setValue(keyword, value)) {
            tracer().error("Unknown parameter :" + keyword);
            tracer().info("Available parameters are :");
            std::string listing = parameters().print("", true);
            // Drops the last line break, so that the listing does not end in an empty continuation
            // line.
            if (!listing.empty() && listing.back() == '\n') listing.pop_back();
            BatchReport::continuation(tracer(), listing);
            return false;
        }
        BatchReport::continuation(tracer(), "  " + keyword + " = " + NumberText::general(value));
    }
    return true;
}

bool BatchSequenceRun::setSedimentLoads() {
    if (_sequence._sed_load_vol.empty()) return true;
    tracer().info("Sediment template parameters:");
    for (size_t i = 0; i < _sequence._sed_load_vol.size(); ++i) {
        const int32_t value = _sequence._sed_load_vol[i];
        // The place of a load in the line is its index in the store: the fifteen loads of one
        // SED_LOAD_VOL line go to indices 0 to 14.
        if (!parameters().setIndexedInt(kw::SED_LOAD_VOL, static_cast<int32_t>(i), value)) return false;
        BatchReport::continuation(tracer(), "  SED_LOAD_VOL[" + NumberText::integer(static_cast<int64_t>(i)) +
                                                "] = " + NumberText::integer(value));
    }
    return true;
}

void BatchSequenceRun::setExpertSettings() {
    iParameters& store = parameters();
    const BatchSequence& s = _sequence;
    // Every sequence sets each of them, from its own line or the default: a line always acts, the
    // value that switches an option off included, and the store's setters report what they refuse.
    store.setSinuosityInterval(s._sinuosity_interval);
    store.setCurvaturePointsNb(s._curvature_pts_nb);
    store.setScourFactor(s._scour_factor);
    store.setFrictionCoeff(s._friction_coeff);
    store.setBankErodCoeff(s._bank_erod_coeff);
    // A factor below 1 is passed as UNDEFINED_INT: 0 and -3 both become undefined, while 1 goes
    // through unchanged.
    store.setCondMigWellsFactor(s._cond_mig_wells_factor < 1 ? UNDEFINED_INT : s._cond_mig_wells_factor);
    store.setCondAvWells(s._cond_av_wells);
    store.setCondWellsForceAv(s._cond_wells_force_av);
    store.setCondWellsAvMp(s._cond_wells_av_mp);
    store.setCondWellsBlockAv(s._cond_wells_block_av);
    store.setCondWellsBlockAvRatio(s._cond_wells_block_av_ratio);
    store.setNoAbandonedChannelFilling(s._no_abandoned_channel_filling);
    store.setOldFillingAlgorithm(s._old_filling_algorithm);
}

bool BatchSequenceRun::loadSurfaces() {
    SequenceSurfaces surfaces(_sequence, _simulator);
    // apply() runs only if read() succeeded, so a failed reading does not get as far as changing
    // the simulator through it.
    return surfaces.read() && surfaces.apply();
}

void BatchSequenceRun::reportForecasts() const {
    tracer().info("Launching sequence #" + NumberText::integer(_sequence._number) + "...");
    BatchReport::continuation(tracer(), "  Forecast Net to Gross (%): " +
                                            NumberText::general(_simulator.forecastNetToGross() * 100.0));
    // Rates are per iteration in the simulator and shown per 10000: 0.002 m per iteration is
    // written as 20.
    BatchReport::continuation(tracer(),
                              "  Forecast Aggradation Rate (m/10000 it): " +
                                  NumberText::general(_simulator.forecastAggradationRate() * 10000.0));
    BatchReport::continuation(tracer(),
                              "  Forecast Migration Rate (m/10000 it): " +
                                  NumberText::general(_simulator.forecastMigrationRate() * 10000.0));
}

// Gives the reason why the channel width and wavelength cannot be accepted even with FORCE_SIMU =
// 1, or an empty text when there is none.
std::string BatchSequenceRun::unoverridable() const {
    return ParameterConsistency::unoverridable(parameters().getDouble(kw::CHNL_WIDTH),
                                               parameters().getDouble(kw::CHNL_WAVELENGTH));
}

// Tells without logging whether the parameters would stop the sequence. A missing store, a range
// error or a consistency error counts as refused; a mere warning does not. FORCE_SIMU lifts the
// refusal unless unoverridable() has a reason.
bool BatchSequenceRun::consistencyStops() const {
    const Parameters* store = _simulator.getMeanderCalculator()->getParameters();
    std::string report;
    const bool refused = store == nullptr || parameters().checkRanges(report) ||
                         ParameterConsistency(*store).check() == RunStatusCode::PARAMETER_ERROR;
    return refused && (!_sequence._force_simu || !unoverridable().empty());
}

// Translates the simulator's verdict for the batch. Warnings, and errors under FORCE_SIMU, become
// SUCCESS after a logged line; any other code is returned as it is and stops the batch.
int BatchSequenceRun::checkParameters() {
    const std::string hard = unoverridable();
    // FORCE_SIMU is not even passed on when there is a reason it cannot override, so the simulator
    // then checks as if it were off.
    const bool forced = _sequence._force_simu && hard.empty();
    const int code = _simulator.checkParameters(forced);
    if (code == RunStatusCode::SUCCESS) return code;
    if (code == RunStatusCode::PARAMETER_WARNING) {
        tracer().warning("Ignoring consistency warnings... Batch continues!");
        return RunStatusCode::SUCCESS;
    }
    if (forced) {
        tracer().warning("Consistency errors!... Batch continues (FORCE_SIMU=1)!");
        return RunStatusCode::SUCCESS;
    }
    tracer().warning("Consistency errors!... Batch stops!");
    tracer().warning(hard.empty() ? "Use FORCE_SIMU = 1 if you want to ignore consistency errors"
                                  : hard + " FORCE_SIMU = 1 does not override it.");
    return code;
}

bool BatchSequenceRun::blockPeriodic() const {
    return _sequence._block_periodic && _sequence._block_it > 0;
}

// Starting at 250 with a count of 500 and a block period of 200, _end is 750 and _next_block is
// 400, so the chunks end at 400, 600 and 750. Returns false when there is nothing to run.
bool BatchSequenceRun::planIterations() {
    // Iteration targets are computed on 64 bits: a start near the end of the counter cannot wrap.
    const int64_t count = _sequence._launch_it;
    _chunk_start = _simulator.getIteration();
    _end = count == UNDEFINED_INT ? NO_LIMIT : _chunk_start + count;
    // A start that is itself a multiple gives a block at once: from 300 with a period of 100 the
    // first chunk asks for 0 iterations, and closeChunk() exports at 300 before going on.
    _next_block = blockPeriodic() ? nextMultiple(_chunk_start, _sequence._block_it) : _end;
    return _chunk_start < _end;
}

// The block period cuts the run into chunks only when a count is given and its end fits the
// counter.
int64_t BatchSequenceRun::chunkEnd() const {
    // Without a count the run goes up to the last iteration; a count that would pass it is asked
    // whole, so that the simulator refuses it before the first iteration.
    if (_sequence._launch_it == UNDEFINED_INT || _end > NO_LIMIT) return _end;
    return std::min(_next_block, _end);
}

// Runs at most the given number of iterations and never past the chunk. At 250 with a chunk end of
// 400, a slice of 100 stops at 350 and leaves the chunk open; the next one is cut to 50 and closes
// it.
void BatchSequenceRun::advance(uint32_t iterations) {
    const int64_t chunkEnds = chunkEnd();
    int64_t chunk = chunkEnds - int64_t{_simulator.getIteration()};
    // An end beyond the limit is not cut to the slice, or the simulator would get a small request
    // and start a run it should refuse.
    if (chunkEnds <= NO_LIMIT) chunk = std::min<int64_t>(chunk, iterations);
    const int code = reported("Sequence Run", [&] { return _simulator.run(clampChunk(chunk)); });
    if (!BatchReport::letsBatchGoOn(code)) {
        _ran = code;
        // Makes end() return this code without closing the sequence in the simulator.
        _failed = true;
        _iterating = false;
        return;
    }
    // A slice that ran whole leaves the rest of its chunk to the next step.
    if (code == RunStatusCode::SUCCESS && _simulator.getIteration() < chunkEnds) return;
    // Also reached before the chunk's end when the code is not SUCCESS but lets the batch go on;
    // closeChunk() then ends the iterations.
    closeChunk(code);
}

// Exports the block if the chunk ended exactly on one, then decides whether to go on. A failed
// export sets FAILURE, which stops the iterations but leaves _failed unset, so end() still closes
// the sequence.
void BatchSequenceRun::closeChunk(int code) {
    const int64_t current = _simulator.getIteration();
    const bool onBlock = blockPeriodic() && current == _next_block;
    _ran = code;
    if (onBlock) {
        if (!_runner.export3D(true)) {
            tracer().error("Cannot save the simulation in KVX file");
            _ran = RunStatusCode::FAILURE;
        }
        _next_block += _sequence._block_it;
    }
    // A chunk that moved nothing would be asked again for ever.
    _iterating = _ran == RunStatusCode::SUCCESS && current < _end && (onBlock || current != _chunk_start);
    // Has to follow the test above, which compares the current iteration with the old start to see
    // whether the chunk moved.
    _chunk_start = current;
}

void BatchSequenceRun::reportEnd() const {
    tracer().info("End of sequence #" + NumberText::integer(_sequence._number));
    const iDomain* domain = _simulator.getDomain();
    // Without a domain the mean stays undefined instead of stopping the report.
    const double meanTop = domain != nullptr ? domain->getMeanTopGeo(true) : UNDEFINED_REAL;
    const int32_t index = _simulator.getMeanSandBodyExtensionIndex();
    BatchReport::continuation(
        tracer(), "  Global Net to Gross (%): " + NumberText::general(_simulator.getNetToGross() * 100.0));
    BatchReport::continuation(tracer(),
                              "  Oldest Age (# it): " + NumberText::integer(_simulator.getIteration()));
    BatchReport::continuation(tracer(), "  Mean Topography (m): " + NumberText::metres(meanTop));
    BatchReport::continuation(tracer(), "  Global Aggradation Rate (m/10000 it): " +
                                            NumberText::general(_simulator.getAggradationRate() * 10000.0));
    BatchReport::continuation(tracer(), "  Mean Sand Bodies Extension Index: " +
                                            (index < 1 ? std::string("NA") : NumberText::integer(index)));
}

// Erasing comes before saving, so the snapshot holds the simulation as it is after the facies are
// erased. A failed erase turns the result into FAILURE but does not prevent the saving.
int BatchSequenceRun::finish(int result) {
    if (_sequence._erase_facies_on && !_simulator.eraseFacies(_sequence._erase_facies, false)) {
        tracer().error("Cannot erase facies");
        result = RunStatusCode::FAILURE;
    }
    if (_sequence._erase_facies_fk_on && !_simulator.eraseFaciesFake(_sequence._erase_facies_fk)) {
        tracer().error("Cannot (fake) erase facies");
        result = RunStatusCode::FAILURE;
    }
    if (!_sequence._snap_save_on) return result;
    const std::string folder = BatchInput(tracer()).localPath(_sequence._snap_save_dir);
    if (std::string reason; !createDirectory(folder, reason)) {
        tracer().error("Cannot create the snapshot directory " + _sequence._snap_save_dir + " (" +
                       _sequence._lines.place("SNAP_SAVE_DIR") + "): " + reason);
        // The failure is kept in the result and the save is still tried, so its own error may
        // follow in the log.
        result = RunStatusCode::FAILURE;
    }
    if (!_simulator.save(folder)) {
        tracer().error("Cannot save the snapshot");
        return RunStatusCode::FAILURE;
    }
    return result;
}

}  // namespace ravol
