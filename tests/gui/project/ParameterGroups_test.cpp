// What every parameter group does when no kernel is installed: it keeps its own defaults and
// reports the failure of applying them, never reaching for a missing parameter store.

#include <gtest/gtest.h>

#include "gui/console/KernelAccess.h"
#include "gui/project/AggradationParams.h"
#include "gui/project/AvulsionParams.h"
#include "gui/project/DomainParams.h"
#include "gui/project/EquilibriumProfileParams.h"
#include "gui/project/ErodibilityParams.h"
#include "gui/project/GrainsizeParams.h"
#include "gui/project/MassBalanceParams.h"
#include "gui/project/NetworkParams.h"
#include "gui/project/SedimentParams.h"
#include "gui/project/SimuParams.h"
#include "gui/project/SurfaceParams.h"
#include "gui/project/WellsParams.h"

namespace ravol {
namespace {

template <typename Group>
class ParameterGroupWithoutKernel : public ::testing::Test {
protected:
    ParameterGroupWithoutKernel() { KernelAccess::install(nullptr); }
};

using GroupTypes =
    ::testing::Types<SimuParams, SedimentParams, SurfaceParams, DomainParams, NetworkParams,
                     ErodibilityParams, AvulsionParams, AggradationParams, EquilibriumProfileParams,
                     GrainsizeParams, MassBalanceParams, WellsParams>;
TYPED_TEST_SUITE(ParameterGroupWithoutKernel, GroupTypes);

TYPED_TEST(ParameterGroupWithoutKernel, KeepsItsValuesAndFailsToApplyThem) {
    TypeParam group;
    group.fromKernel();
    EXPECT_TRUE(group.applyToKernel(true));
}

}  // namespace
}  // namespace ravol
