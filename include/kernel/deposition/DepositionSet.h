#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/facies/DepositionUnitCollection.h"
#include "kernel/foundation/facies/Facies.h"

namespace ravol {

class BlockTally;
class Core;
class MassBalance;
struct GrainPiece;
class Well;

/// The deposition stack of one domain column: units of whole DU_STEP steps [m] with their age gaps
/// [iterations], bottom first in one contiguous buffer, on a basement at the relative bottom [m].
/// Besides the deposits it keeps what the channel needs at the place: water depth [m] (0 is dry),
/// erodibility profile by level of _edz [m] from _eoz [m], altered elevation of the route search [m],
/// tectonic rate [m/iteration], and the conditioning well and the block's tally it tells of every
/// change (neither owned).
/// A deposit thinner than one step waits in the residual _thr until the same facies completes a step.
/// Reads and writes its record of the simulation block: its own fields, then the base record.
/// Invariants: top >= bottom; after a deposit, erosion or base removal 0 <= _level < size of _erod
/// and _topFacies has the code of the top unit (undefined without units).
class DepositionSet : public DepositionUnitCollection {
public:
    /// Largest erodibility level count a record may hold.
    static constexpr int32_t MAX_LEVELS = 1 << 20;
    /// Longest age gap a deposit fills above a column [iterations]: a million years without a deposit.
    /// Its fillers (one unit per 255 iterations) cost a column under 12 kB, where the gap left by a
    /// saved age far above the block's would cost megabytes.
    static constexpr uint32_t MAX_AGE_GAP = 1000000;
    /// Shortest record of a column [bytes]: top facies, age, water depth, residual, level spacing and
    /// origin, level count and one level, altered elevation, pass flag, then the unit stack's three
    /// elevations and its unit count.
    static constexpr uint64_t MIN_RECORD_BYTES = 1 + 4 + 4 * 8 + 4 + 8 + 8 + 1 + 3 * 8 + 4;

    DepositionSet() : DepositionUnitCollection(0.0) {}
    DepositionSet(const DepositionSet&) = delete;
    DepositionSet& operator=(const DepositionSet&) = delete;
    ~DepositionSet() override = default;

    void setUpperLimit(double z) override;
    void setUpperLimitGeo(double z) override;
    void setReferenceElevation(double z) override;
    void setFlatteningShift(double shift) override;

    /// Asks the memory for the whole record ahead of its use: it spans several cache lines.
    void prefetch() const {
        constexpr size_t LINE = 64;
        const auto* bytes = reinterpret_cast<const char*>(this);
        for (size_t offset = 0; offset < sizeof(DepositionSet); offset += LINE)
            __builtin_prefetch(bytes + offset);
    }

    /// Joins the tally of the block the column belongs to (a column of its array), telling it of the
    /// units and elevations as they stand and then of every change.
    void joinBlock(BlockTally* tally);

    /// Links the well and hands it the column's upper limit, flattening shift and wet state.
    void attachWell(Well* well);
    void detachWell() { _well = nullptr; }
    Well* getWell() const { return _well; }

    /// Water depth above the top [m], at least 0.
    void setWaterDepth(double wd);
    double getWaterDepth() const { return _wd; }

    double getBottom() const { return _zb; }
    /// Relative top [m], plus the water depth when asked.
    double getTop(bool withWater) const { return withWater ? _zt + _wd : _zt; }
    /// Geographic top [m], plus the water depth when asked.
    double getTopGeo(bool withWater) const { return getTop(withWater) + _zref + _zflat; }
    const std::vector<DepositionUnit>& units() const { return _units; }

    /// Iteration of the last deposit.
    uint32_t age() const { return _age; }
    void setAge(uint32_t age) { _age = age; }
    Facies getTopFacies() const { return _topFacies; }
    void setTopFacies(Facies facies) { _topFacies = facies; }
    /// Thickness deposited but not yet stored in a unit [m], below one step.
    double getResidual() const { return _thr; }
    void setResidual(double thickness) { _thr = thickness; }

    /// Replaces the erodibility profile (level 0 lowest, at least one level) with its level spacing
    /// [m] (1e30 for a map without levels) and the relative elevation of level 0 [m].
    void setErodibility(const std::vector<double>& profile, double edz, double eoz);
    const std::vector<double>& erodibilityProfile() const { return _erod; }
    double levelSpacing() const { return _edz; }
    double levelOrigin() const { return _eoz; }
    int32_t level() const { return _level; }
    /// Erodibility of the level that holds the top.
    double erodibility() const { return _erod[static_cast<size_t>(_level)]; }

    double getAlteredElevation() const { return _zmod; }
    void setAlteredElevation(double z) { _zmod = z; }
    bool isUpdated() const { return _uptd; }
    void setUpdated(bool updated) { _uptd = updated; }
    double getTectonicRate() const { return _tecto; }
    void setTectonicRate(double rate) { _tecto = rate; }

    // --- Deposits and erosions (relative elevations, thicknesses [m])

    /// Stacks `x` of facies `f` deposited at iteration `a`, split into grain classes by the budget.
    void deposit(double x, Facies f, uint32_t a, MassBalance& mb);
    /// The same deposit with every unit of the normalised grain size `grain`.
    void depositWithGrain(double x, Facies f, double grain, uint32_t a, MassBalance& mb);
    void depositUpTo(double z, Facies f, uint32_t a, MassBalance& mb);
    void depositUpToWithGrain(double z, Facies f, double grain, uint32_t a, MassBalance& mb);
    /// Stacks `x` of a facies that the budget does not split as `deposit` does, but leaves the
    /// booking to the caller: returns the thickness to book [m] (with the residual it completes),
    /// 0 when nothing is stacked. Touches this column only, so that columns of their own may take
    /// their deposits at once: the block learns of it at `tellBlock`, before any other change.
    double depositUnbooked(double x, Facies f, uint32_t a);
    /// Tells the block of the deposit `depositUnbooked` stacked, on the thread that owns the block.
    void tellBlock();

    /// Removes whole steps of `x` from the top, down into the basement below the deposits;
    /// `mb` (may be null) gets back what the units lose.
    void erode(double x, MassBalance* mb);
    void erodeDownTo(double z, MassBalance* mb);
    /// Lowers the top to `z` minus the water depth under water; nothing on dry land.
    void erodeToWaterBed(double z);
    /// Removes whole steps of `x` from the bottom; the top follows when the bottom passes it.
    void removeFromBase(double x);
    /// Moves the whole column by `n` iterations of the tectonic rate.
    void applyTectonics(uint32_t n);

    /// Puts this column on top of the basement column `ds`, filling a gap with undefined units.
    void stackOnBasement(const DepositionSet& ds);
    /// Rebuilds the units as facies `f` over the column's whole thickness, carrying its whole age.
    void refillWithFacies(Facies f);
    /// Copies every field of `other` except its well link: this column has no well afterwards.
    void copyFrom(const DepositionSet& other);
    /// Exchanges the fields of the block record (and the level they give) with `other`, without
    /// copying units; positions, limits, shifts, tectonic rate and well links stay where they are.
    void swapRecord(DepositionSet& other);
    /// The same exchange, the blocks not told: for a domain that swaps a whole block in and tells its
    /// tally at once (`BlockTally::forgetAll`).
    void swapRecordUntold(DepositionSet& other);

    void updateLevelIndex();

    // --- Queries

    /// Geographic elevation of the surface at iteration `t`; 1e30 when the column cannot tell.
    double surfaceAtAge(uint32_t t) const;
    /// Facies of the unit holding geographic `z` (undefined outside) and, in `age`, its iteration.
    /// A boundary belongs to the unit above it as the walk down from the top rounds it.
    Facies faciesAt(double z, int32_t& age) const;
    /// The unit holding geographic `z` (strictly below `top`, the geographic top) by the sum of the
    /// unit thicknesses down from the top, and in `above` the age deltas of the units over it; null
    /// below the units.
    const DepositionUnit* unitByWalk(double top, double z, int64_t& above) const;
    /// The same unit found by counting whole steps down from the top, without the walk's sum of
    /// reals; null where `z` lies so near a unit boundary that the walk's rounding decides, or below
    /// the units.
    const DepositionUnit* unitByStepCount(double top, double z, int64_t& above) const;
    /// Thickness of the units of f's code between relative `z1` and `z2` [m].
    double faciesThickness(Facies f, double z1, double z2) const;
    /// Thickness-weighted mean normalised grain size between relative `z1` < `z2`; 1e30 when none.
    double meanGrainBetween(double z1, double z2) const;

    /// "Top:<abbrev> a=.. wd=.. thr=.. edz=.. eoz=.. zmod=.. uptd=..", then one line per unit.
    std::string print() const;
    /// The units from the top as core samples, one per run of a facies code; false when refused.
    bool toCore(Core& core) const;
    /// Samples the column at geographic z0 + k dz, k = 0 to n - 1, appending to each output given:
    /// the facies code, age and normalised grain of the unit there, or (255, 0, -1) outside the
    /// column. A sample on the boundary of two units belongs to the upper one; one exactly at the
    /// top is outside. Without `append` the outputs given are emptied first.
    void resample(double z0, int32_t n, double dz, std::vector<uint8_t>& facies, std::vector<int32_t>* ages,
                  std::vector<double>* grains, bool append) const;

    // --- Record of the simulation block

    BinaryWriter& write(BinaryWriter& out) const;
    std::ostream& write(std::ostream& out) const;
    /// False when the record is short or one of its counts cannot be right; the erodibility profile
    /// is then never left empty.
    bool read(BinaryReader& in);
    bool read(std::istream& in);
    /// Empty when every real of the record just read, its age and the age deltas of its units are
    /// within their limits; otherwise the first field out of them, with its value.
    std::string checkRecord() const;

private:
    /// Shared body of the deposits; without `grain` the budget chooses the grain classes.
    void depositPieces(double x, Facies f, std::optional<double> grain, uint32_t a, MassBalance& mb);
    /// `x` with the residual of the same top facies, and the new residual kept; 0 when the
    /// deposit completes no step.
    double withResidual(double x, Facies f);
    /// Moves the column's age to iteration `a`; returns the age delta of the first unit. Throws when
    /// the gap from the column's age is beyond MAX_AGE_GAP, naming it.
    uint8_t startDeposit(Facies f, uint32_t a);
    /// Stacks the pieces of a deposit of `x` [m] and tells the well; returns the steps stacked.
    int64_t stackPieces(double x, Facies f, std::optional<double> grain,
                        const std::vector<GrainPiece>& pieces, uint8_t delta);
    /// Appends `s` steps of `f` in units of at most DU_MAX_STEPS, the first carrying `delta`.
    /// Returns the thickness appended [m].
    double appendSteps(Facies f, int64_t s, uint8_t delta);
    /// Iterations carried by the units, bottom to top.
    uint64_t ageDeltaSum() const;
    /// Appends the fillers of an age gap of `d` iterations; returns what the first unit carries.
    uint8_t appendAgeGap(Facies f, uint64_t d);
    /// Drops the top unit and its age delta.
    void popTopUnit();
    /// The fields of the record, then the base record.
    bool readFields(BinaryReader& in);

    // The block's tally learns each change: steps as they come and go, moved elevations, and around
    // a change that rewrites the stack, every unit forgotten before it and learnt after it.
    void tellSteps(Facies f, int64_t steps);
    void tellMoved();
    void forgetUnits();
    void learnUnits();
    void refreshTopFacies();

    Facies _topFacies;
    uint32_t _age = 0;
    bool _uptd = false;
    /// Steps of _untoldFacies that `depositUnbooked` stacked and the block has not learnt of yet: the
    /// whole steps of one piece, which stop at the largest int32. Both fill holes of the layout: a
    /// block read or made touches fewer bytes.
    Facies _untoldFacies;
    double _wd = 0.0;
    std::vector<double> _erod = std::vector<double>(1, UNDEFINED_REAL);
    int32_t _level = 0;
    int32_t _untoldSteps = 0;
    double _edz = UNDEFINED_REAL;
    double _eoz = 0.0;
    Well* _well = nullptr;
    double _zmod = 0.0;
    double _thr = 0.0;
    double _tecto = 0.0;
    BlockTally* _tally = nullptr;
};

}  // namespace ravol
