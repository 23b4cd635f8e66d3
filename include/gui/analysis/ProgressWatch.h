#pragma once

#include "kernel/foundation/base/Tracer.h"

namespace ravol {

/// Watches the tracer's progress reports while it lives: the reports still reach the progress
/// display, and `stopped` tells whether the display asked to stop (its Cancel). The previous
/// callback is put back at the end.
class ProgressWatch {
public:
    explicit ProgressWatch(Tracer* tracer) : _tracer(tracer) {
        if (_tracer == nullptr) return;
        _previous = _tracer->getProgressCallback();
        _tracer->setProgressCallback([this](int32_t step) {
            const bool goOn = !_previous || _previous(step);
            if (!goOn) _stopped = true;
            return goOn && !_stopped;
        });
    }
    ~ProgressWatch() {
        if (_tracer != nullptr) _tracer->setProgressCallback(_previous);
    }
    ProgressWatch(const ProgressWatch&) = delete;
    ProgressWatch& operator=(const ProgressWatch&) = delete;

    bool stopped() const { return _stopped; }

private:
    Tracer* _tracer;
    ProgressCallback _previous;
    bool _stopped = false;
};

}  // namespace ravol
