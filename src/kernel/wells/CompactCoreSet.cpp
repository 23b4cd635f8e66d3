/*
 * Stores vertical cores compactly as one head per core and one flat run of samples, where
 * head.first marks the start of a core and the next head its end. add accepts a core whose samples
 * can be rebuilt without loss and refuses others, and rebuild turns a stored core back into a full
 * one for core and forEach.
 */
#include "kernel/wells/CompactCoreSet.h"

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/Core.h"

namespace ravol {
namespace {

/// The value every sample of the core carries.
double commonValue(const Core& core) {
    return core.samples().empty() ? UNDEFINED_REAL : core.samples().front()._value;
}

/// A sample that the set rebuilds exactly from its codes, elevations and age.
bool isPlainDeposit(const CoreSample& sample, const Core& core) {
    return sample._bottomXY.get_abscissa() == core.getLocation().get_abscissa() &&
           sample._bottomXY.get_ordinate() == core.getLocation().get_ordinate() &&
           sample._value == commonValue(core) && sample._attribute.empty() &&
           sample._label == Facies::info_of_code(sample._facies)._abbrev;
}

}  // namespace

// A refused core leaves the set unchanged, because the tests come before the first push.
bool CompactCoreSet::add(const Core& core) {
    if (!core.isVertical()) return false;
    for (const CoreSample& sample : core.samples())
        if (!isPlainDeposit(sample, core)) return false;
    _heads.push_back({core.getName(), core.getLocation().get_abscissa(), core.getLocation().get_ordinate(),
                      core.getZ(), commonValue(core), core.isStandard(), _samples.size()});
    for (const CoreSample& sample : core.samples())
        _samples.push_back(
            {sample._bottom, sample._height, sample._length, sample._age, sample._facies, sample._grain});
    return true;
}

// Offsets move by the samples already held: with 5 here, the other set's 0 and 3 become 5 and 8.
// The other set must be a different object, as _heads grows while other._heads is read.
void CompactCoreSet::append(const CompactCoreSet& other) {
    const size_t shift = _samples.size();
    for (Head head : other._heads) {
        head.first += shift;
        _heads.push_back(std::move(head));
    }
    _samples.insert(_samples.end(), other._samples.begin(), other._samples.end());
}

void CompactCoreSet::clear() {
    _heads.clear();
    _samples.clear();
}

Core CompactCoreSet::core(size_t k) const {
    RAVOL_CHECK(k < _heads.size());
    Core rebuilt("", _tracer);
    rebuild(k, rebuilt);
    return rebuilt;
}

// One Core is refilled for successive visits, so a visitor that keeps data must copy it. A visit
// returning false ends the loop.
bool CompactCoreSet::forEach(const std::function<bool(const Core&)>& visit) const {
    Core current("", _tracer);
    for (size_t k = 0; k < _heads.size(); ++k) {
        rebuild(k, current);
        if (!visit(current)) return false;
    }
    return true;
}

void CompactCoreSet::rebuild(size_t k, Core& core) const {
    const Head& head = _heads[k];
    const size_t end = k + 1 < _heads.size() ? _heads[k + 1].first : _samples.size();
    // clear must come before setStandard because it resets that flag. It also marks the core
    // vertical, which add has required.
    core.clear();
    core.setName(head.name);
    core.setLocation(Point2D(head.x, head.y));
    core.setZ(head.z);
    core.setStandard(head.standard);
    std::vector<CoreSample>& samples = core.samples();
    samples.resize(end - head.first);
    for (size_t s = head.first; s < end; ++s) {
        const Sample& compact = _samples[s];
        CoreSample& sample = samples[s - head.first];
        sample._facies = compact.facies;
        sample._length = compact.length;
        sample._height = compact.height;
        sample._bottom = compact.bottom;
        sample._bottomXY = Point2D(head.x, head.y);
        sample._age = compact.age;
        sample._grain = compact.grain;
        sample._label = Facies::info_of_code(compact.facies)._abbrev;
        sample._value = head.value;
        sample._attribute.clear();
    }
}

}  // namespace ravol
