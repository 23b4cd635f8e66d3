#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "interface/iTracer.h"
#include "kernel/foundation/base/StatisticsTable.h"

namespace ravol {

/// The kernel's message log. Formats a message only when its level (1 fatal, 2 error, 3 warning,
/// 4 information, 5 debug, 6 call trace) is enabled by the verbosity, and hands the finished text to a
/// sink (standard output by default). Relays progress steps to a progress callback, keeps the trace
/// options, and owns the three ";"-separated statistics files (statistics, centerline, grain size).
/// The log raises nothing itself; an installed sink may.
class Tracer : public iTracer {
public:
    /// Prefix of a continuation line under a message.
    static inline const std::string CONTINUATION = "              : ";
    /// The 16-character prefix of a level (empty for level 6 and outside 1 to 6).
    static const std::string& levelPrefix(int32_t level);

    Tracer() = default;
    ~Tracer() override;
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    /// Level prefix, text and a line feed, emitted only when the level is enabled.
    void message(int32_t level, const std::string& text);
    /// CONTINUATION, text and a line feed: a further line of a message of `level`, emitted only when
    /// that level is enabled, so that a message shows whole or not at all.
    void continuation(int32_t level, const std::string& text);
    /// The text of the last error or fatal message asked for, shown or not, so that a report can leave
    /// out a reason logged already.
    const std::string& lastError() const { return _lastError; }
    void fatal(const std::string& text) { message(1, text); }
    void error(const std::string& text) { message(2, text); }
    void warning(const std::string& text) { message(3, text); }
    void info(const std::string& text) { message(4, text); }
    void debug(const std::string& text) { message(5, text); }

    void setPrefixId(int32_t id) override { _prefixId = id; }
    int32_t getPrefixId() const override { return _prefixId; }
    void setVerbose(bool verbose) override { setVerbosity(verbose ? 4 : 3); }
    void setVerbosity(int32_t verbosity) override { _verbosity = std::max(verbosity, _least_verbosity); }
    /// The level below which no later `setVerbosity` goes (the command line's -v keeps the debug
    /// messages whatever a batch file asks); the verbosity rises to it now.
    void setLeastVerbosity(int32_t verbosity) {
        _least_verbosity = verbosity;
        setVerbosity(_verbosity);
    }
    int32_t getVerbosity() const override { return _verbosity; }
    bool isLevelEnabled(int32_t level) const override { return _verbosity >= level; }

    void setMessageCallback(MessageCallback sink) override { _messageCallback = std::move(sink); }
    const MessageCallback& getMessageCallback() const { return _messageCallback; }
    void setProgressCallback(ProgressCallback callback) override { _progressCallback = std::move(callback); }
    ProgressCallback getProgressCallback() const override { return _progressCallback; }
    /// Passes the text, behind "[id] " when a prefix id is set, to the sink whatever the verbosity.
    void emit(const std::string& text, int32_t level) override;
    /// The progress callback's answer (false asks the operation to stop); true without a callback.
    bool reportProgress(int32_t step) override;
    /// The last progress report was answered stop: the operation that failed was stopped by the user.
    bool progressStopped() const { return _progressStopped; }
    void traceEnter(const std::string& name) override;
    void traceExit(const std::string& name) override;

    void setTraceAvulsion(bool on) override { _traceAvulsion = on; }
    void setTraceConstruction(bool on) override { _traceConstruction = on; }
    void setTraceAggradation(bool on) override { _traceAggradation = on; }
    void setTraceMigration(bool on) override { _traceMigration = on; }
    void setTraceConditioning(bool on) override { _traceConditioning = on; }
    void setTraceManagement(bool on) override { _traceManagement = on; }
    bool isTraceAvulsion() const override { return _traceAvulsion; }
    bool isTraceConstruction() const override { return _traceConstruction; }
    bool isTraceAggradation() const override { return _traceAggradation; }
    bool isTraceMigration() const override { return _traceMigration; }
    bool isTraceConditioning() const override { return _traceConditioning; }
    bool isTraceManagement() const override { return _traceManagement; }
    bool isTraceAvulsionOrConstruction() const override { return _traceAvulsion || _traceConstruction; }

    void setStatsEveryInterval(bool on) override { _statsEveryInterval = on; }
    void setStatsBeforeAvulsion(bool on) override { _statsBeforeAvulsion = on; }
    void setStatsAllProportions(bool on) override { _statsAllProportions = on; }
    void setCenterlineStatsOn(bool on) override { _centerlineStats = on; }
    void setGrainsizeStatsOn(bool on) override { _grainsizeStats = on; }
    bool isStatsEveryInterval() const override { return _statsEveryInterval; }
    bool isStatsBeforeAvulsion() const override { return _statsBeforeAvulsion; }
    bool isStatsAllProportions() const override { return _statsAllProportions; }
    bool isStatsOn() const override { return _statsEveryInterval || _statsBeforeAvulsion; }
    bool isCenterlineStatsOn() const override { return _centerlineStats; }
    bool isGrainsizeStatsOn() const override { return _grainsizeStats; }
    /// Iterations between two statistics lines; above 1000 is refused and replaced by 50.
    void setStatsInterval(uint32_t interval) override;
    uint32_t getStatsInterval() const override { return _statsInterval; }

    /// A table open under its former name goes on, appended, under the new one.
    void setStatsFileName(const std::string& path) override;
    void setCenterlineStatsFileName(const std::string& path) override;
    void setGrainsizeStatsFileName(const std::string& path) override;
    /// Starts every switched-on file afresh with its header; false at the first file that fails.
    bool openStatsFiles() override;
    /// Open one file for appending unless it is already open; one that does not exist yet or is empty
    /// gets its header first.
    bool openStatsFile();
    bool openCenterlineStatsFile();
    bool openGrainsizeStatsFile();
    /// Cuts the statistics and centerline tables back to their lines up to `iteration`, which a run
    /// going on from there replaces (`StatisticsTable::cutAfter`); the grain-size table, whose lines
    /// name no iteration, only back to its header at iteration 0. A closed table whose file exists is
    /// opened for it and closed again. False after the message of a table that could not be cut (its
    /// file keeps its lines).
    bool cutStatsTablesAfter(uint32_t iteration);
    /// Writes the line and a line end when the file is open and its output is on.
    void writeStatsLine(const std::string& line) override;
    void writeCenterlineStatsLine(const std::string& line) override;
    void writeGrainsizeStatsLine(const std::string& line) override;
    /// Closes the file, put in place first when it is not yet or something else took its name; when a
    /// write failed, a file not yet in place leaves the name as it was.
    void closeStatsFile() override { closeCsvFile(_statsFile); }
    void closeCenterlineStatsFile() override { closeCsvFile(_centerlineStatsFile); }
    void closeGrainsizeStatsFile() override { closeCsvFile(_grainsizeStatsFile); }
    /// True when a statistics line was lost or a file could not be put in place since the files were
    /// last started afresh: each such failure was logged as an error.
    bool hasLostStatistics() const { return _lostStatistics; }

    static const std::string STATS_HEADER_ALL_PROPORTIONS;
    static const std::string STATS_HEADER;
    static const std::string CENTERLINE_STATS_HEADER;
    static const std::string GRAINSIZE_STATS_HEADER;

private:
    bool openCsvFile(StatisticsTable& table, const std::string& header);
    void renameCsvFile(StatisticsTable& table, const std::string& path);
    bool restartCsvFile(StatisticsTable& table, const std::string& undefinedMessage,
                        const std::string& header);
    void writeCsvLine(StatisticsTable& table, const std::string& line);
    bool cutCsvFile(StatisticsTable& table, const std::string& header,
                    const std::function<bool(StatisticsTable&)>& cut);
    bool closeCsvFile(StatisticsTable& table);
    bool refuseCsvFile(const StatisticsTable& table);

    int32_t _depth = 0;
    int32_t _prefixId = INT_MAX;
    int32_t _verbosity = 4;
    int32_t _least_verbosity = 0;
    MessageCallback _messageCallback;
    std::string _lastError;
    StatisticsTable _statsFile;
    StatisticsTable _centerlineStatsFile;
    StatisticsTable _grainsizeStatsFile;
    bool _lostStatistics = false;
    uint32_t _statsInterval = 50;
    ProgressCallback _progressCallback;
    bool _progressStopped = false;
    bool _traceAvulsion = false;
    bool _traceConstruction = false;
    bool _traceManagement = false;
    bool _traceAggradation = false;
    bool _traceConditioning = false;
    bool _statsEveryInterval = false;
    bool _statsBeforeAvulsion = false;
    bool _statsAllProportions = false;
    bool _centerlineStats = false;
    bool _grainsizeStats = false;
    bool _traceMigration = false;
};

}  // namespace ravol
