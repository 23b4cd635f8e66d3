/*
 * Returns the stored period unchanged as each interval; equals treats unknown kinds as period 0,
 * matching what TimeProcess::create builds for them.
 */
#include "kernel/foundation/random/ConstantTimeProcess.h"

namespace ravol {

int32_t ConstantTimeProcess::nextInterval() {
    return static_cast<int32_t>(getPeriod());
}

bool ConstantTimeProcess::equals(const TimeProcessParams& params) const {
    switch (params.kind) {
        case 1:
            return periodOf(params.period) == getPeriod();
        case 2:
            return false;
        default:
            return getPeriod() == 0;
    }
}

}  // namespace ravol
