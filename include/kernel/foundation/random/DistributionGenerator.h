#pragma once

#include <memory>
#include <string>

#include "kernel/foundation/random/DistributionParams.h"

namespace ravol {

class InDataFile;
class OutDataFile;
class SeedGenerator;

/// A law from which a quantity of the simulation is drawn (an overbank thickness, a base-level
/// variation, the channel scale). Every generator draws from the one shared SeedGenerator, which it
/// does not own and which outlives it.
/// A positive-only generator gives its replacement value instead of a negative draw or mean.
class DistributionGenerator {
public:
    virtual ~DistributionGenerator() = default;

    /// The next value of the law; 0 here.
    virtual double draw();
    /// The mean of the law; 0 here.
    virtual double mean() const;
    /// True when `params` describes this generator: it would build the same law; false here.
    virtual bool equals(const DistributionParams& params) const;
    virtual bool differs(const DistributionParams& params) const;
    /// Writes what the generator keeps from one draw to the next, under keys that begin with `name`;
    /// nothing here.
    virtual void save(const std::string& name, OutDataFile& file) const;
    /// Reads it back; a file without those keys (an earlier version's) leaves the generator as it is.
    /// False when a key is there but cannot be read; true here.
    virtual bool load(const std::string& name, InDataFile& file);

    /// A new generator of the record's kind: 1 uniform, 2 normal, 3 lognormal, any other constant.
    static std::unique_ptr<DistributionGenerator> create(SeedGenerator& seedGenerator,
                                                         const DistributionParams& params);

    void setPositiveOnly(bool positiveOnly) { _positiveOnly = positiveOnly; }
    bool isPositiveOnly() const { return _positiveOnly; }
    void setReplacementValue(double value) { _replacementValue = value; }
    double getReplacementValue() const { return _replacementValue; }

protected:
    explicit DistributionGenerator(SeedGenerator& seedGenerator) : _seedGenerator(&seedGenerator) {}

    /// The replacement value when the generator is positive-only and `value` is negative, else `value`.
    double positiveRule(double value) const;
    SeedGenerator& seedGenerator() const { return *_seedGenerator; }

private:
    bool _positiveOnly = false;
    double _replacementValue = 0.0;
    SeedGenerator* _seedGenerator = nullptr;
};

}  // namespace ravol
