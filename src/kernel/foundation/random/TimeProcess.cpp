/*
 * Decides at which iterations a recurring event falls, with the concrete process supplying the
 * intervals. After restart the first event is still pending and is set one interval later by the
 * first query. isEventAt only asks, while isEventDue also consumes the event and moves on to the
 * next. A shift displaces the coming event until it is consumed.
 */
#include "kernel/foundation/random/TimeProcess.h"

#include <cstdint>
#include <limits>

#include "kernel/foundation/base/InDataFile.h"
#include "kernel/foundation/base/OutDataFile.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/foundation/random/ConstantTimeProcess.h"
#include "kernel/foundation/random/PoissonTimeProcess.h"

namespace ravol {

std::unique_ptr<TimeProcess> TimeProcess::create(SeedGenerator& seedGenerator,
                                                 const TimeProcessParams& params, int32_t startIteration) {
    std::unique_ptr<TimeProcess> process;
    switch (params.kind) {
        case 1:
            process = std::make_unique<ConstantTimeProcess>(params.period);
            break;
        case 2:
            process = std::make_unique<PoissonTimeProcess>(seedGenerator, params.meanPeriod);
            break;
        default:
            process = std::make_unique<ConstantTimeProcess>(0);
    }
    process->restart(static_cast<uint32_t>(startIteration));
    return process;
}

// With an event at 100, a shift of 25 and a period of 10, iteration 125 is due; the shift is then
// dropped and the next event becomes 130, passing over 110 and 120. A failed advance ends the
// loop.
bool TimeProcess::isEventDue(uint32_t iteration) {
    if (!isEventAt(iteration)) return false;
    _shift = 0;
    // Events that would fall on or before this iteration are skipped.
    while (_nextEvent <= iteration && advance(nextInterval())) {
    }
    return true;
}

bool TimeProcess::isEventAt(uint32_t iteration) {
    schedulePending();
    return isOnEvent(iteration);
}

void TimeProcess::restart(uint32_t iteration) {
    _nextEvent = iteration;
    _pending = true;
    _shift = 0;
}

// Unlike restart, this makes the given iteration itself the next event, with no interval added.
void TimeProcess::scheduleAt(uint32_t iteration) {
    _nextEvent = iteration;
    _pending = false;
    _shift = 0;
}

void TimeProcess::shift(int32_t iterations) {
    // Wraps like the unsigned iteration arithmetic it enters, instead of overflowing.
    _shift = static_cast<int32_t>(static_cast<uint32_t>(_shift) + static_cast<uint32_t>(iterations));
}

// The interval is drawn here and not in restart, so a Poisson process takes its random number at
// the first query. Later calls do nothing until the next restart.
void TimeProcess::schedulePending() {
    if (!_pending) return;
    advance(nextInterval());
    _pending = false;
}

bool TimeProcess::isOnEvent(uint32_t iteration) const {
    // Unsigned subtraction lets a negative shift work as well: with an event at 100, shift -5
    // matches iteration 95.
    return !neverFires() && iteration - static_cast<uint32_t>(_shift) == _nextEvent;
}

// The sum is formed in 64 bits and held at the largest uint32_t value. Reaching that value returns
// false, which stops the skipping loop in isEventDue.
bool TimeProcess::advance(int32_t interval) {
    if (interval <= 0) return false;
    constexpr uint64_t last = std::numeric_limits<uint32_t>::max();
    const uint64_t next = uint64_t{_nextEvent} + static_cast<uint64_t>(interval);
    _nextEvent = static_cast<uint32_t>(next < last ? next : last);
    return next < last;
}

bool TimeProcess::save(const std::string& name, OutDataFile& file) const {
    if (!file.good()) return false;
    file.writeInt(name + "_INIT", _pending ? 1 : 0);
    file.writeUInt(name + "_NEXT", _nextEvent);
    file.writeInt(name + "_SHIFT", _shift);
    return true;
}

bool TimeProcess::load(const std::string& name, InDataFile& file, Tracer* tracer) {
    if (!file.good()) return false;
    const auto reportMissing = [&](const std::string& key) {
        if (tracer)
            tracer->warning("Time process state: key " + key + " missing or unreadable in " +
                            file.getFileName());
    };
    int32_t pending = 0;
    if (!file.getInt(name + "_INIT", pending)) {
        // Without this flag the process falls back to pending, so the next query schedules from
        // the current _nextEvent.
        _pending = true;
        reportMissing(name + "_INIT");
        return false;
    }
    _pending = pending != 0;
    uint32_t next = 0;
    if (!file.getUInt(name + "_NEXT", next)) {
        _nextEvent = UNDEFINED_UINT;
        reportMissing(name + "_NEXT");
        return false;
    }
    _nextEvent = next;
    // Files of earlier versions hold no shift: the process keeps its own. A shift written must read.
    int32_t shift = 0;
    if (!file.hasKey(name + "_SHIFT")) return true;
    if (!file.getInt(name + "_SHIFT", shift)) {
        reportMissing(name + "_SHIFT");
        return false;
    }
    _shift = shift;
    return true;
}

}  // namespace ravol
