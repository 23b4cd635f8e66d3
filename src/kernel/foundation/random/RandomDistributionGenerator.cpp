/*
 * Draws the next raw integer of the seed generator as a double.
 */
#include "kernel/foundation/random/RandomDistributionGenerator.h"

#include "kernel/foundation/random/SeedGenerator.h"

namespace ravol {

double RandomDistributionGenerator::draw() {
    return static_cast<double>(seedGenerator().next());
}

}  // namespace ravol
