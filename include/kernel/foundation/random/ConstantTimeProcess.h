#pragma once

#include "kernel/foundation/random/TimeProcess.h"

namespace ravol {

/// A periodic process: one event every period iterations. A period of 0 is the never process,
/// which fires at no iteration.
class ConstantTimeProcess : public TimeProcess {
public:
    /// A negative period counts as 0 [iterations].
    explicit ConstantTimeProcess(int32_t period) : TimeProcess(period) {}

    int32_t nextInterval() override;
    /// Kind 1 with the same period, or a never record (any kind but 1 and 2) for period 0.
    bool equals(const TimeProcessParams& params) const override;

protected:
    bool neverFires() const override { return getPeriod() == 0; }
};

}  // namespace ravol
