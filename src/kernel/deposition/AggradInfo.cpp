#include "kernel/deposition/AggradInfo.h"

#include <array>
#include <cmath>

#include "kernel/foundation/base/KernelException.h"

namespace ravol {

namespace {

/// The seven flood values that are averaged, in a fixed order.
constexpr std::array<double AggradInfo::*, 7> FLOOD_VALUES = {
    &AggradInfo::thdec, &AggradInfo::h,     &AggradInfo::th,   &AggradInfo::df,
    &AggradInfo::level, &AggradInfo::grain, &AggradInfo::grdec};

}  // namespace

void AggradInfo::assignValues(const AggradInfo& other) {
    for (double AggradInfo::*field : FLOOD_VALUES) this->*field = other.*field;
    status = other.status;
}

AggradInfo& AggradInfo::divideBy(const AggradInfo& other) {
    for (double AggradInfo::*field : FLOOD_VALUES) {
        if (other.*field > 0.0) this->*field /= other.*field;
    }
    return *this;
}

void AggradInfo::decay(double delta) {
    RAVOL_CHECK(delta < 0);
    RAVOL_CHECK(thdec > 0);
    const double decayed = std::exp(delta / thdec) * h;
    level -= h - decayed;
    h = decayed;
    th = decayed;
    RAVOL_CHECK(grdec > 0);
    grain *= std::exp(delta / grdec);
}

bool AggradInfo::addFeeder(const AggradInfo& feeder, AggradInfo& sums) {
    RAVOL_CHECK(status == 0);
    RAVOL_CHECK(feeder.status != -1);
    RAVOL_CHECK(feeder.dch < dch);
    AggradInfo fi = feeder;
    if (feeder.status == -2) {
        fi.status = 0;
        fi.h = feeder.level - z;
        fi.th = fi.h;
        if (fi.h < FEEDER_TOLERANCE) return false;
    } else if (feeder.th < FEEDER_TOLERANCE) {
        return false;
    }
    fi.decay(feeder.dch - dch);
    if (z > fi.level) return false;
    // Uphill from the feeder, the flood loses part of its load on the way up.
    const double l = std::exp((feeder.dch - dch) / (2.0 * feeder.thdec));
    if (z + fi.th > l * feeder.th + feeder.z && z > feeder.z) {
        fi.th -= (z - feeder.z) * l;
        if (fi.th < 0.0) return false;
    }
    if (z + fi.th > fi.level) fi.th = fi.level - z;
    RAVOL_CHECK(fi.th >= 0);
    sums.accumulate(fi, 1);
    accumulate(fi, 2);
    return true;
}

void AggradInfo::accumulate(const AggradInfo& w, int power) {
    for (double AggradInfo::*field : FLOOD_VALUES) {
        const double value = w.*field;
        this->*field += power == 2 ? value * value : value;
    }
}

}  // namespace ravol
