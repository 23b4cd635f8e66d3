#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "kernel/wells/CoreSource.h"

namespace ravol {

class Core;
class Tracer;

/// Cores whose samples are plain deposits of a vertical column: each sample's class text is the
/// abbreviation of its facies, its bottom point lies under the head, it carries no attribute text and
/// the value of the other samples.
/// That is what the block's columns are once their facies are recoded, and it needs 32 bytes a
/// sample where a full core sample takes several times more, so that every column of a large block
/// can be held at once. A core rebuilt from the set equals the core that was added.
class CompactCoreSet final : public CoreSource {
public:
    /// Rebuilt cores log through `tracer`, which may be null and is not owned.
    explicit CompactCoreSet(Tracer* tracer = nullptr) : _tracer(tracer) {}

    /// Appends the core; false, with nothing appended, when one of its samples is not a plain
    /// deposit of its column.
    bool add(const Core& core);
    /// Appends every core of `other`.
    void append(const CompactCoreSet& other);
    void clear();

    size_t count() const override { return _heads.size(); }
    size_t sampleCount() const { return _samples.size(); }
    /// Rebuilds the core of position k (k < count()).
    Core core(size_t k) const;
    bool forEach(const std::function<bool(const Core&)>& visit) const override;

private:
    struct Sample {
        double bottom = 0.0;
        double height = 0.0;
        double length = 0.0;
        int32_t age = 0;
        uint8_t facies = 0;
        uint8_t grain = 0;
    };
    static_assert(sizeof(Sample) == 32, "a compact sample takes 32 bytes");
    struct Head {
        std::string name;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double value = 0.0;  // the attribute value all its samples carry
        bool standard = true;
        size_t first = 0;  // position of its first sample
    };

    /// Refills `core` with the core of position k, keeping its sample storage.
    void rebuild(size_t k, Core& core) const;

    Tracer* _tracer = nullptr;
    std::vector<Head> _heads;
    // Grown in small blocks: a block's worth of samples is never copied into a doubled array.
    std::deque<Sample> _samples;
};

}  // namespace ravol
