#pragma once

#include <map>
#include <string>
#include <vector>

#include "kernel/wells/Proportion.h"

namespace ravol {

/// Bed thicknesses of a set of cores by thickness class: the levels are classes of bed thickness [m].
/// Plain form: the share of all beds falling in each class, by facies class. Cumulative form: for the
/// sand beds of each class, the share at least as thick as each class's upper bound.
class Histogram : public Proportion {
public:
    /// `mode` 1 names the classes by grain-size class, any other value by sample label; `interval` is the
    /// number of cores between two progress reports.
    Histogram(MP_int mode, bool cumulative, MP_int interval)
        : _mode(mode), _cumulative(cumulative), _interval(interval) {}

    void compute(const CoreSource& cl) override;

    MP_int _mode = 0;
    bool _cumulative = false;
    MP_int _interval = 0;
    /// Thicknesses of the sand beds of each class [m], for the cumulative form.
    std::map<std::string, std::vector<double>> _beds;

private:
    void computeBedThickness(const CoreSource& cl);
    void computeCumulative(const CoreSource& cl);
    /// Counts one bed of thickness h in its class.
    void addBed(const CoreSample& sample, double h, double d);
};

}  // namespace ravol
