/*
 * Declares the abstract log through which callers emit levelled messages, relay progress and write
 * three statistics files; it holds no state itself. Options go in through setters and come back
 * through const queries, so a caller can test a level or a trace option before building a costly
 * text. Messages leave through one callback and progress through another, whose answer travels
 * back to the working code. Each statistics file has its own name, line writer and close call, but
 * one call opens them, so the names must be set before it.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ravol {

/// Receives every emitted message text with its level (1 fatal ... 6 call trace).
using MessageCallback = std::function<void(const std::string& text, int32_t level)>;
/// Receives progress steps: a negative total starts an operation, positive steps add to it.
/// Answers false to ask the operation to stop.
using ProgressCallback = std::function<bool(int32_t step)>;

/// The message log as the interface sees it: verbosity, trace options, message sink,
/// progress relay and the statistics files. Slot order is fixed.
class iTracer {
public:
    // Virtual, so that deleting an implementation through this type runs its own destructor. A
    // method inserted among those below would shift the later slots, and callers built with the
    // former order would reach the wrong method.
    virtual ~iTracer() = default;
    virtual void setPrefixId(int32_t id) = 0;
    virtual void setVerbose(bool verbose) = 0;
    virtual void setTraceAvulsion(bool on) = 0;
    virtual void setTraceConstruction(bool on) = 0;
    virtual void setTraceAggradation(bool on) = 0;
    virtual void setTraceMigration(bool on) = 0;
    virtual void setTraceConditioning(bool on) = 0;
    virtual void setTraceManagement(bool on) = 0;
    virtual void setStatsEveryInterval(bool on) = 0;
    virtual void setStatsBeforeAvulsion(bool on) = 0;
    virtual void setStatsAllProportions(bool on) = 0;
    virtual void setCenterlineStatsOn(bool on) = 0;
    virtual void setGrainsizeStatsOn(bool on) = 0;
    virtual void setStatsInterval(uint32_t interval) = 0;
    virtual int32_t getVerbosity() const = 0;
    virtual int32_t getPrefixId() const = 0;
    virtual void setVerbosity(int32_t verbosity) = 0;
    // Whatever the callable captures by reference must outlive its use as the sink.
    virtual void setMessageCallback(MessageCallback sink) = 0;
    virtual void setProgressCallback(ProgressCallback callback) = 0;
    virtual void setStatsFileName(const std::string& path) = 0;
    virtual void setCenterlineStatsFileName(const std::string& path) = 0;
    virtual void setGrainsizeStatsFileName(const std::string& path) = 0;
    // The single result covers the files together, so false does not tell which one failed.
    virtual bool openStatsFiles() = 0;
    virtual void writeStatsLine(const std::string& line) = 0;
    virtual void writeCenterlineStatsLine(const std::string& line) = 0;
    virtual void writeGrainsizeStatsLine(const std::string& line) = 0;
    virtual void closeStatsFile() = 0;
    virtual void closeCenterlineStatsFile() = 0;
    virtual void closeGrainsizeStatsFile() = 0;
    // Comes back by value, so a caller can keep it, install another and put it back afterwards.
    // Test it before a direct call: an empty std::function throws std::bad_function_call.
    virtual ProgressCallback getProgressCallback() const = 0;
    virtual void traceEnter(const std::string& name) = 0;
    virtual void traceExit(const std::string& name) = 0;
    virtual void emit(const std::string& text, int32_t level) = 0;
    // By the step convention of ProgressCallback, -200 opens an operation of 200 and four steps of
    // 50 complete it. False only asks for a stop: the calling loop has to end itself.
    virtual bool reportProgress(int32_t step) = 0;
    virtual bool isLevelEnabled(int32_t level) const = 0;
    virtual bool isTraceAvulsion() const = 0;
    virtual bool isTraceConstruction() const = 0;
    virtual bool isTraceAggradation() const = 0;
    virtual bool isTraceMigration() const = 0;
    virtual bool isTraceConditioning() const = 0;
    virtual bool isTraceManagement() const = 0;
    virtual bool isTraceAvulsionOrConstruction() const = 0;
    virtual bool isStatsEveryInterval() const = 0;
    virtual bool isStatsBeforeAvulsion() const = 0;
    virtual bool isStatsAllProportions() const = 0;
    virtual bool isStatsOn() const = 0;
    virtual bool isCenterlineStatsOn() const = 0;
    virtual bool isGrainsizeStatsOn() const = 0;
    // The type admits 0, so test the value before dividing by it or taking a modulo.
    virtual uint32_t getStatsInterval() const = 0;
};

}  // namespace ravol
