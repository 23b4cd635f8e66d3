#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "ChannelDomainSupport.h"
#include "kernel/foundation/base/KernelException.h"
#include "support/PoolSize.h"

namespace ravol {
namespace {

constexpr int32_t NX = 100;
constexpr int32_t NY = 60;
constexpr int32_t POINTS = 120;

/// What the block and the channel hold after a pass: per column its top, water depth and unit
/// bytes, then each point's position, normal, curvature and velocity perturbation, every double as
/// its bits.
using State = std::vector<uint64_t>;

// A sinuous channel of 120 points (enough segments for the pool), resampled with its normals,
// curvatures and velocity perturbations found on the pool under test, 20 m wide and 5 m high, across
// 100 x 60 columns of 10 m whose tops rise and fall between 1 m and 7 m: some columns lie above
// its bed and erode, others below it and fill.
class ChannelOnThePoolTest : public test::ChannelDomainTest {
protected:
    std::unique_ptr<Channel> sinuous() {
        std::vector<Point3D> positions;
        for (int32_t k = 0; k < POINTS; ++k) {
            const double x = 30.0 + 7.5 * k;
            positions.emplace_back(x, 300.0 + 120.0 * std::sin(x / 90.0), 5.0);
        }
        auto channel = std::make_unique<Channel>(&_calc, positions);
        channel->setHydraulicParameters(3.0, 20.0, 240.0, 0.001, 1.0);
        channel->computeInitialFlow();
        channel->updateHydraulics();
        return channel;
    }

    std::unique_ptr<Domain> rollingDomain() {
        auto domain = makeDomain(NX, NY);
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t i = 0; i < NX; ++i) setTop(*domain, i, j, 4.0 + 3.0 * std::sin(0.37 * i + 0.23 * j));
        }
        return domain;
    }

    static void append(State& state, double value) { state.push_back(std::bit_cast<uint64_t>(value)); }

    static State stateOf(const Domain& domain, const Channel& channel) {
        State state;
        for (int32_t j = 0; j < NY; ++j) {
            for (int32_t i = 0; i < NX; ++i) {
                const DepositionSet& column = *domain.at(i, j);
                append(state, column.getTop(false));
                append(state, column.getWaterDepth());
                for (const DepositionUnit& unit : column.units()) {
                    uint64_t bytes = 0;
                    std::memcpy(&bytes, &unit, sizeof unit);
                    state.push_back(bytes);
                }
            }
        }
        for (const ChannelPoint* p = channel.first(); p != nullptr; p = p->next()) {
            for (double value : {p->x(), p->y(), p->normal().get_abscissa(), p->normal().get_ordinate(),
                                 p->curvature(), p->velocityPerturbation()}) {
                append(state, value);
            }
        }
        return state;
    }

    /// The state after the channel's deposits (point bars, graded or not), then one move when
    /// `move`, found on a pool of `threads`, the middle point at `middleDepth` [m] mean depth;
    /// `failed` tells whether they raised.
    State after(unsigned threads, bool graded, bool erode, bool move, bool& failed,
                double middleDepth = 2.0) {
        return test::withPoolOf(threads, [&] {
            EXPECT_TRUE(_parameters.setBool("GR_PB", graded));
            auto domain = rollingDomain();
            auto channel = sinuous();
            EXPECT_GE(static_cast<size_t>(channel->pointCount()), Channel::POOL_SEGMENTS);
            ChannelPoint* middle = channel->point(channel->pointCount() / 2);
            middle->flow().init(20.0, middleDepth, 1.0, 0.0, 0.01, _parameters.getSedLoadFractions());
            failed = false;
            try {
                channel->updateDeposits(*domain, _mb, 3, erode);
                if (move) channel->movePoints(*domain, 1.0e7);
            } catch (const KernelException&) {
                failed = true;
            }
            return stateOf(*domain, *channel);
        });
    }
};

TEST_F(ChannelOnThePoolTest, GeometryDepositsAndMovesOnSeveralThreadsAsOnOne) {
    for (const bool graded : {false, true}) {
        for (const bool erode : {false, true}) {
            bool failed = true;
            const State one = after(1, graded, erode, true, failed);
            ASSERT_FALSE(failed);
            EXPECT_EQ(after(8, graded, erode, true, failed), one)
                << "graded " << graded << ", erode " << erode;
            EXPECT_FALSE(failed);
        }
    }
}

TEST_F(ChannelOnThePoolTest, CellListsOnSeveralThreadsAsOnOne) {
    // Each cell's place, elevations, bend and flow, graded or not, over a list first longer and then
    // shorter than the new one, as the lists of successive iterations are.
    const auto cells = [&](unsigned threads, bool graded) {
        return test::withPoolOf(threads, [&] {
            auto domain = rollingDomain();
            auto channel = sinuous();
            std::vector<ChannelCell> list(20000, ChannelCell(&_calc));
            State state;
            for (size_t kept : {size_t{20000}, size_t{10}}) {
                list.resize(kept, ChannelCell(&_calc));
                if (graded) {
                    channel->computeCellsGraded(*domain, list);
                } else {
                    channel->computeCells(*domain, list);
                }
                for (const ChannelCell& cell : list) {
                    state.push_back(static_cast<uint64_t>(cell.i) << 32 | static_cast<uint32_t>(cell.j));
                    state.push_back(static_cast<uint64_t>(cell.side));
                    for (double value : {cell.elevation, cell.bedElevation, cell.curvature, cell.flow.width(),
                                         cell.flow.meanDepth(), cell.flow.u1()}) {
                        append(state, value);
                    }
                }
            }
            return state;
        });
    };
    for (const bool graded : {false, true}) {
        const State one = cells(1, graded);
        EXPECT_GT(one.size(), 2000u) << "graded " << graded;
        EXPECT_EQ(cells(8, graded), one) << "graded " << graded;
    }
}

TEST_F(ChannelOnThePoolTest, TheDepositsAndTheMoveChangeBlockAndChannel) {
    // Otherwise the case above would compare blocks and channels left as they were.
    bool failed = true;
    const State untouched = stateOf(*rollingDomain(), *sinuous());
    const State deposited = after(1, false, true, false, failed);
    EXPECT_NE(deposited, untouched);
    EXPECT_NE(after(1, false, true, true, failed), deposited);
}

TEST_F(ChannelOnThePoolTest, ABedThatCannotBeFoundStopsTheDepositsWhereOneThreadStops) {
    // The middle point has no depth: the segments before it are laid, the others not.
    bool failed = false;
    const State one = after(1, false, true, false, failed, 0.0);
    ASSERT_TRUE(failed);
    EXPECT_EQ(after(8, false, true, false, failed, 0.0), one);
    EXPECT_TRUE(failed);
    EXPECT_NE(one, stateOf(*rollingDomain(), *sinuous())) << "nothing laid before the middle";
    // The whole channel lays more: compare the blocks only, the points being where they were.
    bool fine = true;
    EXPECT_NE(after(1, false, true, false, fine, 2.0), one) << "the rest laid all the same";
}

}  // namespace
}  // namespace ravol
