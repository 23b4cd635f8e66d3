/*
 * Writes the results of a simulation to files as the batch settings ask: blocks, topography,
 * slices, histogram, extracted wells and conditioning statistics. writeAll runs the outputs whose
 * settings are present and combines their results, while block can also be called with the
 * iteration in the file name. Data is taken from the simulator and its domain, and file names go
 * through BatchInput::localPath. Failures go through BatchReport::fail with the tracer. The domain
 * may be null, so it has to be tested before domain() is used.
 */
#include "kernel/batch/BatchExports.h"

#include <algorithm>
#include <climits>

#include "interface/iDomain.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/batch/BatchSettings.h"
#include "kernel/channel/MeanderCalculator.h"
#include "kernel/deposition/BlockExporter.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/CellOrder.h"
#include "kernel/foundation/grids/GridFormat.h"
#include "kernel/foundation/grids/GridReal.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/inference/NexusParameters.h"
#include "kernel/inference/WellNexusInference.h"
#include "kernel/wells/Core.h"

namespace ravol {

namespace {

// A slice is one sample per column: its step is never taken.
constexpr double SLICE_STEP = 1.0;
constexpr int32_t HISTOGRAM_LEVELS = 1000;
constexpr size_t ITERATION_DIGITS = 6;

}  // namespace

std::string BatchExports::periodicName(const std::string& base, uint32_t iteration) {
    const std::string digits = NumberText::integer(iteration);
    // Zeros bring the number to six digits, so that names sort in the order of the iterations: 42
    // gives "_000042". A longer number is kept whole, and the test keeps the unsigned subtraction
    // from wrapping.
    const size_t zeros = digits.size() < ITERATION_DIGITS ? ITERATION_DIGITS - digits.size() : 0;
    return base + "_" + std::string(zeros, '0') + digits + ".kvx";
}

BatchExports::BatchExports(BatchSettings& settings, iSimulator& simulator)
    : _settings(settings), _simulator(simulator) {}

Tracer& BatchExports::tracer() const {
    return *_simulator.getTracer();
}

// Dereferences without a test: callers first make sure that getDomain() is not null.
iDomain& BatchExports::domain() const {
    return *_simulator.getDomain();
}

bool BatchExports::block(bool withIteration) {
    // These cases return false without a message; finalBlock adds one for the block it asks for.
    if (!_settings._block || !_simulator.isReady(true) || _simulator.getDomain() == nullptr) return false;
    const BatchSettings::Block& block = *_settings._block;
    const std::string name = withIteration ? periodicName(block.file, _simulator.getIteration()) : block.file;
    // Only -1 exactly means automatic: every block, measured when written, holds every deposit, and
    // one layer at least when there is none yet.
    const double zbot = block.zbot == -1.0 ? domain().getBottomMinGeo() : block.zbot;
    // With a bottom and a top both at 100 m and a dz of 0.5, the automatic top is 100.5, which
    // leaves one layer to write.
    const double ztop = block.ztop == -1.0 ? std::max(domain().getTopMaxGeo(), zbot + block.dz) : block.ztop;
    // The size is checked before anything is saved, so a dz too small for the height is refused
    // with its reason.
    const std::string tooLarge =
        BlockExporter::sizeRefusal(domain().getNx(), domain().getNy(), zbot, ztop, block.dz, "a KVX_DZ");
    if (!tooLarge.empty()) return BatchReport::fail(tracer(), tooLarge);
    tracer().info("Saving " + name + " between {" + NumberText::metres(zbot) + "m, " +
                  NumberText::metres(ztop) + "m} by " + NumberText::general(block.dz) + "m...");
    return domain().saveSimu(BatchInput(tracer()).localPath(name), block.dz, block.facies, block.grain,
                             block.age, zbot, ztop, block.order);
}

bool BatchExports::writeAll() {
    // An output that fails leaves the others to be written; the batch fails once they are.
    bool written = true;
    // The output has already run when its result arrives here, so the && cannot skip it; one false
    // keeps the total false.
    const auto take = [&written](bool done) { written = done && written; };
    // A block with a period of 1 or more is not written here.
    if (_settings._block && _settings._block->period < 1) take(finalBlock());
    if (_settings._topo_file) take(topography(*_settings._topo_file));
    if (_settings._slices) take(slices(*_settings._slices));
    if (_settings._histogram) take(histogram(*_settings._histogram));
    if (_settings._extracted_wells) take(extractedWells(*_settings._extracted_wells));
    if (_settings._conditioning_stats_file) take(conditioningStats(*_settings._conditioning_stats_file));
    return written;
}

// The settings must hold a block, as the message reads its file name; writeAll tests this first.
bool BatchExports::finalBlock() {
    return block(false) ||
           BatchReport::fail(tracer(), "Cannot save the simulation in " + _settings._block->file);
}

bool BatchExports::topography(const std::string& file) {
    return _simulator.saveTopo(BatchInput(tracer()).localPath(file), GRID_FORMAT_KVX, CellOrder::KERNEL, true,
                               UNDEFINED_INT) ||
           BatchReport::fail(tracer(), "Cannot save the topography in " + file);
}

// The bounds of the deposits are measured once for the whole list. The first slice that fails ends
// the loop, and those already written stay on disk.
bool BatchExports::slices(const BatchSettings::Slices& slices) {
    if (_simulator.getDomain() == nullptr) return BatchReport::fail(tracer(), "Cannot retrieve the slice");
    const double bottom = domain().getBottomMinGeo();
    const double top = domain().getTopMaxGeo();
    // Elevations and files are paired by position, and the extra entries of the longer list are
    // ignored.
    for (size_t k = 0; k < slices.elevations.size() && k < slices.files.size(); ++k) {
        if (!slice(slices.elevations[k], slices.files[k], bottom, top)) return false;
    }
    return true;
}

bool BatchExports::slice(double z, const std::string& file, double bottom, double top) {
    // A slice is always taken at the elevation its name says; outside the deposits its cells are empty.
    if (!(z >= bottom && z <= top)) {
        tracer().warning("Slice at " + NumberText::general(z) + "m is outside the deposits {" +
                         NumberText::metres(bottom) + "m, " + NumberText::metres(top) + "m}: every cell of " +
                         file + " is undefined");
    }
    const int32_t nx = domain().getNx();
    const int32_t ny = domain().getNy();
    std::vector<uint8_t> facies;
    // getRegular takes the base and the number of layers by pointer: one layer starting at z, over
    // columns 0 to nx - 1 and 0 to ny - 1. The null arguments are outputs a slice does not use.
    double zmin = z;
    int32_t nz = 1;
    if (!domain().getRegular(0, nx - 1, 0, ny - 1, SLICE_STEP, facies, nullptr, nullptr, &zmin, &nz)) {
        return BatchReport::fail(tracer(), "Cannot retrieve the slice");
    }
    GridReal grid;
    grid.set_geometry(domain().getGridParams());
    const auto count = static_cast<int64_t>(facies.size());
    // The product is made in 64 bits, as 50000 by 50000 columns exceed a 32-bit integer. The count
    // must also match the grid, which is filled from the raw pointer below.
    if (count != int64_t{nx} * ny || count != grid.node_count()) {
        return BatchReport::fail(tracer(), "Wrong slice size");
    }
    tracer().info("Saving " + file + " at " + NumberText::general(z) + "m...");
    grid.set_values_z_fastest(count, facies.data());
    // Cells without deposit are marked as undefined in the file, rather than read as a facies.
    grid.set_undefined_value(iDomain::NO_DEPOSIT);
    grid.set_variable_name("Slice_at_" + NumberText::fixed(z, 6) + "m");
    if (!grid.write_file(BatchInput(tracer()).localPath(file), &tracer(), GRID_FORMAT_KVX,
                         CellOrder::KERNEL)) {
        return BatchReport::fail(tracer(),
                                 "Cannot save the slice in " + file + ":\n" + grid.get_last_error());
    }
    return true;
}

bool BatchExports::histogram(const BatchSettings::Histogram& histogram) {
    const std::string& file = histogram.file;
    tracer().info("Saving " + file + "...");
    // A size or count that is zero or negative is passed on as undefined.
    const double classSize = histogram.classSize > 0.0 ? histogram.classSize : UNDEFINED_REAL;
    // The count is held as a real, so a huge one such as 1e12 is brought down to the largest
    // 32-bit integer instead of overflowing.
    const int32_t classCount =
        histogram.classCount > 0.0 ? NumericCast::saturateToInt32(histogram.classCount) : UNDEFINED_INT;
    return _simulator.computeHistogram(BatchInput(tracer()).localPath(file), classSize, classCount) ||
           BatchReport::fail(tracer(), "Cannot save histogram in " + file);
}

bool BatchExports::extractedWells(const BatchSettings::ExtractedWells& wells) {
    std::vector<Core> cores;
    // The three lists are read in parallel, up to the shortest.
    const size_t count = std::min({wells.indices.size(), wells.ranges.size(), wells.files.size()});
    for (size_t k = 0; k < count; ++k) {
        const auto [i, j] = wells.indices[k];
        const auto [zmin, zmax] = wells.ranges[k];
        const std::string& file = wells.files[k];
        const std::string indices = NumberText::integer(i) + ";" + NumberText::integer(j);
        tracer().info("Extracting well at indices [" + indices + "]...");
        Core core = _simulator.extractCoreAtIndices(i, j, zmin, zmax);
        // A core without samples ends the whole output; the wells written before it stay, but no
        // inference is made from them.
        if (core.samples().empty()) return BatchReport::fail(tracer(), "Cannot retrieve the well " + file);
        const std::string comment = "Well automatically extracted by Ravol at " + NumberText::integer(i) +
                                    "," + NumberText::integer(j);
        if (!core.writeWellFile(BatchInput(tracer()).localPath(file), comment)) {
            return BatchReport::fail(tracer(), "Cannot save the well " + file + "\n" + core.getMessage());
        }
        cores.push_back(core);
    }
    const std::string histogramPath = _settings._histogram ? _settings._histogram->outWellsFile : "";
    // The result tells whether the histogram of the wells was written, not whether the inference
    // succeeded.
    return inferFromWells(tracer(), true, cores, histogramPath, "extracted wells");
}

bool BatchExports::conditioningStats(const std::string& file) {
    tracer().info("Saving conditioning wells statistics in " + file + "...");
    // A null domain gives the same empty list as a domain without records, so the test below also
    // protects the later call to domain().
    std::vector<WellStat> records =
        _simulator.getDomain() != nullptr ? domain().getConditioningStats() : std::vector<WellStat>();
    // Without any record there is no total to write.
    if (records.empty())
        return BatchReport::fail(tracer(), "Cannot save conditioning wells statistics in " + file);
    // The last record is the total. It is copied before being removed, so that the writer gets it
    // apart from the wells.
    const WellStat total = records.back();
    records.pop_back();
    return domain().writeConditioningStats(BatchInput(tracer()).localPath(file), total, records) ||
           BatchReport::fail(tracer(), "Cannot save conditioning wells statistics in " + file);
}

bool BatchExports::inferFromWells(Tracer& tracer, bool found, const std::vector<Core>& cores,
                                  const std::string& histogramPath, const std::string& source) {
    NexusParameters record;
    bool success = false;
    std::string message;
    // Built even when no well was found, because the result of the function is read from it in
    // both cases.
    WellNexusInference inference(tracer, BatchInput(tracer).localPath(histogramPath), HISTOGRAM_LEVELS);
    if (found) {
        // The inference works on copies, so the caller's cores stay as they were.
        std::vector<Core> copies = cores;
        success = inference.infer(copies, record);
        message = inference.message();
        MeanderCalculator::shareMessage(message);
    }
    // The user can act on it (more or thicker wells): the outputs are good, so it is a warning.
    if (!found || !success) tracer.warning("Cannot calculate Nexus from " + source + ": " + message);
    tracer.info("Nexus automatic inference from " + source + " gives " + record.toString(true));
    return inference.histogramWritten();
}

}  // namespace ravol
