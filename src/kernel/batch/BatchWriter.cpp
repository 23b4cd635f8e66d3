#include "kernel/batch/BatchWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>

#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchSources.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/ParameterTable.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

// Written elsewhere in the file: the system type from USE_TURBIDITE, the seed and the upper-limit type.
const char* const SKIPPED_KEYWORDS[] = {kw::SIM_TYPE, kw::SIM_SEED, kw::ZUL_TYPE};
constexpr double FLAT_TOLERANCE = 1e-6;

std::string flag(bool on) {
    return on ? "1" : "0";
}

bool isSkipped(const std::string& keyword) {
    for (const char* skipped : SKIPPED_KEYWORDS) {
        if (keyword == skipped) return true;
    }
    return false;
}

/// An unset value (1e30) that the batch reader would refuse, such as the coefficient of a mass
/// balance switched off: no run uses it, and left out the batch keeps its default.
bool isUnsetAndRefused(const iParameters& parameters, const std::string& keyword) {
    const double value = parameters.getValue(keyword);
    return value == UNDEFINED_REAL && !ParameterTable::checkHardLimits(keyword, value).empty();
}

constexpr double BLOCK_STEP = 0.1;

/// The 3-D block of the deposits as the window exports it by default: every column, from the
/// lowest bottom to the highest top (at least one step above it), by 0.1 m, with facies, grain
/// sizes and ages.
void writeBlockOutput(std::ostream& out, const iSimulator& simulator) {
    out << "KVX_DZ=" << NumberText::roundTrip(BLOCK_STEP) << "\nKVX_FACIES=1\nKVX_GRAIN=1\nKVX_AGE=1\n";
    const iDomain* domain = simulator.getDomain();
    if (domain == nullptr) return;
    const double bottom = domain->getBottomMinGeo();
    const double top = std::max(domain->getTopMaxGeo(), bottom + BLOCK_STEP);
    out << "KVX_ZBOT=" << NumberText::roundTrip(bottom) << "\nKVX_ZTOP=" << NumberText::roundTrip(top)
        << "\n";
}

}  // namespace

bool BatchWriter::isGiven(const std::string& file) {
    return !file.empty() && file != "None";
}

bool BatchWriter::copyInto(const std::string& file, const std::string& folder, const std::string& sub,
                           std::string& written) {
    if (!copyFile(file, folder + sub + "/")) return false;
    written = "./" + sub + "/" + getFileName(file, true);
    return true;
}

bool BatchWriter::exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources) {
    if (simulator == nullptr) return false;
    Tracer& tracer = *simulator->getTracer();
    if (simulator->getIteration() == 0) {
        tracer.error("There is no sequence to be exported.");
        return false;
    }
    const std::string target = BatchInput(tracer).localPath(path);
    FileReplacement replacement(target);
    if (!replacement.refusal().empty()) tracer.error(replacement.refusal());
    std::ofstream out(replacement.tempPath(), std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        tracer.error("Cannot access to " + path);
        return false;
    }
    out.imbue(std::locale::classic());
    if (simulator->getParameters()->isLobe()) {
        tracer.error("Batch file for lobes not yet available.");
        return false;
    }
    const std::string folder = getDirectory(target);
    if (!writeGlobal(out, *simulator, folder, sources)) return false;
    if (!writeSequence(out, *simulator, folder, sources._zul_file, sources._erosive_file, sources._tecto_file,
                       sources._emap_file, sources._emap_convert)) {
        tracer.error("Cannot dump sequence in " + path);
        return false;
    }
    out.close();
    if (out.fail() || !replacement.commit()) {
        tracer.error("Cannot access to " + path);
        return false;
    }
    return true;
}

bool BatchWriter::writeGlobal(std::ostream& out, iSimulator& simulator, const std::string& folder,
                              const BatchSources& sources) {
    Tracer& tracer = *simulator.getTracer();
    const BatchInput input(tracer);
    out << "[GLOBAL]\n";
    const iParameters& parameters = *simulator.getParameters();
    if (parameters.isFluvial()) out << "USE_TURBIDITE=0\n";
    if (parameters.isTurbidite()) out << "USE_TURBIDITE=1\n";
    for (const auto& [name, file] : sources._wells) {
        std::string written;
        if (!copyInto(input.localPath(file), folder, "wells", written)) {
            tracer.error("Cannot copy well file.");
            return false;
        }
        out << "WELL_FILE=" << written << "\n"
            << "WELL_NAME=" << name << "\n";
    }
    for (const std::string& line : sources._user_classes.toKeywordLines()) out << line << "\n";
    if (isGiven(sources._flattening_file)) {
        std::string written;
        if (!copyInto(input.localPath(sources._flattening_file), folder, "flattening", written)) {
            tracer.error("Cannot copy flattening file.");
            return false;
        }
        out << "FLATTENING_FILE=" << written << "\n";
    }
    out << "# Outputs: the 3-D block of the deposits, by the KVX_ lines below, into the file KVX_FILE names\n"
           "# (by default this file's name with .kvx). Add TOPO_FILE, SLICE_Z, HISTO_DZ, STATS_IT or "
           "EXP_WELL\n"
           "# lines here for the topography, slices, histograms, statistics or wells.\n";
    writeBlockOutput(out, simulator);
    return true;
}

bool BatchWriter::writeSequence(std::ostream& out, iSimulator& simulator, const std::string& folder,
                                const std::string& zulFile, const std::string& erosiveFile,
                                const std::string& tectoFile, const std::string& emapFile, bool converted) {
    if (!out.good()) return false;
    const BatchInput input(*simulator.getTracer());
    const iParameters& parameters = *simulator.getParameters();
    out << "\n[NEW_SEQ]\n";
    const UpperLimitType type = upperLimitType(parameters);
    if (type != UpperLimitType::NONE) {
        out << "LAUNCH_IT=-1\n";
        if (!writeUpperLimit(out, simulator, folder, zulFile)) return false;
        out << "ZUL_TYPE=" << NumberText::integer(static_cast<int32_t>(type))
            << " # Please adapt to your needs\n";
    } else if (parameters.getBool(kw::COND_WELL_STOP_HONORED)) {
        out << "LAUNCH_IT=-1 # Wait for well honored\n";
    } else {
        out << "LAUNCH_IT=" << NumberText::integer(simulator.getIteration()) << "\n";
    }
    std::string written;
    if (isGiven(emapFile)) {
        if (!copyInto(input.localPath(emapFile), folder, "emap", written)) return false;
        out << "EMAP_FILE=" << written << "\n"
            << "EMAP_CONVERT=" << flag(converted) << "\n";
    }
    if (isGiven(erosiveFile)) {
        if (!copyInto(input.localPath(erosiveFile), folder, "erosive", written)) return false;
        out << "EROSIVE_FILE=" << written << "\n"
            << "# You may want to add NEW_TOPO keyword\n";
    }
    if (isGiven(tectoFile)) {
        if (!copyInto(input.localPath(tectoFile), folder, "tecto", written)) return false;
        out << "TECTO_FILE=" << written << "\n";
    }
    out << "SIM_SEED=" << NumberText::integer(simulator.getInitialSeed()) << "\n";
    writeParameters(out, simulator);
    return out.good();
}

bool BatchWriter::writeUpperLimit(std::ostream& out, iSimulator& simulator, const std::string& folder,
                                  const std::string& zulFile) {
    if (isGiven(zulFile)) {
        std::string written;
        if (!copyInto(BatchInput(*simulator.getTracer()).localPath(zulFile), folder, "zul", written)) {
            return false;
        }
        out << "ZUL_FILE=" << written << "\n";
        return true;
    }
    // Without its file, only a flat upper limit can be written, as its elevation.
    Topo limit;
    if (!simulator.getUpperLimit(limit)) return false;
    if (!(std::fabs(limit.get_max() - limit.get_min()) <= FLAT_TOLERANCE)) return false;
    out << "ZUL_TOPO=" << NumberText::roundTrip(limit.get_max()) << "\n";
    return true;
}

void BatchWriter::writeParameters(std::ostream& out, iSimulator& simulator) {
    const iParameters& parameters = *simulator.getParameters();
    for (const auto& [keyword, line] : parameters.exportLines()) {
        if (!isSkipped(keyword) && !isUnsetAndRefused(parameters, keyword)) out << line << "\n";
    }
    out << "SINUOSITY_INTERVAL=" << NumberText::integer(parameters.getSinuosityInterval()) << "\n";
    out << "CURVATURE_PTS_NB=" << NumberText::integer(parameters.getCurvaturePointsNb()) << "\n";
    out << "SCOUR_FACTOR=" << NumberText::roundTrip(parameters.getScourFactor()) << "\n";
    out << "FRICTION_COEFF=" << NumberText::roundTrip(parameters.getFrictionCoeff()) << "\n";
    if (parameters.isBankErodActive()) {
        out << "BANK_EROD_COEFF=" << NumberText::roundTrip(parameters.getBankErodCoeff()) << "\n";
    }
    if (parameters.isCondMigWellsActive()) {
        out << "COND_MIG_WELLS_FACTOR=" << NumberText::integer(parameters.getCondMigWellsFactor()) << "\n";
    }
    out << "COND_AV_WELLS=" << flag(parameters.getCondAvWells()) << "\n";
    out << "COND_WELLS_FORCE_AV=" << flag(parameters.getCondWellsForceAv()) << "\n";
    out << "COND_WELLS_AV_MP=" << flag(parameters.getCondWellsAvMp()) << "\n";
    out << "COND_WELLS_BLOCK_AV=" << flag(parameters.getCondWellsBlockAv()) << "\n";
    out << "COND_WELLS_BLOCK_AV_RATIO=" << NumberText::roundTrip(parameters.getCondWellsBlockAvRatio())
        << "\n";
}

}  // namespace ravol
