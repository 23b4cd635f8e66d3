/*
 * Tests a grid that keeps its cells row by row in one array, and an iterator that walks those
 * cells without owning them. The numbered() helper stores in each cell its own array offset, so a
 * value read back tells which cell was reached. Refusals are matched by expression and source
 * path, which pins both the test that fails and the class that made it. CountedCell shows who
 * frees the cells and how often.
 */
#include "kernel/foundation/grids/Grid2D.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/foundation/base/InvariantFailure.h"
#include "kernel/foundation/grids/Grid2DIterator.h"

namespace ravol {
namespace {

using test::failureOf;
using testing::StartsWith;

// The failure text names the file holding the check, so these two paths tell a refusal by the grid
// from one by the iterator.
const std::string GRID_SOURCE = "include/kernel/foundation/grids/Grid2D.h";
const std::string ITERATOR_SOURCE = "include/kernel/foundation/grids/Grid2DIterator.h";

std::string gridFailure(const std::string& expression) {
    return test::invariantPrefix(expression, GRID_SOURCE);
}

// Counts constructions and destructions, as a column with its own destructor would.
struct CountedCell {
    // Both counters are shared by all cells of the process, so a test sets them to 0 before it
    // builds a grid; otherwise the destructions of an earlier test would be added in.
    static inline int alive = 0;
    static inline int destroyed = 0;
    // A value other than zero tells a constructed cell from memory that was merely cleared.
    int value = 7;
    CountedCell() { ++alive; }
    // A generated copy constructor would not raise the counter while the destructor would still
    // lower it, so copies are ruled out and the grid has to construct its cells in place.
    CountedCell(const CountedCell&) = delete;
    CountedCell& operator=(const CountedCell&) = delete;
    virtual ~CountedCell() {
        --alive;
        ++destroyed;
    }
};

//   The 3 by 2 grid used below, cells numbered in array order:
//
//   j = 1 |  3  4  5
//   j = 0 |  0  1  2
//         +---------- i
void numbered(Grid2D<int>& grid) {
    // The factor 3 is the row width: cell (1, 1) gets 1 + 3 * 1 = 4. The grid must have at least 3
    // by 2 cells.
    for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 3; ++i) *grid.at(i, j) = i + 3 * j;
}

TEST(Grid2DTest, CellsLieRowByRowInOneArray) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    numbered(grid);
    EXPECT_EQ(grid.at(2, 1) - grid.at(0, 0), 5);  // the sixth element
    EXPECT_EQ(grid.at(0, 1) - grid.at(2, 0), 1);  // row 1 follows row 0
    EXPECT_EQ(grid.get_element(1, 1), grid.at(1, 1));
    EXPECT_EQ(*grid.get_element(1, 1), 4);
}

TEST(Grid2DTest, RefinementMultipliesTheCells) {
    Grid2D<int> grid(10.0, 20.0, 4, 3, 0.0, 0.0, 2);
    EXPECT_EQ(grid.get_nx(), 8);
    EXPECT_EQ(grid.get_ny(), 6);
    // The refined grid has 8 * 6 = 48 cells, and the last one lies at 7 + 8 * 5 = 47.
    EXPECT_EQ(grid.at(7, 5) - grid.at(0, 0), 47);
}

TEST(Grid2DTest, OutOfRangeAccessRaisesTheFirstFailingTest) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    // (3, 2) and (-1, 5) break a test on each index, and the one on i is reported. The extreme
    // integers show that the ranges are tested before an offset such as 3 * 2147483647 could
    // overflow. The lowest one is written as a difference because 2147483648 does not fit an int.
    const struct Case {
        int32_t i, j;
        const char* expression;
    } cases[] = {
        {3, 0, "i < _nx"},
        {0, -1, "j >= 0"},
        {-1, 5, "i >= 0"},
        {0, 2, "j < _ny"},
        {-2147483647 - 1, 0, "i >= 0"},
        {0, 2147483647, "j < _ny"},
        {3, 2, "i < _nx"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(failureOf([&] { grid.at(c.i, c.j); }), StartsWith(gridFailure(c.expression)))
            << c.i << "," << c.j;
        // The second accessor has to refuse with the same expression, from the same source file.
        EXPECT_THAT(failureOf([&] { grid.get_element(c.i, c.j); }), StartsWith(gridFailure(c.expression)))
            << c.i << "," << c.j;
    }
}

TEST(Grid2DTest, PlainCellsStartZeroFalseOrNull) {
    // A bool or a Pos has no constructor to clear it, so these cells are only zero if the grid
    // value-initialises its array.
    Grid2D<bool> flags(1.0, 1.0, 4, 3, 0.0, 0.0, 1);
    Grid2D<std::pair<int*, int*>> pairs(1.0, 1.0, 4, 3, 0.0, 0.0, 1);
    struct Pos {
        int32_t i, j;
    };
    Grid2D<Pos> positions(1.0, 1.0, 4, 3, 0.0, 0.0, 1);
    for (int32_t j = 0; j < 3; ++j) {
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_FALSE(*flags.at(i, j));
            EXPECT_EQ(pairs.at(i, j)->first, nullptr);
            EXPECT_EQ(pairs.at(i, j)->second, nullptr);
            EXPECT_EQ(positions.at(i, j)->i, 0);
            EXPECT_EQ(positions.at(i, j)->j, 0);
        }
    }
}

TEST(Grid2DTest, ResetFreesTheCellsOnceAndKeepsTheGeometry) {
    CountedCell::alive = 0;
    CountedCell::destroyed = 0;
    Grid2D<CountedCell> grid(2.0, 3.0, 3, 2, 0.0, 0.0, 1);
    EXPECT_EQ(CountedCell::alive, 6);
    grid.reset();
    EXPECT_EQ(CountedCell::alive, 0);
    EXPECT_EQ(CountedCell::destroyed, 6);
    // The counts still say 3 by 2 with no array behind them, so the index ranges alone could not
    // stop an access now.
    EXPECT_EQ(grid.get_nx(), 3);
    EXPECT_EQ(grid.get_dx(), 2.0);
    // The test for missing cells comes before the ranges: (-1, 0) reports the null array and not i
    // >= 0.
    for (auto [i, j] : {std::pair{0, 0}, std::pair{2, 1}, std::pair{-1, 0}}) {
        EXPECT_THAT(failureOf([&] { grid.at(i, j); }), StartsWith(gridFailure("_first_element != NULL")));
        EXPECT_THAT(failureOf([&] { grid.get_element(i, j); }),
                    StartsWith(gridFailure("_first_element != NULL")));
    }
    grid.reset();  // a second reset frees nothing more
    EXPECT_EQ(CountedCell::destroyed, 6);
}

TEST(Grid2DTest, DestroyingTheIteratorLeavesTheCellsAndTheGridFreesThemOnce) {
    CountedCell::alive = 0;
    CountedCell::destroyed = 0;
    {
        Grid2D<CountedCell> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
        {
            // The inner scope destroys the iterator while the grid is still alive, so a cell freed
            // by the iterator would show in the counter checked next.
            Grid2DIterator<CountedCell> walker(grid);
            walker.next_j();
            walker.reset();  // a view frees nothing
        }
        EXPECT_EQ(CountedCell::destroyed, 0);
        EXPECT_EQ(grid.at(2, 1)->value, 7);
    }
    EXPECT_EQ(CountedCell::alive, 0);
    EXPECT_EQ(CountedCell::destroyed, 6);
}

TEST(Grid2DTest, ALargerGeometryNeverReachesPastTheArray) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    // Only the counts change here: the grid now claims 30 by 20 nodes over an array that still
    // holds 6 cells.
    grid.set_geometry(GridParams(1.0, 1.0, 30, 20, 0.0, 0.0));
    // (5, 5) passes both range tests, but its offset 5 + 30 * 5 = 155 is past the 6 cells, so a
    // last test on the offset is needed.
    EXPECT_THAT(failureOf([&] { grid.at(5, 5); }), StartsWith(gridFailure("offset < _cell_count")));
    EXPECT_EQ(failureOf([&] { grid.at(1, 0); }), "");
    // The iterator refuses the whole geometry when it is built, since 600 nodes cannot fit in 6
    // cells, even though some nodes are still reachable through at().
    EXPECT_THAT(failureOf([&] { Grid2DIterator<int> walker(grid); }),
                StartsWith(test::invariantPrefix("this->geometryFitsCells()", ITERATOR_SOURCE)));
}

TEST(Grid2DTest, ReshapeReusesTheCellsOnlyWhenTheyAreEnough) {
    struct Case {
        int32_t nx;
        int32_t ny;
        bool taken;
    };
    // Six cells are at hand. 2 by 3 and 6 by 1 use them all and 1 by 1 uses one, while 4 by 2
    // needs 8 and 7 by 1 needs 7. Zero or negative counts are refused too, although their product
    // would not exceed 6.
    for (const Case& c : {Case{3, 2, true}, Case{2, 3, true}, Case{6, 1, true}, Case{1, 1, true},
                          Case{4, 2, false}, Case{7, 1, false}, Case{0, 2, false}, Case{3, -1, false}}) {
        Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
        numbered(grid);
        const int* first = grid.at(0, 0);
        EXPECT_EQ(grid.reshape(5.0, 4.0, c.nx, c.ny, -10.0, -8.0), c.taken) << c.nx << "x" << c.ny;
        // A refused reshape must leave counts, lags and origin as they were.
        EXPECT_EQ(grid.get_nx(), c.taken ? c.nx : 3);
        EXPECT_EQ(grid.get_ny(), c.taken ? c.ny : 2);
        EXPECT_EQ(grid.get_dx(), c.taken ? 5.0 : 1.0);
        EXPECT_EQ(grid.get_oy(), c.taken ? -8.0 : 0.0);
        // Same array, same values, read through the new rows.
        EXPECT_EQ(grid.at(0, 0), first);
        // The last cell holds its offset in any shape: for 2 by 3 it is (1, 2), at 1 + 2 * 2 = 5.
        // After a refusal the old 3 by 2 shape gives 5 as well.
        EXPECT_EQ(*grid.at(grid.get_nx() - 1, grid.get_ny() - 1), grid.get_nx() * grid.get_ny() - 1);
    }
    // A view never takes another geometry over cells it does not own.
    Grid2D<int> owner(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    Grid2DIterator<int> view(owner);
    // Four cells would fit in six, so the refusal comes from ownership and not from size.
    EXPECT_FALSE(view.reshape(1.0, 1.0, 2, 2, 0.0, 0.0));
    EXPECT_EQ(view.get_nx(), 3);
}

TEST(Grid2DTest, GridsOfMapsAndPairsHoldTheirValues) {
    Grid2D<std::map<int32_t, int*>> index(1.0, 1.0, 2, 2, 0.0, 0.0, 1);
    int a = 1;
    (*index.at(1, 1))[4] = &a;
    // Each cell has a map of its own: the entry stored at (1, 1) must not appear at (0, 0).
    EXPECT_TRUE(index.at(0, 0)->empty());
    EXPECT_EQ(index.at(1, 1)->at(4), &a);
}

// -- Iterator -----------------------------------------------------------------------------------

struct Place {
    int32_t i, j, cell;
};

Place placeOf(Grid2DIterator<int>& it) {
    return {it.get_i(), it.get_j(), *it.current()};
}

// Compares the indices and the cell pointer together, so a move that updates one without the other
// is caught. It holds only for a grid three cells wide filled by numbered().
void expectAt(Grid2DIterator<int>& it, int32_t i, int32_t j) {
    const Place p = placeOf(it);
    EXPECT_EQ(p.i, i);
    EXPECT_EQ(p.j, j);
    EXPECT_EQ(p.cell, i + 3 * j);
}

TEST(Grid2DIteratorTest, MovesOnA3By2Grid) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    numbered(grid);
    Grid2DIterator<int> it(grid);
    expectAt(it, 0, 0);
    EXPECT_FALSE(it.prev_i());
    EXPECT_FALSE(it.prev_j());
    EXPECT_TRUE(it.next_i());
    expectAt(it, 1, 0);
    // A move along j keeps the column: (1, 0) goes to (1, 1).
    EXPECT_TRUE(it.next_j());
    expectAt(it, 1, 1);
    EXPECT_FALSE(it.next_j());
    expectAt(it, 1, 1);
    // This call also moves the iterator to column 0 of its row and returns that cell, hence 0 + 3
    // * 1 = 3.
    EXPECT_EQ(*it.row_start(), 3);
    expectAt(it, 0, 1);
    EXPECT_TRUE(it.next_i());
    EXPECT_TRUE(it.next_i());
    EXPECT_FALSE(it.next_i());
    expectAt(it, 2, 1);
    EXPECT_TRUE(it.prev_j());
    expectAt(it, 2, 0);
    EXPECT_TRUE(it.prev_i());
    expectAt(it, 1, 0);
}

TEST(Grid2DIteratorTest, OneCellGridRefusesEveryMove) {
    Grid2D<int> grid(1.0, 1.0, 1, 1, 0.0, 0.0, 1);
    *grid.at(0, 0) = 42;
    Grid2DIterator<int> it(grid);
    EXPECT_FALSE(it.next_i());
    EXPECT_FALSE(it.prev_i());
    EXPECT_FALSE(it.next_j());
    EXPECT_FALSE(it.prev_j());
    EXPECT_FALSE(it.next());
    // Refused moves leave the iterator on the cell where it stood.
    EXPECT_EQ(it.current(), grid.at(0, 0));
    EXPECT_EQ(*it.current(), 42);
}

TEST(Grid2DIteratorTest, FullWalkVisitsTheCellsInArrayOrder) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    numbered(grid);
    std::vector<int> byMoves;
    Grid2DIterator<int> it(grid);
    while (true) {
        byMoves.push_back(*it.current());
        if (it.next_i()) continue;
        // next_j keeps the column, so the walk must return to the row start first. Without it the
        // visit would be 0, 1, 2, 5.
        it.row_start();
        if (!it.next_j()) break;
    }
    EXPECT_EQ(byMoves, (std::vector<int>{0, 1, 2, 3, 4, 5}));

    std::vector<int> bySteps;
    Grid2DIterator<int> stepper(grid);
    // next() wraps to the following row by itself. The cell is read before the first step because
    // a new iterator already stands on (0, 0).
    do {
        bySteps.push_back(*stepper.current());
    } while (stepper.next());
    EXPECT_EQ(bySteps, byMoves);
    expectAt(stepper, 2, 1);  // a refused step leaves the iterator on the last cell
}

TEST(Grid2DIteratorTest, PositioningChecksTheCell) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    numbered(grid);
    Grid2DIterator<int> it(grid);
    it.set_position(2, 1);
    expectAt(it, 2, 1);
    EXPECT_TRUE(it.prev_i());
    // Leaves the iterator at (0, 1), the place it must still hold after the refused positions
    // below.
    EXPECT_EQ(*it.row_start(), 3);
    // (3, -1) is out of range on both indices, and x is reported first.
    const struct Case {
        int32_t i, j;
        const char* expression;
    } cases[] = {
        {-1, 0, "in_x >= 0"}, {3, -1, "in_x < this->_nx"}, {0, -1, "in_y >= 0"}, {2, 2, "in_y < this->_ny"}};
    for (const Case& c : cases) {
        EXPECT_THAT(failureOf([&] { it.set_position(c.i, c.j); }),
                    StartsWith(test::invariantPrefix(c.expression, ITERATOR_SOURCE)))
            << c.i << "," << c.j;
    }
    expectAt(it, 0, 1);  // a refused position leaves the iterator where it was
}

TEST(Grid2DIteratorTest, AGridWithoutCellsCannotBeWalked) {
    Grid2D<int> grid(1.0, 1.0, 3, 2, 0.0, 0.0, 1);
    grid.reset();
    // Construction itself is refused, so an iterator never starts on a null cell pointer.
    EXPECT_THAT(failureOf([&] { Grid2DIterator<int> it(grid); }),
                StartsWith(test::invariantPrefix("this->_first_element != NULL", ITERATOR_SOURCE)));
}

}  // namespace
}  // namespace ravol
