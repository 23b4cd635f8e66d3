#pragma once

#include <string>
#include <vector>

#include "interface/iTracer.h"
#include "kernel/foundation/parameters/Constants.h"

namespace ravol {

class Core;
class CoreSample;
class CoreSource;
class OutDataFile;

/// A table of class proportions by level: one column per class (facies abbreviation, grain-size label
/// or user-class name), one row per level of a regular subdivision of [_min, _max], plus three bands
/// per level: the part of removed classes, the part without data and the sand part.
/// Level k runs from _min + k th to _min + (k + 1) th, th = (_max - _min) / _nl.
/// Subclasses fill it from cores in `compute`. Invariant once prepared: one column of _nl values per
/// class name, and _nl values in each band.
class Proportion {
public:
    Proportion() = default;
    Proportion(const Proportion&) = default;
    Proportion& operator=(const Proportion&) = default;
    virtual ~Proportion() = default;

    /// Fills the levels from the cores.
    virtual void compute(const CoreSource& cl) = 0;

    /// Levels [min, max] cut into `nl`.
    void computeByNbLevels(const std::vector<std::string>& names, const CoreSource& cl, MP_int nl, double min,
                           double max);
    /// `nl` levels of thickness `th` from `min` up; `max` is not used.
    void computeByLevelsAndThickness(const std::vector<std::string>& names, const CoreSource& cl, MP_int nl,
                                     double th, double min, double max);
    /// Levels of thickness `th` from `min` up to `max` or just above.
    void computeByThickness(const std::vector<std::string>& names, const CoreSource& cl, double th,
                            double min, double max);
    // The same over a list of cores.
    void computeByNbLevels(const std::vector<std::string>& names, const std::vector<Core>& cl, MP_int nl,
                           double min, double max);
    void computeByLevelsAndThickness(const std::vector<std::string>& names, const std::vector<Core>& cl,
                                     MP_int nl, double th, double min, double max);
    void computeByThickness(const std::vector<std::string>& names, const std::vector<Core>& cl, double th,
                            double min, double max);

    /// _max becomes _min + _nl th.
    void setLevelThickness(double th);
    /// Checks the bounds and gives every class and band _nl zeros.
    void prepare(const CoreSource& cl);
    /// Adds to the named class (and to the sand band when `sand`), or to the removed band when the name
    /// is not a class.
    void add(const std::string& name, bool sand, MP_int level, double value);
    void divideByLevelThickness();
    /// Divides every value by `n`; a count of 0 or less (nothing counted) leaves the table as it is.
    void divideBy(MP_int n);

    /// Puts the columns in the listed order; false, nothing changed, unless the list names every class
    /// once.
    bool reorderAttributes(const std::vector<std::string>& vs);
    /// Sums the listed classes into one column named `newName`, at the place of the leftmost of them.
    bool mergeAttributes(const std::vector<std::string>& vs, const std::string& newName);
    /// Moves the listed classes into the removed band.
    bool removeAttributes(const std::vector<std::string>& vs);

    MP_int nbColumns(bool removed, bool unavailable, bool total, bool withXY) const;
    /// Short title of a column; "???" past the last.
    std::string columnTitle(MP_int column, bool removed, bool unavailable, bool total, bool withXY) const;
    /// One comment line per column with its long title.
    void rowTitle(OutDataFile& file, bool removed, bool unavailable, bool total, bool withXY) const;
    /// One line of short titles, each right-aligned in 12 characters.
    void writeHeader(OutDataFile& file, bool removed, bool unavailable, bool total, bool withXY) const;
    /// One line per level from level 0 up; x and y are written unless one of them is 1e30.
    void writeValues(OutDataFile& file, bool removed, bool unavailable, bool total, double x, double y) const;

    MP_int nb_attribute() const { return static_cast<MP_int>(_att_names.size()); }
    MP_int nb_levels() const { return _nl; }
    /// (_max - _min) / _nl [m].
    double levelThickness() const { return (_max - _min) / _nl; }

    MP_int _nl = UNDEFINED_INT;
    double _min = MP_MIN_REAL_VALUE;
    double _max = MP_MAX_REAL_VALUE;
    std::vector<std::string> _att_names;
    std::vector<std::vector<double>> _patt;
    std::vector<double> _psand;
    std::vector<double> _premoved;
    std::vector<double> _punavailable;
    /// Called with 1 per step of a computation; false stops it. Unset means no reports.
    ProgressCallback _progress;

protected:
    /// Upper bound of the number of levels, so that a bad bound never asks for a huge table.
    static constexpr MP_int MAX_LEVELS = 10000000;

    /// The class a sample counts in: its grain-size label in mode 1, its label otherwise.
    static const std::string& sampleClass(const CoreSample& sample, MP_int mode);
    /// Column of the named class, or -1 for a removed class.
    MP_int classIndex(const std::string& name) const;
    /// `add` by column (-1: removed band), without the checks of `add`.
    void addAt(MP_int iatt, bool sand, MP_int level, double value) {
        if (iatt < 0) {
            _premoved[level] += value;
            return;
        }
        _patt[iatt][level] += value;
        if (sand) _psand[level] += value;
    }
    /// Raises an invariant failure unless every class column and band holds _nl values.
    void checkShape() const;
    /// Calls the progress callback with `step`; true when unset.
    bool progress(MP_int step) const { return !_progress || _progress(step); }

private:
    void setNames(const std::vector<std::string>& names);
    std::vector<std::string> titles(bool longForm, bool removed, bool unavailable, bool total,
                                    bool withXY) const;
    /// Applies `f` to every value of every class and band.
    template <typename F>
    void forEachValue(F f);
};

}  // namespace ravol
