/*
 * Holds a column as a bottom-up list of units made of whole thickness steps and age deltas, so
 * deposits append at the back, erosion takes from the back, and an age is found by going down from
 * _age. A deposit passes through withResidual(), which carries thickness too thin for a step, then
 * startDeposit(), which fills the age gap, then stackPieces(). The block's tally and the well,
 * where present, are told of changes. Single edits report step differences, while edits that
 * replace the list call forgetUnits() before and learnUnits() after. A thickness placed by
 * depositUnbooked() must be told through tellBlock() before the next one.
 */
#include "kernel/deposition/DepositionSet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

#include "interface/iDomain.h"
#include "kernel/deposition/BlockTally.h"
#include "kernel/deposition/MassBalance.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

/// A thickness that a chain of real operations leaves a hair below a whole step (0.03 / 0.01 gives
/// 2.9999999999999996) still counts as that step.
constexpr double STEP_TOLERANCE = 1e-9;

/// Whole steps in a thickness [m], truncated; 0 for a negative or undefined thickness.
int64_t wholeSteps(double x) {
    // The tolerance is added after the division, so it is a fraction of a step and not a length in
    // metres.
    return std::max(0, NumericCast::saturateToInt32(x / DU_STEP + STEP_TOLERANCE));
}

/// Units of 0 steps carrying an age gap of `t` iterations (a multiple of DU_MAX_AGE_DELTA).
void appendAgeFillers(std::vector<DepositionUnit>& out, Facies f, uint64_t t) {
    // The subtraction below is unsigned: a gap that is not a multiple of T would wrap past 0 and
    // the loop would go on adding units, hence the check.
    constexpr uint64_t T = DU_MAX_AGE_DELTA;
    RAVOL_CHECK(t % T == 0);
    for (; t > 0; t -= T) out.emplace_back(f, uint8_t{0}, static_cast<uint8_t>(T));
}

/// Undefined units filling a gap of `gap` [m] between a basement and the column above it, bottom-up:
/// the thinner remainder first, then whole units. Cut from the top down, so that the remainder is
/// what the repeated subtraction leaves, and appended in reverse: linear in the units added.
void appendGapFillers(std::vector<DepositionUnit>& out, double gap) {
    // Units already in the list keep their order; the reversal starts here.
    const size_t start = out.size();
    // A zero or negative gap adds nothing, which lets stackOnBasement() call this for an overlap
    // as well.
    for (double g = gap; g > 0.0; g -= DU_MAX_STEPS * DU_STEP) {
        // A gap worth two and a half full units is cut as full, full, half and ends up bottom-up
        // as half, full, full. The remainder is at most DU_MAX_STEPS, as the narrow cast needs.
        const int64_t s = g > DU_MAX_STEPS * DU_STEP ? DU_MAX_STEPS : wholeSteps(g);
        out.emplace_back(Facies(), static_cast<uint8_t>(s), uint8_t{0});
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

/// The least room a column's units get when they grow.
constexpr size_t MIN_UNIT_ROOM = 32;

/// Steps that a count down a column may reach and still be exact in a double.
constexpr double MAX_STEP_COUNT = 1e15;

// Callers compute ages in 64 bits, where subtracting deltas can go below 0 and an unsigned _age
// can exceed the int32 range; the result stops at the nearest limit instead of wrapping.
int32_t clampedAge(int64_t age) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(age, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

/// Per-deposit scratch list of grain pieces, kept so that a deposit allocates nothing once warm.
std::vector<GrainPiece>& scratchPieces() {
    // One list per thread: the reference is good until the next call on the same thread, which
    // empties it.
    thread_local std::vector<GrainPiece> pieces;
    pieces.clear();
    return pieces;
}

}  // namespace

void DepositionSet::setUpperLimit(double z) {
    DepositionUnitCollection::setUpperLimit(z);
    if (_well != nullptr) _well->setUpperLimit(z);
}

void DepositionSet::setUpperLimitGeo(double z) {
    DepositionUnitCollection::setUpperLimitGeo(z);
    if (_well != nullptr) _well->setUpperLimitGeo(z);
}

// The tally's lowest bottom and highest top include _zref and _zflat, so a change of either marks
// the column as moved, though its units stay the same.
void DepositionSet::setReferenceElevation(double z) {
    DepositionUnitCollection::setReferenceElevation(z);
    tellMoved();
    if (_well != nullptr) _well->setReferenceElevation(z);
}

void DepositionSet::setFlatteningShift(double shift) {
    DepositionUnitCollection::setFlatteningShift(shift);
    tellMoved();
    if (_well != nullptr) _well->setFlatteningShift(shift);
}

// The column must lie in the tally's own array, since markMoved() finds its index from its
// address. A null tally leaves the column outside a block, and the tell functions then do nothing.
void DepositionSet::joinBlock(BlockTally* tally) {
    _tally = tally;
    learnUnits();
}

void DepositionSet::tellSteps(Facies f, int64_t steps) {
    if (_tally != nullptr) _tally->addSteps(f, steps);
}

void DepositionSet::tellMoved() {
    if (_tally != nullptr) _tally->markMoved(*this);
}

// Call this before the units change: it subtracts the list as it stands, so after an edit it would
// take away steps that were never added.
void DepositionSet::forgetUnits() {
    if (_tally != nullptr) _tally->addUnits(_units, -1);
}

void DepositionSet::learnUnits() {
    if (_tally == nullptr) return;
    _tally->addUnits(_units, 1);
    _tally->markMoved(*this);
}

// The well keeps its own copy of the limit, the flattening shift and the wet state, so a newly
// attached one is brought up to date here; the setters keep it so afterwards.
void DepositionSet::attachWell(Well* well) {
    _well = well;
    if (_well == nullptr) return;
    _well->setUpperLimit(_zlimit);
    _well->setFlatteningShift(_zflat);
    _well->setWet(_wd != 0.0);
}

void DepositionSet::setWaterDepth(double wd) {
    // Written so that an undefined number fails as well as a negative one.
    RAVOL_CHECK(wd >= 0.);
    _wd = wd;
    if (_well != nullptr) _well->setWet(_wd != 0.0);
}

// The level depends on the profile's length, the spacing and the origin, so it is worked out again
// once all three are set. An empty profile is refused because it would have no level to point to.
void DepositionSet::setErodibility(const std::vector<double>& profile, double edz, double eoz) {
    RAVOL_CHECK(!profile.empty() && profile.size() <= static_cast<size_t>(MAX_LEVELS));
    _erod = profile;
    _edz = edz;
    _eoz = eoz;
    updateLevelIndex();
}

// ---------------------------------------------------------------------------------------------
// Deposits and erosions

void DepositionSet::deposit(double x, Facies f, uint32_t a, MassBalance& mb) {
    depositPieces(x, f, std::nullopt, a, mb);
}

void DepositionSet::depositWithGrain(double x, Facies f, double grain, uint32_t a, MassBalance& mb) {
    depositPieces(x, f, grain, a, mb);
}

// A target at or below the top gives a thickness that is not positive, which withResidual() turns
// into no deposit at all.
void DepositionSet::depositUpTo(double z, Facies f, uint32_t a, MassBalance& mb) {
    deposit(z - _zt, f, a, mb);
}

void DepositionSet::depositUpToWithGrain(double z, Facies f, double grain, uint32_t a, MassBalance& mb) {
    depositWithGrain(z - _zt, f, grain, a, mb);
}

void DepositionSet::depositPieces(double x, Facies f, std::optional<double> grain, uint32_t a,
                                  MassBalance& mb) {
    // The residual is settled first: a deposit too thin for a step stays in _thr and returns
    // before the age, the budget or the units change.
    x = withResidual(x, f);
    if (x == 0.0) return;
    // This comes before the budget is charged, so an age gap that is refused by an exception
    // leaves the mass balance as it was.
    const uint8_t delta = startDeposit(f, a);
    std::vector<GrainPiece>& pieces = scratchPieces();
    mb.takeDeposit(x, f, pieces);
    tellSteps(f, stackPieces(x, f, grain, pieces, delta));
    tellMoved();
}

// Places a deposit without a mass balance and without touching the tally. The steps wait in
// _untoldSteps for tellBlock(), and the thickness used is returned, 0 if nothing was placed. Only
// one count and one facies can wait, so the check refuses a second deposit before the first is
// told.
double DepositionSet::depositUnbooked(double x, Facies f, uint32_t a) {
    RAVOL_CHECK(_untoldSteps == 0);
    x = withResidual(x, f);
    if (x == 0.0) return 0.0;
    const uint8_t delta = startDeposit(f, a);
    // The one piece the budget gives a facies it does not split.
    std::vector<GrainPiece>& pieces = scratchPieces();
    pieces.push_back({f.grain_size(), x});
    _untoldSteps = static_cast<int32_t>(stackPieces(x, f, std::nullopt, pieces, delta));
    _untoldFacies = f;
    return x;
}

// Passes on what depositUnbooked() held back. The count is reset at the end, so a repeated call
// adds nothing twice.
void DepositionSet::tellBlock() {
    if (_untoldSteps == 0) return;
    tellSteps(_untoldFacies, _untoldSteps);
    tellMoved();
    _untoldSteps = 0;
}

// Adds the carried residual to x and keeps the new remainder in _thr. With a step of 0.01 and
// three deposits of 0.004 of the top facies, the first two return 0 and leave 0.004 and then
// 0.008; the third makes 0.012, which is one step and leaves 0.002.
double DepositionSet::withResidual(double x, Facies f) {
    // Zero, negative, undefined and infinite thicknesses end here, before the residual is touched.
    if (!(x > 0.0) || !std::isfinite(x)) return 0.0;
    // The residual belongs to the top facies only.
    if (f == _topFacies) {
        x += _thr;
    } else {
        _thr = 0.0;
    }
    int64_t steps = wholeSteps(x);
    const double r = x - static_cast<double>(steps) * DU_STEP;
    _thr = r;
    // wholeSteps() may count a thickness a hair below a whole step as that step, which makes the
    // remainder slightly negative; it is then taken as none.
    if (r < 0.0) _thr = 0.0;
    // Rounding can also leave a full step in the remainder. The raised count matters only for the
    // test against 0 below, as the callers count the steps again from the thickness.
    if (r >= DU_STEP) {
        _thr = 0.0;
        ++steps;
    }
    return steps == 0 ? 0.0 : x;
}

uint8_t DepositionSet::startDeposit(Facies f, uint32_t a) {
    // The difference below is unsigned, so an earlier iteration would look like a huge gap.
    RAVOL_CHECK(a >= _age);
    if (a - _age > MAX_AGE_GAP)
        throw KernelException(
            "A deposit at iteration " + NumberText::integer(a) + " on a column last deposited at iteration " +
            NumberText::integer(_age) + " would fill an age gap of " + NumberText::integer(a - _age) +
            " iterations, more than the " + NumberText::integer(MAX_AGE_GAP) + " a deposit may fill");
    // The gap is measured from the old age, so this must run before _age is set. A second deposit
    // at the same iteration gets a delta of 0.
    const uint8_t delta = appendAgeGap(f, a - _age);
    _age = a;
    return delta;
}

// Adds the pieces in order, from the bottom up. A given grain replaces the grain of every piece;
// otherwise each keeps its own. Since f is a local copy, the top facies ends with the last piece's
// grain.
int64_t DepositionSet::stackPieces(double x, Facies f, std::optional<double> grain,
                                   const std::vector<GrainPiece>& pieces, uint8_t delta) {
    int64_t steps = 0;
    for (const GrainPiece& piece : pieces) {
        f.set_grain_size(grain.value_or(piece.grain));
        const int64_t s = wholeSteps(piece.thickness);
        // The top rises by the whole steps really stored, not by x, so the elevations stay in line
        // with the units.
        _zt += appendSteps(f, s, delta);
        steps += s;
        // The age gap belongs to the first unit alone; repeated on later pieces it would count the
        // same iterations again.
        delta = 0;
    }
    _topFacies = f;
    if (_well != nullptr) _well->onDeposit(_topFacies, x, _zt - x, _wd, *this);
    updateLevelIndex();
    return steps;
}

// Splits s into units of at most DU_MAX_STEPS. A count of exactly twice the maximum gives two full
// units and no empty third, while 0 steps still give one unit, which carries the age delta.
double DepositionSet::appendSteps(Facies f, int64_t s, uint8_t delta) {
    const int64_t total = s;
    // A column grows by a unit or two per deposit: room for many at once spares the early regrowths.
    if (_units.size() == _units.capacity()) _units.reserve(std::max(MIN_UNIT_ROOM, 2 * _units.capacity()));
    for (; s > DU_MAX_STEPS; s -= DU_MAX_STEPS) {
        _units.emplace_back(f, static_cast<uint8_t>(DU_MAX_STEPS), delta);
        delta = 0;
    }
    _units.emplace_back(f, static_cast<uint8_t>(s), delta);
    return static_cast<double>(total) * DU_STEP;
}

// Puts fillers on the column for the part of a gap that one unit cannot carry and returns the
// rest, which the caller must give to the next unit. With D for the largest delta, a gap of 2D + 3
// adds two fillers and returns 3; a gap of D adds none and returns D.
uint8_t DepositionSet::appendAgeGap(Facies f, uint64_t d) {
    if (d <= DU_MAX_AGE_DELTA) return static_cast<uint8_t>(d);
    const uint64_t e = d % DU_MAX_AGE_DELTA;
    appendAgeFillers(_units, f, d - e);
    return static_cast<uint8_t>(e);
}

// Takes the age back to that of the unit below. The list must not be empty, and the check keeps
// the unsigned age from going below 0.
void DepositionSet::popTopUnit() {
    const DepositionUnit& du = _units.back();
    RAVOL_CHECK(du.age_delta() <= _age);
    _age -= du.age_delta();
    _units.pop_back();
}

void DepositionSet::refreshTopFacies() {
    _topFacies = _units.empty() ? Facies() : _units.back()._facies;
}

// Takes whole steps from the top down: with 5 steps above 3, eroding 7 removes the upper unit and
// leaves 1 step. A unit cut in part keeps its age. A thickness of 0 still strips empty units from
// the top and drops the residual, while a negative or undefined one changes nothing.
void DepositionSet::erode(double x, MassBalance* mb) {
    if (!(x >= 0.0)) return;
    int64_t b = wholeSteps(x);
    while (!_units.empty() && b > 0) {
        DepositionUnit& top = _units.back();
        // Copied because popTopUnit() may destroy the unit before its facies is reported.
        const Facies facies = top._facies;
        int64_t taken = b;
        if (b < top._steps) {
            top._steps = static_cast<uint8_t>(top._steps - b);
        } else {
            taken = top._steps;
            popTopUnit();
        }
        if (mb != nullptr) mb->addEroded(static_cast<double>(taken) * DU_STEP, facies);
        tellSteps(facies, -taken);
        _zt -= static_cast<double>(taken) * DU_STEP;
        b -= taken;
    }
    while (!_units.empty() && _units.back()._steps == 0) popTopUnit();
    // What is left eats into the basement below the deposits.
    _zt -= static_cast<double>(b) * DU_STEP;
    // Once the deposits are gone, the bottom follows the top down, so the column never has a
    // negative thickness.
    if (_zt < _zb) _zb = _zt;
    tellMoved();
    refreshTopFacies();
    if (_well != nullptr) _well->onErosion(_zt, _wd, *this);
    _thr = 0.0;
    updateLevelIndex();
}

void DepositionSet::erodeDownTo(double z, MassBalance* mb) {
    if (z > _zt) return;
    erode(_zt - z, mb);
}

// Applies to a column under water only: the surface is cut to the water depth below z, and the
// eroded amount goes to no mass balance.
void DepositionSet::erodeToWaterBed(double z) {
    const double bed = z - _wd;
    if (_wd != 0.0 && _zt > bed) erode(_zt - bed, nullptr);
}

// Takes whole steps from the bottom up. _age stays as it is, because ages are counted down from
// the top and the loss of lower units does not shift those above.
void DepositionSet::removeFromBase(double x) {
    if (!(x >= 0.0)) return;
    int64_t a = wholeSteps(x);
    size_t removed = 0;
    for (; removed < _units.size() && a > 0; ++removed) {
        DepositionUnit& unit = _units[removed];
        const int64_t c = unit._steps;
        if (a < c) {
            tellSteps(unit._facies, -a);
            unit._steps = static_cast<uint8_t>(c - a);
            _zb += static_cast<double>(a) * DU_STEP;
            a = 0;
            break;
        }
        tellSteps(unit._facies, -c);
        _zb += static_cast<double>(c) * DU_STEP;
        a -= c;
    }
    // Emptied units are erased together, so the remaining ones move once and not once per unit.
    _units.erase(_units.begin(), _units.begin() + static_cast<std::ptrdiff_t>(removed));
    _zb += static_cast<double>(a) * DU_STEP;
    refreshTopFacies();
    // Removing more than the column holds lifts the base above the top. The residual absorbs the
    // excess as far as it goes, and the top is raised to the base.
    if (_zb > _zt) {
        const double overshoot = _zb - _zt;
        _thr = overshoot < _thr ? _thr - overshoot : 0.0;
        _zt = _zb;
    }
    tellMoved();
    if (_well != nullptr) _well->onBaseRemoval(_zb, _wd);
    updateLevelIndex();
}

// Both ends move by the same amount, so the thickness and the step counts stay and only the
// tally's elevations need refreshing.
void DepositionSet::applyTectonics(uint32_t n) {
    const double move = static_cast<double>(n) * _tecto;
    _zb += move;
    _zt += move;
    tellMoved();
}

void DepositionSet::stackOnBasement(const DepositionSet& ds) {
    // This comes first because the overlap case below shortens a unit in place.
    forgetUnits();
    // With no units of its own, or with a basement that reaches its top, nothing of this column
    // remains and it becomes a copy of the basement's record.
    if (_units.empty() || ds._zt >= _zt) {
        _topFacies = ds._topFacies;
        _age = ds._age;
        _thr = ds._thr;
        _units = ds._units;
        _zb = ds._zb;
        _zt = ds._zt;
        updateLevelIndex();
        learnUnits();
        return;
    }
    std::vector<DepositionUnit> stacked(ds._units);
    size_t firstKept = 0;
    appendGapFillers(stacked, _zb - ds._zt);
    if (ds._zt > _zb) {
        // Overlap: cut this column at the basement's top.
        double e = _zt;
        // Going down, e is the top of unit k and a its age. The walk stops at the unit that holds
        // the basement's top, or at the lowest one, and the units below k are left out.
        int64_t a = _age;
        size_t k = _units.size() - 1;
        for (; k > 0; --k) {
            if (e - _units[k].thickness() <= ds._zt) break;
            e -= _units[k].thickness();
            a -= _units[k].age_delta();
        }
        DepositionUnit& cut = _units[k];
        // With a step of 0.01, a unit whose top is at 5.00 over a basement at 4.97 keeps 3 steps.
        // The lowest unit is reached without a test of its bottom, so the minimum keeps the cut
        // from making it thicker.
        const int64_t kept = wholeSteps(e - ds._zt);
        cut._steps = static_cast<uint8_t>(std::min<int64_t>(kept, cut._steps));
        RAVOL_CHECK(ds.age() <= a);
        // The unit below the cut is now the basement's top, so the delta is counted again from the
        // basement's age. Its multiples of the largest delta go into fillers and the rest into the
        // cut unit.
        const uint64_t d = static_cast<uint64_t>(a - ds.age());
        cut._age_delta = static_cast<uint8_t>(d % DU_MAX_AGE_DELTA);
        appendAgeFillers(stacked, Facies(), d - d % DU_MAX_AGE_DELTA);
        firstKept = k;
    }
    stacked.insert(stacked.end(), _units.begin() + static_cast<std::ptrdiff_t>(firstKept), _units.end());
    _units.swap(stacked);
    // The top elevation, age and top facies are still this column's own; the bottom alone comes
    // from the basement.
    _zb = ds._zb;
    learnUnits();
}

// Replaces the units by one facies over the same thickness. The whole age goes in front of the
// first unit, so all refilled steps date from _age.
void DepositionSet::refillWithFacies(Facies f) {
    if (_units.empty()) return;
    forgetUnits();
    _units.clear();
    const uint8_t delta = appendAgeGap(f, _age);
    appendSteps(f, wholeSteps(_zt - _zb), delta);
    learnUnits();
}

// The column stays in its own block: the tally drops the old units and learns the copied ones. The
// well is not shared with the source, so the copy ends up with none.
void DepositionSet::copyFrom(const DepositionSet& other) {
    forgetUnits();
    DepositionUnitCollection::operator=(other);
    _topFacies = other._topFacies;
    _age = other._age;
    _uptd = other._uptd;
    _wd = other._wd;
    _erod = other._erod;
    _level = other._level;
    _edz = other._edz;
    _eoz = other._eoz;
    _well = nullptr;
    _zmod = other._zmod;
    _thr = other._thr;
    _tecto = other._tecto;
    learnUnits();
}

// Both columns must be withdrawn before the exchange, since afterwards each list sits in the other
// column and would be subtracted from the wrong tally.
void DepositionSet::swapRecord(DepositionSet& other) {
    forgetUnits();
    other.forgetUnits();
    swapRecordUntold(other);
    learnUnits();
    other.learnUnits();
}

// Exchanges the records without informing a tally; the caller has to do that. The tuples hold
// references, so the swap acts on the members themselves, and the vectors trade their storage
// without copying elements. The well, the tally and _tecto stay with their columns.
void DepositionSet::swapRecordUntold(DepositionSet& other) {
    const auto fields = [](DepositionSet& c) {
        return std::tie(c._topFacies, c._age, c._wd, c._thr, c._edz, c._eoz, c._erod, c._level, c._zmod,
                        c._uptd, c._zref, c._zb, c._zt, c._units);
    };
    auto mine = fields(*this);
    auto theirs = fields(other);
    mine.swap(theirs);
}

void DepositionSet::updateLevelIndex() {
    // A profile of one level holds every top.
    if (_erod.size() == 1) {
        _level = 0;
        return;
    }
    const int32_t last = static_cast<int32_t>(_erod.size()) - 1;
    // With an origin of 0, a spacing of 2 and a top at 5, this gives level 2. A top below the
    // origin is held at level 0 and one above the profile at the last level.
    const int32_t level = NumericCast::saturateToInt32(std::floor((_zt - _eoz) / _edz));
    _level = std::max(0, std::min(level, last));
}

// ---------------------------------------------------------------------------------------------
// Queries

double DepositionSet::surfaceAtAge(uint32_t t) const {
    if (t >= _age) return getTopGeo(false);
    if (t == 0 || _units.empty()) return UNDEFINED_REAL;
    double z = getTopGeo(false);
    int64_t age = _age;
    size_t below = _units.size();
    // Takes off units until the age is no later than t. With deltas 2, 3 and 4 from the bottom and
    // an age of 9, t = 5 removes the top unit and returns the top of the middle one.
    while (age > static_cast<int64_t>(t)) {
        if (below == 0) return UNDEFINED_REAL;
        --below;
        z -= _units[below].thickness();
        age -= _units[below].age_delta();
    }
    // The basement surface itself is never returned.
    return below > 0 ? z : UNDEFINED_REAL;
}

Facies DepositionSet::faciesAt(double z, int32_t& age) const {
    age = clampedAge(_age);
    const double top = getTopGeo(false);
    // The bottom counts as inside and the top as outside. The age has been set by now, so a miss
    // still returns the column's own age.
    if (z >= top || z < _zb + _zref + _zflat) return Facies();
    int64_t above = 0;
    // The quick count returns null when rounding could change the answer, and the exact walk then
    // decides and starts its age sum afresh.
    const DepositionUnit* unit = unitByStepCount(top, z, above);
    if (unit == nullptr) unit = unitByWalk(top, z, above);
    if (unit == nullptr) return Facies();
    age = clampedAge(static_cast<int64_t>(_age) - above);
    return unit->_facies;
}

const DepositionUnit* DepositionSet::unitByWalk(double top, double z, int64_t& above) const {
    above = 0;
    double e = top;
    for (size_t k = _units.size(); k > 0; --k) {
        const DepositionUnit& unit = _units[k - 1];
        e -= unit.thickness();
        // A point on a boundary belongs to the unit above it.
        if (z >= e) return &unit;
        above += unit.age_delta();
    }
    return nullptr;
}

const DepositionUnit* DepositionSet::unitByStepCount(double top, double z, int64_t& above) const {
    // The walk's unit bottoms drift from top - steps x DU_STEP by two roundings per unit, each
    // below 1e-15 of the elevations' magnitude; a depth farther than a generous bound of that drift
    // from every whole step count finds the unit the walk finds.
    const double magnitude = 1.0 + std::max(std::abs(top), std::abs(z)) + DU_MAX_STEPS * DU_STEP;
    const double drift = static_cast<double>(_units.size() + 2) * magnitude * 1e-12;
    const double depth = (top - z) / DU_STEP;
    // Steps down to the first unit whose bottom may reach the depth; none so near the top.
    const double reach = std::ceil(depth - drift);
    // The test is written so that an undefined value fails it too, and the upper limit keeps the
    // cast to an integer valid.
    if (!(reach >= 1 && reach <= MAX_STEP_COUNT)) return nullptr;
    const auto least = static_cast<int64_t>(reach);
    size_t k = _units.size();
    int64_t steps = 0;
    above = 0;
    // Whole blocks of units first, summed without a branch per unit.
    constexpr size_t BLOCK = 8;
    for (; k >= BLOCK; k -= BLOCK) {
        int64_t blockSteps = 0;
        int64_t blockAges = 0;
        for (size_t b = 1; b <= BLOCK; ++b) {
            blockSteps += _units[k - b]._steps;
            blockAges += _units[k - b].age_delta();
        }
        // This block may hold the unit sought, so its sums are left out and the loop below goes
        // through it unit by unit.
        if (steps + blockSteps >= least) break;
        steps += blockSteps;
        above += blockAges;
    }
    while (k > 0) {
        const DepositionUnit& unit = _units[--k];
        steps += unit._steps;
        // With 4 steps above 3, a depth of 5.5 needs at least 6 steps; the second unit reaches 7,
        // clearly past the depth, and is returned. A depth of exactly 7 lies on its bottom, within
        // the drift, and gives null.
        if (steps >= least) return static_cast<double>(steps) > depth + drift ? &unit : nullptr;
        above += unit.age_delta();
    }
    return nullptr;
}

double DepositionSet::faciesThickness(Facies f, double z1, double z2) const {
    if (z1 > z2) std::swap(z1, z2);
    if (z1 == z2 || z2 <= _zb || z1 >= _zt) return 0.0;
    double sum = 0.0;
    double c = _zb;
    for (const DepositionUnit& unit : _units) {
        // Clipped to the range: a unit from 2 to 5 adds 1 for the range 3 to 4. The loop ends at
        // the first unit to reach z2, so c moves on only to unclipped unit tops.
        const double upper = std::min(c + unit.thickness(), z2);
        if (unit._facies == f) sum += std::max(0.0, upper - std::max(c, z1));
        if (upper >= z2) break;
        c = upper;
    }
    return sum;
}

// Averages the grain weighted by thickness. h becomes the part of the range that the column
// covers: for 0 to 10 and a column from 2 to 8, 2 is taken off above and 2 below, and the sum is
// divided by 6.
double DepositionSet::meanGrainBetween(double z1, double z2) const {
    const double dist = z2 - z1;
    RAVOL_CHECK(dist > 0.);
    double h = dist;
    if (z2 > _zt) h -= z2 - _zt;
    if (_units.empty() || z2 <= _zb) return UNDEFINED_REAL;
    // Find the highest unit whose bottom lies below z2.
    size_t k = _units.size() - 1;
    double unitTop = _zt;
    // A unit whose bottom is exactly at z2 is passed over, since it shares no thickness with the
    // range.
    while (unitTop - _units[k].thickness() >= z2) {
        unitTop -= _units[k].thickness();
        if (k == 0) return UNDEFINED_REAL;
        --k;
    }
    double sum = 0.0;
    while (true) {
        const DepositionUnit& unit = _units[k];
        const double unitBottom = unitTop - unit.thickness();
        sum += unit._facies.grain_size() * (std::min(z2, unitTop) - std::max(z1, unitBottom));
        if (unitBottom <= z1) break;
        if (k == 0) {
            h -= _zb - z1;
            break;
        }
        --k;
        unitTop = unitBottom;
    }
    return h > 0.0 ? sum / h : UNDEFINED_REAL;
}

std::string DepositionSet::print() const {
    std::string text = "Top:" + _topFacies.info()._abbrev + " a=" + NumberText::integer(_age) +
                       " wd=" + NumberText::general(_wd) + " thr=" + NumberText::general(_thr) +
                       " edz=" + NumberText::general(_edz) + " eoz=" + NumberText::general(_eoz) +
                       " zmod=" + NumberText::general(_zmod) + " uptd=" + (_uptd ? "1" : "0") + "\n";
    return text + toString();
}

bool DepositionSet::toCore(Core& core) const {
    core.clear();
    core.setLocation(_location_geo);
    double cursor = getTopGeo(false);
    core.setZ(cursor);
    int64_t age = _age;
    double sum = 0.0;
    Facies current = _units.empty() ? Facies() : _units.back()._facies;
    // Ends a run of units with the same facies code. The cursor goes down to the base of the run
    // even if it is too thin for a sample, so later samples keep their depth. By now the age has
    // lost the deltas of the whole run.
    const auto closeGroup = [&]() {
        cursor -= sum;
        const bool thick = sum >= 0.01;
        sum = 0.0;
        return !thick || core.addDepositSample(current.code(), cursor, clampedAge(age), current.grain_class(),
                                               current.info()._abbrev, 0.0, "");
    };
    for (size_t k = _units.size(); k > 0; --k) {
        const DepositionUnit& unit = _units[k - 1];
        if (unit._facies.code() != current.code() && !closeGroup()) {
            core.clear();
            return false;
        }
        sum += unit.thickness();
        age -= unit.age_delta();
        current = unit._facies;
    }
    // The loop closes a run when the code changes, so the lowest run is still open here. An empty
    // column has a sum of 0 and succeeds without a sample.
    return closeGroup();
}

// Samples n points upwards from z0, dz apart. Each requested list gains exactly n entries, since
// points below the base or above the top are written as no deposit, with age 0 and grain -1.
void DepositionSet::resample(double z0, int32_t n, double dz, std::vector<uint8_t>& facies,
                             std::vector<int32_t>* ages, std::vector<double>* grains, bool append) const {
    if (!append) {
        facies.clear();
        if (ages != nullptr) ages->clear();
        if (grains != nullptr) grains->clear();
    }
    const auto write = [&](uint8_t code, int64_t age, double grain) {
        facies.push_back(code);
        if (ages != nullptr) ages->push_back(clampedAge(age));
        if (grains != nullptr) grains->push_back(grain);
    };
    const double lo = _zb + _zref + _zflat - MP_EPSILON;
    const double hi = getTopGeo(false) + MP_EPSILON;
    int64_t age = _age;
    // Brings the age down to the level before the bottom unit, so that adding each delta on the
    // way up gives every unit its own age.
    for (const DepositionUnit& unit : _units) age -= unit.age_delta();
    int32_t k = 0;
    double z = z0;
    for (; k < n && z < lo; ++k, z += dz) write(iDomain::NO_DEPOSIT, 0, -1.0);
    // Each unit's upper bound loses MP_EPSILON, so that a sample on a boundary goes to the unit above.
    double upper = lo;
    for (size_t u = 0; u < _units.size() && k < n && z < hi; ++u) {
        const DepositionUnit& unit = _units[u];
        upper += unit.thickness() - MP_EPSILON;
        age += unit.age_delta();
        for (; k < n && z < upper && z < hi; ++k, z += dz)
            write(unit._facies.code(), age, unit._facies.grain_size());
    }
    for (; k < n; ++k) write(iDomain::NO_DEPOSIT, 0, -1.0);
}

// ---------------------------------------------------------------------------------------------
// Record of the simulation block

BinaryWriter& DepositionSet::write(BinaryWriter& out) const {
    // readFields() takes the fields back in this same order, so the two must change together. The
    // level index is not stored, as it follows from the other fields.
    out.writeU8(static_cast<uint8_t>(_topFacies.raw()));
    out.writeU32(_age);
    out.writeF64(_wd);
    out.writeF64(_thr);
    out.writeF64(_edz);
    out.writeF64(_eoz);
    out.writeI32(static_cast<int32_t>(_erod.size()));
    for (double value : _erod) out.writeF64(value);
    out.writeF64(_zmod);
    out.writeBool(_uptd);
    return DepositionUnitCollection::write(out);
}

std::ostream& DepositionSet::write(std::ostream& out) const {
    BinaryWriter writer(out);
    write(writer);
    return out;
}

// The units are learned again even after a failure, because a broken record may already have
// replaced some of them and the tally must match what the column now holds.
bool DepositionSet::read(BinaryReader& in) {
    forgetUnits();
    const bool ok = readFields(in);
    learnUnits();
    return ok;
}

bool DepositionSet::readFields(BinaryReader& in) {
    uint8_t topFacies = 0;
    in.readU8(topFacies);
    _topFacies.set_raw(topFacies);
    in.readU32(_age);
    in.readF64(_wd);
    in.readF64(_thr);
    in.readF64(_edz);
    in.readF64(_eoz);
    int32_t n = 0;
    in.readI32(n);
    // The profile is replaced only by one that the record can really hold.
    if (!in.good() || n < 1 || !in.fits(static_cast<uint64_t>(n), sizeof(double), MAX_LEVELS)) return false;
    _erod.resize(static_cast<size_t>(n));
    for (double& value : _erod) in.readF64(value);
    // A shorter profile could leave the old index past its end, so it is corrected before the
    // failure return below.
    updateLevelIndex();
    in.readF64(_zmod);
    in.readBool(_uptd);
    if (!in.good()) return false;
    const bool ok = DepositionUnitCollection::read(in);
    // Repeated because the level also depends on _zt, which is not among the fields read above.
    updateLevelIndex();
    return ok && in.good();
}

bool DepositionSet::read(std::istream& in) {
    BinaryReader reader(in);
    return read(reader);
}

uint64_t DepositionSet::ageDeltaSum() const {
    // Four running sums, so that the adds of neighbouring units do not wait for each other.
    std::array<uint64_t, 4> sums{};
    // The largest multiple of four: of 10 units, 8 go through the four sums and the last 2 are
    // added to the first.
    const size_t whole = _units.size() - _units.size() % sums.size();
    for (size_t u = 0; u < whole; u += sums.size()) {
        for (size_t k = 0; k < sums.size(); ++k) sums[k] += _units[u + k].age_delta();
    }
    for (size_t u = whole; u < _units.size(); ++u) sums[0] += _units[u].age_delta();
    return sums[0] + sums[1] + sums[2] + sums[3];
}

// Returns the text of the first refusal, or an empty string if all values are in range; later
// checks do not replace an error already found.
std::string DepositionSet::checkRecord() const {
    using InputLimits::ELEVATION;
    using InputLimits::MAGNITUDE;
    std::string error = checkElevations();
    if (!error.empty()) return error;
    // A profile without levels has the undefined spacing 1e30.
    error = InputLimits::firstRefusal({{"water depth", _wd, 0.0, ELEVATION},
                                       {"residual thickness", _thr, 0.0, DU_STEP},
                                       {"erodibility level spacing", _edz, InputLimits::MIN_LAG, MAGNITUDE},
                                       {"erodibility level origin", _eoz, -ELEVATION, ELEVATION},
                                       {"altered elevation", _zmod, -ELEVATION, ELEVATION},
                                       {"age", static_cast<double>(_age), 0.0, InputLimits::ITERATION}});
    // The bottom unit cannot be older than iteration 0.
    if (error.empty())
        error = InputLimits::check("age deltas", static_cast<double>(ageDeltaSum()), 0.0,
                                   static_cast<double>(_age));
    const auto refused = std::find_if(_erod.begin(), _erod.end(), [](double value) {
        // An undefined level is accepted as it is; the range applies to the defined ones.
        return value != UNDEFINED_REAL && !InputLimits::isWithin(value, 0.0, InputLimits::ERODIBILITY);
    });
    if (error.empty() && refused != _erod.end())
        error = InputLimits::check("erodibility", *refused, 0.0, InputLimits::ERODIBILITY);
    return error;
}

}  // namespace ravol
