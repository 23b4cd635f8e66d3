/*
 * Exports a simulation that has run as a batch file, together with copies of the input files it
 * names. exportBatch writes to a temporary file, first the [GLOBAL] block and then one [NEW_SEQ]
 * block per sequence, and commits it only once all of that has succeeded. The sequences are the
 * recorded sections or, when there are none, a single section built from the simulator's current
 * parameters; both routes end in writeSection. Input files go into subfolders beside the batch
 * file and are named by relative path. A writing step that fails returns false, which ends the
 * export.
 */
#include "kernel/batch/BatchWriter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <locale>

#include "interface/iDomain.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchInput.h"
#include "kernel/batch/BatchSection.h"
#include "kernel/batch/BatchSources.h"
#include "kernel/batch/FileHelpers.h"
#include "kernel/foundation/base/FileReplacement.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/grids/Topo.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/parameters/Keywords.h"
#include "kernel/foundation/parameters/UpperLimitType.h"

namespace ravol {

namespace {

// Largest gap between the highest and lowest points of an upper limit that still counts as flat,
// so that rounding noise does not stop it from being written as one elevation.
constexpr double FLAT_TOLERANCE = 1e-6;

constexpr double BLOCK_STEP = 0.1;

/// The 3-D block of the deposits as the window exports it by default: every column, from the
/// lowest bottom to the highest top (at least one step above it), by 0.1 m, with facies, grain
/// sizes and ages.
void writeBlockOutput(std::ostream& out, const iSimulator& simulator) {
    out << "KVX_DZ=" << NumberText::roundTrip(BLOCK_STEP) << "\nKVX_FACIES=1\nKVX_GRAIN=1\nKVX_AGE=1\n";
    const iDomain* domain = simulator.getDomain();
    // Without a domain there are no bounds to give, so the block is left without its KVX_ZBOT and
    // KVX_ZTOP lines.
    if (domain == nullptr) return;
    const double bottom = domain->getBottomMinGeo();
    // If bottom and highest top are both 5, the top becomes 5.1, so the block keeps a height of at
    // least one cell.
    const double top = std::max(domain->getTopMaxGeo(), bottom + BLOCK_STEP);
    out << "KVX_ZBOT=" << NumberText::roundTrip(bottom) << "\nKVX_ZTOP=" << NumberText::roundTrip(top)
        << "\n";
}

}  // namespace

// Both an empty name and the literal word None mean that no file was chosen.
bool BatchWriter::isGiven(const std::string& file) {
    return !file.empty() && file != "None";
}

// Copies the file under `folder`, which is empty or ends with a separator, and sets `written` to
// the path for the batch line. With folder /data/run/ and sub wells, /in/a.txt is copied to
// /data/run/wells/a.txt and written as ./wells/a.txt. `written` is left unchanged when the copy
// fails.
bool BatchWriter::copyInto(const std::string& file, const std::string& folder, const std::string& sub,
                           std::string& written) {
    if (!copyFile(file, folder + sub + "/")) return false;
    written = "./" + sub + "/" + getFileName(file, true);
    return true;
}

bool BatchWriter::exportBatch(const std::string& path, iSimulator* simulator, const BatchSources& sources) {
    if (simulator == nullptr) return false;
    Tracer& tracer = *simulator->getTracer();
    // At iteration zero nothing has been simulated, so there is no sequence to describe.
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
    // The classic locale keeps a global locale from putting its own decimal or grouping marks into
    // numbers sent to this stream.
    out.imbue(std::locale::classic());
    if (simulator->getParameters()->isLobe()) {
        tracer.error("Batch file for lobes not yet available.");
        return false;
    }
    // The copies go beside the resolved target, not beside `path` as the caller gave it, so that
    // the relative names in the batch file lead to them.
    const std::string folder = getDirectory(target);
    if (!writeGlobal(out, *simulator, folder, sources)) return false;
    if (!writeSections(out, *simulator, folder, sources)) {
        tracer.error("Cannot dump sequence in " + path);
        return false;
    }
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream must
    // be tested after this and before the commit puts the file in place.
    out.close();
    if (out.fail() || !replacement.commit()) {
        tracer.error("Cannot access to " + path);
        return false;
    }
    return true;
}

bool BatchWriter::writeSections(std::ostream& out, iSimulator& simulator, const std::string& folder,
                                const BatchSources& sources) {
    // With no recorded sections, the file names held directly in `sources` and the simulator's
    // present state make up the one sequence. Otherwise those names are not used here, as each
    // recorded section carries its own.
    if (sources._sequences.empty()) {
        return writeSequence(out, simulator, folder, sources._zul_file, sources._erosive_file,
                             sources._tecto_file, sources._emap_file, sources._emap_convert);
    }
    for (const BatchSection& section : sources._sequences) {
        if (!writeSection(out, *simulator.getTracer(), folder, section)) return false;
    }
    return true;
}

bool BatchWriter::writeGlobal(std::ostream& out, iSimulator& simulator, const std::string& folder,
                              const BatchSources& sources) {
    Tracer& tracer = *simulator.getTracer();
    const BatchInput input(tracer);
    out << "[GLOBAL]\n";
    const iParameters& parameters = *simulator.getParameters();
    // A simulation that is neither fluvial nor turbidite gets no USE_TURBIDITE line.
    if (parameters.isFluvial()) out << "USE_TURBIDITE=0\n";
    if (parameters.isTurbidite()) out << "USE_TURBIDITE=1\n";
    for (const auto& [name, file] : sources._wells) {
        std::string written;
        // The copy comes before its lines, so a WELL_FILE line is written only for a file that did
        // arrive.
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

// Builds a section from the simulator's current parameters and the given files, then hands it to
// writeSection, so that it takes the same form as a recorded one.
bool BatchWriter::writeSequence(std::ostream& out, iSimulator& simulator, const std::string& folder,
                                const std::string& zulFile, const std::string& erosiveFile,
                                const std::string& tectoFile, const std::string& emapFile, bool converted) {
    const iParameters& parameters = *simulator.getParameters();
    BatchSection section;
    section.limitType = upperLimitType(parameters);
    // A sequence that an upper limit or the wells stop runs until they do.
    const bool stopped =
        section.limitType != UpperLimitType::NONE || parameters.getBool(kw::COND_WELL_STOP_HONORED);
    // A launch count of -1 stands for running until the stop condition is met. A run of 250
    // iterations with no upper limit and no well stop gives 250.
    section.launchIt = stopped ? -1 : int64_t{simulator.getIteration()};
    if (isGiven(zulFile)) section.zulFile = zulFile;
    if (isGiven(emapFile)) section.emapFile = emapFile;
    section.emapConvert = converted;
    if (isGiven(erosiveFile)) section.erosiveFile = erosiveFile;
    if (isGiven(tectoFile)) section.tectoFile = tectoFile;
    section.takeParameters(parameters, simulator.getInitialSeed());
    // An elevation is needed only when a limit is active and no file describes it. A limit that is
    // not flat ends the export before any line of this section is written.
    if (section.limitType != UpperLimitType::NONE && section.zulFile.empty() &&
        !flatLimit(simulator, section.zulTopo))
        return false;
    return writeSection(out, *simulator.getTracer(), folder, section);
}

bool BatchWriter::flatLimit(iSimulator& simulator, double& elevation) {
    // Without its file, only a flat upper limit can be written, as its elevation.
    Topo limit;
    if (!simulator.getUpperLimit(limit)) return false;
    // The negated comparison also rejects a NaN difference, which a plain greater-than test would
    // let through. A limit from 12 to 12.0000005 passes and is written as its maximum; one from 12
    // to 12.1 does not.
    if (!(std::fabs(limit.get_max() - limit.get_min()) <= FLAT_TOLERANCE)) return false;
    elevation = limit.get_max();
    return true;
}

// Writes one [NEW_SEQ] block, copying each file just before the line that names it. A false return
// can leave the block half written, which is why the caller must then give up the whole export.
bool BatchWriter::writeSection(std::ostream& out, Tracer& tracer, const std::string& folder,
                               const BatchSection& section) {
    if (!out.good()) return false;
    const BatchInput input(tracer);
    out << "\n[NEW_SEQ]\n";
    // An upper limit takes precedence over the other two cases, and its file or elevation is
    // written only here: a section whose type is NONE drops any zulFile it holds.
    if (section.limitType != UpperLimitType::NONE) {
        out << "LAUNCH_IT=" << NumberText::integer(section.launchIt) << "\n";
        if (!writeUpperLimit(out, input, folder, section)) return false;
        out << "ZUL_TYPE=" << NumberText::integer(static_cast<int32_t>(section.limitType))
            << " # Please adapt to your needs\n";
    } else if (section.launchIt < 0) {
        // Without an upper limit, a negative count can only mean waiting for the wells, and it is
        // written as -1 whatever its value.
        out << "LAUNCH_IT=-1 # Wait for well honored\n";
    } else {
        out << "LAUNCH_IT=" << NumberText::integer(section.launchIt) << "\n";
    }
    std::string written;
    if (!section.emapFile.empty()) {
        if (!copyInto(input.localPath(section.emapFile), folder, "emap", written)) return false;
        out << "EMAP_FILE=" << written << "\n"
            << "EMAP_CONVERT=" << (section.emapConvert ? "1" : "0") << "\n";
    }
    if (!section.erosiveFile.empty()) {
        if (!copyInto(input.localPath(section.erosiveFile), folder, "erosive", written)) return false;
        out << "EROSIVE_FILE=" << written << "\n"
            << "# You may want to add NEW_TOPO keyword\n";
    }
    if (!section.tectoFile.empty()) {
        if (!copyInto(input.localPath(section.tectoFile), folder, "tecto", written)) return false;
        out << "TECTO_FILE=" << written << "\n";
    }
    for (const std::string& line : section.parameterLines) out << line << "\n";
    // Stream errors are sticky, so this one test covers every line written above.
    return out.good();
}

// A file wins over an elevation when the section has both. With neither, no line is written and
// the section fails, since a ZUL_TYPE would have no limit to apply to.
bool BatchWriter::writeUpperLimit(std::ostream& out, const BatchInput& input, const std::string& folder,
                                  const BatchSection& section) {
    if (!section.zulFile.empty()) {
        std::string written;
        if (!copyInto(input.localPath(section.zulFile), folder, "zul", written)) return false;
        out << "ZUL_FILE=" << written << "\n";
        return true;
    }
    if (section.zulTopo == UNDEFINED_REAL) return false;
    out << "ZUL_TOPO=" << NumberText::roundTrip(section.zulTopo) << "\n";
    return true;
}

}  // namespace ravol
