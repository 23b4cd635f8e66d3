#pragma once

#include <vector>

#include "kernel/wells/Proportion.h"

namespace ravol {

/// The vertical proportion curve of a set of cores: elevation levels [m], and in each level the share of
/// every class averaged over the cores; the parts of a level that a core does not reach count as
/// unavailable. A sample whose top is not above its bottom (no thickness, or a hole going back up)
/// cannot be shared among levels and is skipped; `skippedSamples` tells how many the last computation
/// skipped.
class VerticalProportionCurve : public Proportion {
public:
    /// `mode` 1 names the classes by grain-size class, any other value by sample label.
    explicit VerticalProportionCurve(MP_int mode) : _mode(mode) {}

    void compute(const CoreSource& cl) override;
    MP_int skippedSamples() const { return _skipped; }

    MP_int _mode = 0;

private:
    /// One usable sample: its ends [m], the scale of its height to its vertical extent, its column.
    struct Interval {
        double top = 0.0;
        double bottom = 0.0;
        double g = 1.0;
        MP_int iatt = -1;
        bool sand = false;
    };

    /// Adds one core; false when the progress callback asks to stop.
    bool addCore(const Core& core, double d);
    /// Fills _intervals from the core's samples, top first.
    void collectIntervals(const Core& core);
    /// Adds d to the unavailable band from level k up.
    void fillUnavailable(MP_int k, double d);

    MP_int _skipped = 0;
    std::vector<Interval> _intervals;
};

}  // namespace ravol
