/*
 * Turns cores into vertical proportions: compute walks the cores, collectIntervals rewrites the
 * samples of one core as intervals, and addCore spreads them over the levels from the bottom up.
 * Until the walk ends the table holds lengths; the divisions by level thickness and core count
 * then make them average shares. _intervals is scratch space refilled for a core with samples.
 */
#include "kernel/wells/VerticalProportionCurve.h"

#include <algorithm>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/CoreSource.h"

namespace ravol {

void VerticalProportionCurve::compute(const CoreSource& cl) {
    RAVOL_CHECK(_nl == (MP_int)_punavailable.size() && _nl == (MP_int)_premoved.size() &&
                _nl == (MP_int)_psand.size());
    checkShape();
    _skipped = 0;
    const double d = levelThickness();
    // If the walk is stopped, the method leaves with undivided sums.
    if (!cl.forEach([&](const Core& core) { return addCore(core, d); })) return;
    divideByLevelThickness();
    divideBy(static_cast<MP_int>(cl.count()));
}

void VerticalProportionCurve::collectIntervals(const Core& core) {
    _intervals.clear();
    double top = core.getZ();
    for (const CoreSample& sample : core.samples()) {
        const double bottom = sample._bottom;
        if (top > bottom) {
            const MP_int iatt = classIndex(sampleClass(sample, _mode));
            // A height of 1.5 over an extent of 2 gives the factor 0.75, by which addCore scales
            // lengths taken from this sample.
            _intervals.push_back(
                {top, bottom, sample._height / (top - bottom), iatt, Facies::isSandCode(sample._facies)});
        } else {
            ++_skipped;
        }
        top = bottom;
    }
}

void VerticalProportionCurve::fillUnavailable(MP_int k, double d) {
    for (; k < _nl; ++k) _punavailable[k] += d;
}

bool VerticalProportionCurve::addCore(const Core& core, double d) {
    if (core.samples().empty()) {
        fillUnavailable(0, d);
        return true;
    }
    collectIntervals(core);
    if (_intervals.empty()) {
        fillUnavailable(0, d);
        return progress(1);
    }
    // From the deepest sample up to the first one that reaches above the levels' bottom.
    size_t i = _intervals.size() - 1;
    while (_intervals[i].top <= _min && i > 0) --i;
    if (_intervals[i].top <= _min) {
        fillUnavailable(0, d);
        return progress(1);
    }
    MP_int k = 0;
    double lb = _min;
    double lt = _min + d;
    const auto nextLevel = [&] {
        ++k;
        lb = lt;
        lt = lb + d;
    };
    const Interval* s = &_intervals[i];
    while (k < _nl && s->bottom > lt) {
        _punavailable[k] += d;
        nextLevel();
    }
    if (k < _nl && s->bottom > lb) _punavailable[k] += (s->bottom - lb) * s->g;
    while (k < _nl) {
        while (k < _nl && s->top >= lt) {
            // A sample that starts below the level fills all of it; otherwise it counts from its
            // own bottom: a sample from 2.4 to 5 in a level from 2 to 3 adds 0.6 times its factor.
            addAt(s->iatt, s->sand, k, (s->bottom < lb ? d : lt - s->bottom) * s->g);
            nextLevel();
        }
        if (k >= _nl) break;
        // Never negative, even where a hole going back up makes samples overlap.
        addAt(s->iatt, s->sand, k, std::max(0.0, (s->top - std::max(lb, s->bottom)) * s->g));
        if (i == 0) break;
        s = &_intervals[--i];
    }
    if (k < _nl) {
        _punavailable[k] += std::max(0.0, (lt - s->top) * s->g);
        fillUnavailable(k + 1, d);
    }
    return progress(1);
}

}  // namespace ravol
