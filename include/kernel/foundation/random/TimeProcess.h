#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kernel/foundation/random/TimeProcessParams.h"

namespace ravol {

class InDataFile;
class OutDataFile;
class SeedGenerator;
class Tracer;

/// Says at which iterations a recurring event of the simulation happens (a base-level change, an
/// overbank event, an avulsion, a statistics line). The next event comes one interval after the
/// previous one; an event can be postponed by a shift, and the schedule restarted from an iteration.
/// A process must be tested at its event iteration: one that passes untested never fires again.
/// Reads and writes its pending flag and next event iteration under "<NAME>_INIT" and "<NAME>_NEXT".
class TimeProcess {
public:
    virtual ~TimeProcess() = default;

    /// The number of iterations to the following event [iterations].
    virtual int32_t nextInterval() = 0;
    /// The period of a periodic process, the mean period of a Poisson process [iterations].
    virtual uint32_t getPeriod() const { return _period; }
    /// True when `params` describes this process: it would build the same process.
    virtual bool equals(const TimeProcessParams& params) const = 0;
    virtual bool differs(const TimeProcessParams& params) const { return !equals(params); }

    /// A new process of the record's kind (1 periodic, 2 Poisson, any other never), pending from
    /// `startIteration`: its first event comes one interval after it.
    static std::unique_ptr<TimeProcess> create(SeedGenerator& seedGenerator, const TimeProcessParams& params,
                                               int32_t startIteration);

    /// True when the event falls on `iteration`; the next event is then scheduled past it.
    bool isEventDue(uint32_t iteration);
    /// True when the event falls on `iteration`; schedules nothing.
    bool isEventAt(uint32_t iteration);
    /// The next event comes one interval after `iteration`; the shift is cleared.
    void restart(uint32_t iteration);
    /// The next event falls on `iteration`; the shift is cleared.
    void scheduleAt(uint32_t iteration);
    /// Postpones the pending event by `iterations`.
    void shift(int32_t iterations);

    /// Writes "<name>_INIT", "<name>_NEXT" and "<name>_SHIFT"; false without writing when the file is not
    /// good.
    bool save(const std::string& name, OutDataFile& file) const;
    /// Reads "<name>_INIT" then "<name>_NEXT"; false when the file is not good (nothing changes) or a key
    /// is missing. A missing "_INIT" leaves the process pending, a missing "_NEXT" puts the next event
    /// at 2147483647. "<name>_SHIFT" sets the shift when the file holds it (files of earlier versions do
    /// not: the shift is kept); one that does not read fails the load. Reports a missing key to `tracer` as a
    /// warning when one is given.
    bool load(const std::string& name, InDataFile& file, Tracer* tracer = nullptr);

    uint32_t getNextEventIteration() const { return _nextEvent; }
    bool isPending() const { return _pending; }
    int32_t getShift() const { return _shift; }

protected:
    /// A negative period counts as 0.
    explicit TimeProcess(int32_t period) : _period(periodOf(period)) {}

    /// True for a process that fires at no iteration at all.
    virtual bool neverFires() const { return false; }
    /// The period that a record's value gives a process.
    static uint32_t periodOf(int32_t value) { return value > 0 ? static_cast<uint32_t>(value) : 0u; }

private:
    void schedulePending();
    bool isOnEvent(uint32_t iteration) const;
    /// Moves the next event `interval` later, stopping at the last representable iteration;
    /// false when it could not move past it (a non-positive interval moves nothing).
    bool advance(int32_t interval);

    bool _pending = true;
    uint32_t _nextEvent = 0;
    int32_t _shift = 0;
    uint32_t _period = 0;
};

}  // namespace ravol
