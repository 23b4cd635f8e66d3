#include "kernel/wells/Histogram.h"

#include <algorithm>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesRegistry.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreSource.h"

namespace ravol {
namespace {

/// A bed within this of a class's upper bound still falls in that class [m].
constexpr double CLASS_BOUND_TOLERANCE = 1e-6;
/// Progress steps the cumulative form reports for its classes in all.
constexpr MP_int CUMULATIVE_STEPS = 13;

bool isSandName(const std::string& name) {
    uint8_t code = 0;
    return FaciesRegistry::instance().findCode(name, code) && Facies::isSandCode(code);
}

}  // namespace

void Histogram::compute(const CoreSource& cl) {
    RAVOL_CHECK(_nl == (MP_int)_punavailable.size() && _nl == (MP_int)_premoved.size() &&
                _nl == (MP_int)_psand.size());
    checkShape();
    if (_cumulative) {
        computeCumulative(cl);
    } else {
        computeBedThickness(cl);
    }
}

void Histogram::addBed(const CoreSample& sample, double h, double d) {
    if (!(h <= _max)) return;
    MP_int k = 0;
    // The last class takes a bed that repeated additions leave just above its bound.
    for (double t = _min + d; t + CLASS_BOUND_TOLERANCE < h && k + 1 < _nl; t += d) _punavailable[k++] += 1.0;
    addAt(classIndex(sampleClass(sample, _mode)), Facies::isSandCode(sample._facies), k, 1.0);
    for (MP_int j = k + 1; j < _nl; ++j) _punavailable[j] += 1.0;
}

void Histogram::computeBedThickness(const CoreSource& cl) {
    const double d = levelThickness();
    MP_int counted = 0;
    MP_int counter = 0;
    const bool completed = cl.forEach([&](const Core& core) {
        for (const CoreSample& sample : core.samples()) {
            ++counted;
            addBed(sample, sample._height, d);
        }
        if (++counter != _interval) return true;
        counter = 0;
        return progress(1);
    });
    if (completed) divideBy(counted);
}

void Histogram::computeCumulative(const CoreSource& cl) {
    _beds.clear();
    MP_int counter = 0;
    cl.forEach([&](const Core& core) {
        for (const CoreSample& sample : core.samples()) {
            if (Facies::isSandCode(sample._facies))
                _beds[sampleClass(sample, _mode)].push_back(sample._height);
        }
        if (counter >= _interval) {
            progress(1);
            counter = 0;
        }
        ++counter;
        return true;
    });
    for (auto& [name, beds] : _beds) {
        std::sort(beds.begin(), beds.end());
        progress(1);
    }
    const MP_int nbClasses = static_cast<MP_int>(_beds.size());
    // A count of 0 or less would announce a new operation to the progress relay.
    if (CUMULATIVE_STEPS - nbClasses > 0) progress(CUMULATIVE_STEPS - nbClasses);
    std::vector<MP_int> cur_nb;
    std::vector<size_t> next(_beds.size(), 0);
    for (const auto& entry : _beds) cur_nb.push_back(static_cast<MP_int>(entry.second.size()));
    const double d = levelThickness();
    double t = _min;
    for (MP_int k = 0; k < _nl; ++k) {
        t += d;
        double shares = 0.0;
        MP_int fac = 0;
        for (const auto& [name, beds] : _beds) {
            while (next[fac] < beds.size() && beds[next[fac]] < t) {
                --cur_nb[fac];
                ++next[fac];
                RAVOL_CHECK(cur_nb[fac] >= 0);
            }
            const double share = static_cast<double>(cur_nb[fac]) / static_cast<double>(beds.size());
            addAt(classIndex(name), isSandName(name), k, share);
            shares += share;
            ++fac;
        }
        // Completes the level to 1 once divided by the number of classes.
        _punavailable[k] = nbClasses - shares;
        if (!progress(1)) return;
    }
    divideBy(nbClasses);
}

}  // namespace ravol
