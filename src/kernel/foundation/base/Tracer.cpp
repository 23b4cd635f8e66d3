/*
 * Sends levelled messages to a callback or to standard output, and looks after three
 * semicolon-separated statistics tables. Messages and trace lines pass through emit, which puts an
 * optional number in front. The tables' file work is left to StatisticsTable; a failure to open,
 * write or close one is reported here and sets `_lostStatistics`, which openStatsFiles clears.
 * openStatsFiles starts the enabled tables anew, while the single open methods go on with the
 * lines already there.
 */
#include "kernel/foundation/base/Tracer.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "kernel/foundation/base/NumberText.h"

namespace ravol {

namespace {

constexpr uint32_t MAX_STATS_INTERVAL = 1000;
constexpr uint32_t DEFAULT_STATS_INTERVAL = 50;

void defaultMessageCallback(const std::string& text, int32_t) {
    // Flushed each time, so the text is visible even if the program stops right after.
    std::cout << text << std::flush;
}

}  // namespace

const std::string Tracer::STATS_HEADER_ALL_PROPORTIONS =
    "Time;Abstract_Time;Obsv_Min_topo;Obsv_Nb_cutoff;Obsv_Nb_chutecutoff;Obsv_Nb_av;Obsv_Sinuo;Obsv_Tortuo;"
    "Obsv_sb_ext;Obsv_sb_ext_on_wl;Obsv_sb_ext_on_obsv_wl;Obsv_isbx;Obsv_Min_max_depth;Obsv_Max_max_depth;"
    "Obsv_CL_prop;Obsv_SP_prop;Obsv_CSI_prop;Obsv_CCH_prop;Obsv_CSII_prop;Obsv_LV_prop;Obsv_OB_prop;"
    "Obsv_MP_prop;Obsv_HP_prop;Obsv_WL_prop;Obsv_DR_prop;Obsv_PL_prop;"
    "Obsv_PB_prop;Pred_PB_prop;Obsv_Sand_prop;Pred_Sand_prop;Obsv_Aggrad_rate;Pred_Aggrad_rate;"
    "Obsv_Sinuo_Tarvel;Pred_Sinuo;Obsv_Kob;Pred_Kob;Obsv_Kmig;Pred_Kmig;Obsv_Kvp;Pred_Kvp;Obsv_Max_depth;"
    "Pred_Max_depth;Obsv_Wavelength;Pred_Wavelength;Obsv_Velocity;Pred_Velocity;Obsv_Mean_vp;Pred_Mean_vp;"
    "Obsv_Mig_rate;Pred_Mig_rate";

const std::string Tracer::STATS_HEADER =
    "Time;Abstract_Time;Obsv_Min_topo;Obsv_Nb_cutoff;Obsv_Nb_chutecutoff;Obsv_Nb_av;Obsv_Sinuo;Obsv_Tortuo;"
    "Obsv_sb_ext;Obsv_sb_ext_on_wl;Obsv_sb_ext_on_obsv_wl;Obsv_isbx;Obsv_Min_max_depth;Obsv_Max_max_depth;"
    "Obsv_PB_prop;Pred_PB_prop;Obsv_Sand_prop;Pred_Sand_prop;Obsv_Aggrad_rate;Pred_Aggrad_rate;"
    "Obsv_Sinuo_Tarvel;Pred_Sinuo;Obsv_Kob;Pred_Kob;Obsv_Kmig;Pred_Kmig;Obsv_Kvp;Pred_Kvp;Obsv_Max_depth;"
    "Pred_Max_depth;Obsv_Wavelength;Pred_Wavelength;Obsv_Velocity;Pred_Velocity;Obsv_Mean_vp;Pred_Mean_vp;"
    "Obsv_Mig_rate;Pred_Mig_rate";

const std::string Tracer::CENTERLINE_STATS_HEADER =
    "Iteration;Dist_previous;Curv_abscissa;Cart_abscissa;Cart_ordinate;Elevation;Curvature;Vel_perturb;"
    "Velocity;Mean_depth;True_elevation";

const std::string Tracer::GRAINSIZE_STATS_HEADER =
    "Side;Flow_Max_Thickness;Flow_Eff_Thickness;Flow_Super_Elev;Flow_Mean_Velocity;Flow_Mean_Concent;"
    "Flow_Velocity_Perturb;Elevation;Curvature;Grainsize";

const std::string& Tracer::levelPrefix(int32_t level) {
    // Static, because a reference to an element is returned. The level is the index, and a level
    // outside 1 to 5 gets the empty prefix.
    static const std::string prefixes[] = {"",
                                           "### FATAL ### : ",
                                           "##  ERROR  ## : ",
                                           "#  WARNING  # : ",
                                           "    Info      : ",
                                           "    Debug     : "};
    return (level >= 1 && level <= 5) ? prefixes[level] : prefixes[0];
}

// The tables put what they hold in place as they go, without a word: the sink may be gone already.
Tracer::~Tracer() = default;

void Tracer::message(int32_t level, const std::string& text) {
    // Kept before the level check, so the last error is known even when its level is switched off.
    if (level == 1 || level == 2) _lastError = text;
    if (!isLevelEnabled(level)) return;
    emit(levelPrefix(level) + text + "\n", level);
}

void Tracer::continuation(int32_t level, const std::string& text) {
    if (!isLevelEnabled(level)) return;
    // The caller's level decides only whether the line is shown; the sink receives 6, as it does
    // for trace lines.
    emit(CONTINUATION + text + "\n", 6);
}

void Tracer::emit(const std::string& text, int32_t level) {
    std::string output;
    // INT_MAX stands for no prefix; an id of 3 puts "[3] " in front.
    if (_prefixId != INT_MAX) output.append("[").append(NumberText::integer(_prefixId)).append("] ");
    output.append(text);
    if (_messageCallback) {
        _messageCallback(output, level);
    } else {
        defaultMessageCallback(output, level);
    }
}

bool Tracer::reportProgress(int32_t step) {
    // Without a callback the work goes on. The flag is set afresh on each call, so a later call
    // that returns true clears an earlier stop.
    _progressStopped = _progressCallback && !_progressCallback(step);
    return !_progressStopped;
}

void Tracer::traceEnter(const std::string& name) {
    // The depth is held at 0 or above because a negative one cast to size_t would ask for a huge
    // string. Depth 2 indents by four spaces.
    emit(std::string(2 * static_cast<size_t>(std::max(_depth, 0)), ' ') + " => " + name + "\n", 6);
    ++_depth;
}

void Tracer::traceExit(const std::string& name) {
    // Lowered before the line is built, so that an exit is indented like its matching enter.
    --_depth;
    emit(std::string(2 * static_cast<size_t>(std::max(_depth, 0)), ' ') + " ## " + name + "\n", 6);
}

void Tracer::setStatsInterval(uint32_t interval) {
    // 1000 itself is accepted; 1001 is reported and becomes 50.
    if (interval > MAX_STATS_INTERVAL) {
        error("Stats interval > 1000 -> Use default");
        interval = DEFAULT_STATS_INTERVAL;
    }
    _statsInterval = interval;
}

void Tracer::setStatsFileName(const std::string& path) {
    renameCsvFile(_statsFile, path);
}

void Tracer::setCenterlineStatsFileName(const std::string& path) {
    renameCsvFile(_centerlineStatsFile, path);
}

void Tracer::setGrainsizeStatsFileName(const std::string& path) {
    renameCsvFile(_grainsizeStatsFile, path);
}

void Tracer::renameCsvFile(StatisticsTable& table, const std::string& path) {
    // Renaming an open table writes its lines to a file at the new name, so it can fail like any
    // write.
    if (!table.rename(path)) refuseCsvFile(table);
}

bool Tracer::openCsvFile(StatisticsTable& table, const std::string& header) {
    return table.open(header) || refuseCsvFile(table);
}

// Returns false in every case, so that callers can write `success || refuseCsvFile(table)`. It
// calls emit directly: the lines appear whatever levels are enabled, and `_lastError` stays as it
// was.
bool Tracer::refuseCsvFile(const StatisticsTable& table) {
    _lostStatistics = true;
    if (!table.failure().empty()) emit(table.failure(), 2);
    emit("Error opening CSV file:" + table.path(), 2);
    return false;
}

bool Tracer::restartCsvFile(StatisticsTable& table, const std::string& undefinedMessage,
                            const std::string& header) {
    if (table.path().empty()) {
        // A table without a path is refused before any file is touched, and this does not count as
        // lost statistics.
        emit(undefinedMessage, 2);
        return false;
    }
    return table.restart(header) || refuseCsvFile(table);
}

// Stops at the first table that fails; those restarted before it stay open.
bool Tracer::openStatsFiles() {
    _lostStatistics = false;
    if (isStatsOn() && !restartCsvFile(_statsFile, "Statistics file not defined!",
                                       _statsAllProportions ? STATS_HEADER_ALL_PROPORTIONS : STATS_HEADER)) {
        return false;
    }
    if (_centerlineStats && !restartCsvFile(_centerlineStatsFile, "Centerline statistics file not defined!",
                                            CENTERLINE_STATS_HEADER)) {
        return false;
    }
    return !_grainsizeStats || restartCsvFile(_grainsizeStatsFile, "Grain size statistics file not defined!",
                                              GRAINSIZE_STATS_HEADER);
}

bool Tracer::openStatsFile() {
    // The header is used only when the table has no content yet.
    return openCsvFile(_statsFile, _statsAllProportions ? STATS_HEADER_ALL_PROPORTIONS : STATS_HEADER);
}

// Drops the lines from the first one whose leading field is above `iteration`: with lines starting
// 10, 20 and 30, a cut after 20 removes the last. Grain-size lines start with a side instead of an
// iteration, so that table is cut only for iteration 0, down to its header.
bool Tracer::cutStatsTablesAfter(uint32_t iteration) {
    const auto byIteration = [iteration](StatisticsTable& table) { return table.cutAfter(iteration); };
    const bool stats = cutCsvFile(
        _statsFile, _statsAllProportions ? STATS_HEADER_ALL_PROPORTIONS : STATS_HEADER, byIteration);
    const bool centerline = cutCsvFile(_centerlineStatsFile, CENTERLINE_STATS_HEADER, byIteration);
    // No grain-size line is written before the first iteration.
    const bool grainsize =
        iteration != 0 || cutCsvFile(_grainsizeStatsFile, GRAINSIZE_STATS_HEADER,
                                     [](StatisticsTable& table) { return table.cutToHeader(); });
    // The results are combined only here, so that a failure in one table does not keep the others
    // from being cut.
    return stats && centerline && grainsize;
}

bool Tracer::cutCsvFile(StatisticsTable& table, const std::string& header,
                        const std::function<bool(StatisticsTable&)>& cut) {
    // Noted before the table may be opened below, since the end of the method must know whether to
    // close it again.
    const bool closed = !table.isOpen();
    // A closed table has lines to cut only in a file (or behind a link) at its name.
    std::error_code unknown;
    // symlink_status does not follow a link, so a link is seen as such even when its target is
    // missing. A failed look-up gives neither type, and a closed table then counts as cut.
    const std::filesystem::file_status found = std::filesystem::symlink_status(table.path(), unknown);
    if (closed && !std::filesystem::is_regular_file(found) && !std::filesystem::is_symlink(found))
        return true;
    if (closed && !openCsvFile(table, header)) return false;
    if (!cut(table)) {
        error(table.failure() + ": the file keeps its lines");
        return false;
    }
    // A table opened for the cut is put in place at once.
    return !closed || closeCsvFile(table);
}

bool Tracer::openCenterlineStatsFile() {
    return openCsvFile(_centerlineStatsFile, CENTERLINE_STATS_HEADER);
}

bool Tracer::openGrainsizeStatsFile() {
    return openCsvFile(_grainsizeStatsFile, GRAINSIZE_STATS_HEADER);
}

void Tracer::writeCsvLine(StatisticsTable& table, const std::string& line) {
    // StatisticsTable::write returns true once a table is closed or broken, so a failure is
    // reported for the first lost line and not for each one after it.
    if (table.write(line)) return;
    _lostStatistics = true;
    error(table.failure());
}

bool Tracer::closeCsvFile(StatisticsTable& table) {
    // Closing is what puts a replacement file at the table's name, so it can fail although every
    // write before it succeeded.
    if (table.close()) return true;
    _lostStatistics = true;
    error(table.failure() + ": the file keeps what it held before");
    return false;
}

void Tracer::writeStatsLine(const std::string& line) {
    if (isStatsOn()) writeCsvLine(_statsFile, line);
}

void Tracer::writeCenterlineStatsLine(const std::string& line) {
    if (_centerlineStats) writeCsvLine(_centerlineStatsFile, line);
}

void Tracer::writeGrainsizeStatsLine(const std::string& line) {
    if (_grainsizeStats) writeCsvLine(_grainsizeStatsFile, line);
}

}  // namespace ravol
