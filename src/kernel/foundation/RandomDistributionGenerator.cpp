/*
 * Draws by taking the next value of seedGenerator() as a double.
 */
#include "kernel/foundation/RandomDistributionGenerator.h"

#include "kernel/foundation/SeedGenerator.h"

namespace ravol {

double RandomDistributionGenerator::draw() {
    return static_cast<double>(seedGenerator().next());
}

}  // namespace ravol
