#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "ChannelTestSupport.h"
#include "kernel/channel/SegmentFootprint.h"
#include "support/PoolSize.h"

namespace ravol {
namespace {

const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

struct Shape {
    const char* name;
    std::vector<std::pair<double, double>> xy;
};

// Channels 80 m wide on 600 x 400 cells of 0.5 m, node (0, 0) at the origin, each covering more
// cells than a channel scans on one thread:
//
//   y=199.5 +-----------------------------+
//           |    ()()()  tight bends      |        loops of radius 8 m: the inner banks cross
//   -------------------------------------------->  half outside, from x = -150 to x = 450
//           |  ---------x---- NaN point   |
//           |  -------------- straight    |
//   y=0     +-----------------------------+ x=299.5
std::vector<std::pair<double, double>> loops() {
    std::vector<std::pair<double, double>> xy;
    for (int k = 0; k < 72; ++k) {
        const double angle = k * M_PI / 6.0;
        xy.emplace_back(40.0 + 2.5 * k + 8.0 * std::cos(angle), 150.0 + 8.0 * std::sin(angle));
    }
    return xy;
}

std::vector<std::pair<double, double>> line(double x0, double y0, double dx, double dy, int count) {
    std::vector<std::pair<double, double>> xy;
    for (int k = 0; k < count; ++k) xy.emplace_back(x0 + k * dx, y0 + k * dy);
    return xy;
}

std::vector<std::pair<double, double>> withNaN() {
    std::vector<std::pair<double, double>> xy = line(15.0, 72.0, 9.0, 0.3, 30);
    xy[9].first = NOT_A_NUMBER;
    return xy;
}

const Shape FOOTPRINT_SHAPES[] = {
    {"straight", line(15.0, 32.0, 11.0, 0.0, 25)},
    {"tight bends", loops()},
    {"half outside", line(-150.0, 95.0, 50.0, 1.7, 13)},
    {"NaN point", withNaN()},
};

class ChannelFootprintsTest : public test::ChannelTest {
protected:
    /// The shape as it stands at elevations 1, 1.1, 1.2 ... [m], 80 m wide, each normal square to
    /// the chord from the previous point to the next.
    std::unique_ptr<Channel> channelOf(const Shape& shape) {
        std::vector<Point3D> positions;
        for (const auto& [x, y] : shape.xy) positions.emplace_back(x, y, 1.0 + 0.1 * positions.size());
        auto channel = std::make_unique<Channel>(&_calc, positions);
        setWidths(*channel, 80.0);
        for (ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
            const ChannelPoint* before = p->prev() != nullptr ? p->prev() : p;
            const ChannelPoint* after = p->next() != nullptr ? p->next() : p;
            Vector2D normal(before->y() - after->y(), after->x() - before->x());
            p->setNormal(normal.normalize());
        }
        return channel;
    }

    /// The cells of the channel of `shape` once it has moved by a fraction of a cell, found on a
    /// pool of `threads` (the footprints of the first place kept, as between two iterations):
    /// segment, column, row and place (its bits) of every footprint cell, then column, row and
    /// elevation (its bits) of every channel cell. `kept` gets the cells kept before the move.
    std::vector<std::tuple<int32_t, int32_t, int32_t, uint64_t>> found(const Shape& shape, unsigned threads,
                                                                       size_t& kept) {
        return test::withPoolOf(threads, [&] {
            auto channel = channelOf(shape);
            kept = 0;
            for (const ChannelPoint* b = channel->first()->next(); b != nullptr; b = b->next()) {
                kept += channel->footprintCells(b->prev(), b, GRID).size();
            }
            for (ChannelPoint* p = channel->first(); p != nullptr; p = p->next()) {
                p->setPosition(Point2D(p->x() + 0.3, p->y() - 0.2));
            }
            std::vector<ChannelCell> cells;
            channel->computeCells(GRID, cells);
            std::vector<std::tuple<int32_t, int32_t, int32_t, uint64_t>> result;
            int32_t segment = 0;
            for (const ChannelPoint* b = channel->first()->next(); b != nullptr; b = b->next(), ++segment) {
                for (const auto& cell : channel->footprintCells(b->prev(), b, GRID)) {
                    result.emplace_back(segment, cell.i, cell.j, std::bit_cast<uint64_t>(cell.fraction));
                }
            }
            for (const ChannelCell& cell : cells) {
                result.emplace_back(-1, cell.i, cell.j, std::bit_cast<uint64_t>(cell.elevation));
            }
            return result;
        });
    }

    const GridParams GRID{0.5, 0.5, 600, 400, 0.0, 0.0};
};

TEST_F(ChannelFootprintsTest, FoundOnSeveralThreadsAsOnOne) {
    for (const Shape& shape : FOOTPRINT_SHAPES) {
        size_t kept = 0;
        const auto one = found(shape, 1, kept);
        EXPECT_GE(kept, Channel::POOL_FOOTPRINT_CELLS) << shape.name << ": too few cells for the pool";
        EXPECT_EQ(found(shape, 8, kept), one) << shape.name;
    }
}

TEST_F(ChannelFootprintsTest, TheBendsFoldTheirBanks) {
    // Otherwise the cases above would miss the node scan of a crossed quadrilateral.
    auto bends = channelOf(FOOTPRINT_SHAPES[1]);
    int32_t folded = 0;
    for (const ChannelPoint* b = bends->first()->next(); b != nullptr; b = b->next()) {
        const ChannelPoint* a = b->prev();
        const Point2D pa(a->x(), a->y());
        const Point2D pb(b->x(), b->y());
        const Point2D la = 40.0 * a->normal();
        const Point2D lb = 40.0 * b->normal();
        if (!SegmentFootprint(GRID, {pa + la, pb + lb, pb - lb, pa - la}).rows().convex) ++folded;
    }
    EXPECT_GT(folded, 0);
}

}  // namespace
}  // namespace ravol
