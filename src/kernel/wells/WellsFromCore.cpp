/*
 * Turns one core, which may deviate sideways, into vertical wells standing at the centres of the
 * grid columns it crosses. createWellsFromCore has a copy of the core classified, then
 * splitIntoColumns follows the samples downward and cuts them wherever the trajectory enters
 * another column. Each cut piece goes through addColumnPiece, which drops it with a reason or
 * fuses it with the piece already held for that column. The pieces that still have samples after
 * merging and trimming become wells: the first one is the main well and owns the others as
 * children.
 */
#include "kernel/wells/WellsFromCore.h"

#include <algorithm>
#include <cmath>

#include "kernel/deposition/Domain.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/NumericCast.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/geometry/Point3D.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClassList.h"
#include "kernel/wells/Well.h"

namespace ravol {

namespace {

// Horizontal step of the walk that finds where a deviated sample leaves a column [m].
constexpr double SPLIT_STEP = 0.01;
// Two pieces of one column farther apart than this are joined by an undefined sample [m].
constexpr double MIN_GAP = 0.01;
// Slack used when addColumnPiece compares the ends of two pieces, so that pieces which merely
// touch are stacked and not taken for an overlap because of rounding [m].
constexpr double ELEVATION_TOLERANCE = 1e-6;

// Tested on the head and on each sample bottom before any walk: a NaN would spread into every
// position and elevation computed from it.
bool isFinite(const Point3D& p) {
    return std::isfinite(p.get_abscissa()) && std::isfinite(p.get_ordinate()) && std::isfinite(p.get_z());
}

// The cell holds its indices as doubles. One that does not convert to 32 bits counts as outside,
// and isInside is then not asked.
bool insideCell(const Domain& domain, const Point2D& cell) {
    int32_t i = 0;
    int32_t j = 0;
    return NumericCast::toInt32(cell.get_abscissa(), i) && NumericCast::toInt32(cell.get_ordinate(), j) &&
           domain.isInside(i, j);
}

// An empty piece headed at the centre of the cell, at elevation z.
void restartPiece(Core& piece, const Domain& domain, const Point2D& cell, double z) {
    // The indices are saturated and not refused, because a walk may cross cells outside the grid.
    // A piece headed there is tested later, in addColumnPiece.
    piece.clear();
    piece.setLocation(domain.indexToGeo(NumericCast::saturateToInt32(cell.get_abscissa()),
                                        NumericCast::saturateToInt32(cell.get_ordinate())));
    piece.setZ(z);
}

// Only the bottom and the thickness come from the caller. The rest is copied, so a sample cut by
// several columns gives the same facies, age and label to each of them. On false the reason is in
// piece.getMessage().
bool appendUnder(Core& piece, const CoreSample& sample, double bottom, double thickness) {
    return piece.addSampleAt(sample._facies, bottom, thickness, sample._age, sample._grain, sample._label,
                             sample._value, sample._attribute);
}

// Walks from p toward b by steps of SPLIT_STEP until the position leaves the current cell.
// `last` is the last position inside it, `out` the first outside; false when the walk is stuck.
bool walkOutOfCell(const Domain& domain, const Point2D& cell, const Point3D& p, const Point3D& b,
                   int64_t& steps, int64_t maxSteps, Point2D& last, Point2D& out) {
    // The step keeps the direction from p to b and has length SPLIT_STEP: for dx = 3 and dy = 4
    // the length is 5 and the step (0.006, 0.008). The caller must pass p inside the cell and b in
    // another one, otherwise the length may be zero and the division meaningless.
    const double dx = b.get_abscissa() - p.get_abscissa();
    const double dy = b.get_ordinate() - p.get_ordinate();
    const double length = std::sqrt(dx * dx + dy * dy);
    const Point2D step(dx * SPLIT_STEP / length, dy * SPLIT_STEP / length);
    last = Point2D(p.get_abscissa(), p.get_ordinate());
    for (;;) {
        out = last + step;
        // With very large coordinates a step can be lost in rounding, leaving out equal to last;
        // without this test and the step limit the loop would not end.
        if (out == last || ++steps > maxSteps) return false;
        if (domain.geoToIndex(out) != cell) return true;
        last = out;
    }
}

/// The pieces of a well that are left out, told in one warning with their count: a deviated well that
/// leaves the grid loses a piece at every column it crosses outside, and one whose samples match no
/// class leaves an empty piece at every column it crosses.
struct DroppedPieces {
    int64_t count = 0;
    std::string first;
    std::string last;

    // The first reason goes into the warning. The last one is for splitIntoColumns, which returns
    // it when no piece is left.
    void note(const std::string& why) {
        if (count++ == 0) first = why;
        last = why;
    }
    void tell(Tracer* tracer, const std::string& well) const {
        if (count == 0 || tracer == nullptr) return;
        tracer->warning(count == 1 ? first
                                   : NumberText::integer(count) + " pieces of well " + well +
                                         " ignored, the first: " + first);
    }
};

}  // namespace

// On failure pieces is left empty and message holds the reason, so callers test pieces. When
// pieces are found, message is not touched.
void splitIntoColumns(const Core& core, std::vector<Core>& pieces, const Domain& domain,
                      std::string& message) {
    pieces.clear();
    const Point3D head = core.getHead();
    Point2D cell = domain.geoToIndex(head);
    if (!isFinite(head) || !insideCell(domain, cell)) {
        message = "Head of well " + core.getName() + " not inside the grid. Well split aborted.";
        return;
    }
    DroppedPieces dropped;
    // The pieces dropped so far are still told before the split is given up, and the good ones are
    // cleared so that no partial well comes out.
    const auto fail = [&](const std::string& why) {
        dropped.tell(core.getTracer(), core.getName());
        message = why;
        pieces.clear();
    };
    Core piece(core.getName(), nullptr);
    restartPiece(piece, domain, cell, head.get_z());
    // The piece is passed by value, so it can be restarted right after. Passing &why keeps the
    // reason away from the tracer and gathers it in dropped, for one warning at the end.
    const auto add = [&](int32_t n) {
        std::string why;
        if (!addColumnPiece(core, piece, pieces, domain, n, &why)) dropped.note(why);
    };
    Point3D p = head;
    int32_t n = 0;
    for (const CoreSample& sample : core.samples()) {
        ++n;
        const std::string sampleTag =
            "sample #" + NumberText::integer(int64_t{n}) + " of well " + core.getName();
        const Point3D b(sample._bottomXY.get_abscissa(), sample._bottomXY.get_ordinate(), sample._bottom);
        if (!isFinite(b)) return fail("Bottom of " + sampleTag + " is not a finite point");
        // The walk moves along the sample by whole steps: it cannot take more than this.
        const int64_t maxSteps = NumericCast::saturateToInt32(p.distance_2d(b) / SPLIT_STEP) + int64_t{2};
        // Declared outside the loop below: the limit covers the whole sample, however many columns
        // it crosses.
        int64_t steps = 0;
        // Each turn closes the piece of one column and opens the next. A sample that ends in the
        // current column skips the loop. On entry p lies in cell, which walkOutOfCell relies on.
        while (domain.geoToIndex(b) != cell) {
            Point2D last;
            Point2D out;
            if (!walkOutOfCell(domain, cell, p, b, steps, maxSteps, last, out)) {
                return fail("The walk along " + sampleTag + " does not reach its bottom");
            }
            // The elevation at the exit is interpolated along the sample: from 100 to 90 over 2 m
            // sideways, leaving after 0.5 m gives t = 0.25, e = 97.5 and a thickness of 2.5.
            const double t = p.distance_2d(last) / p.distance_2d(b);
            double e = p.get_z() + t * (b.get_z() - p.get_z());
            const double thickness = std::abs(p.get_z() - e);
            // The thickness is taken before this clamp, so a rising stretch keeps its length while
            // its bottom stays no higher than its start: from 100 up to 100.4 gives thickness 0.4
            // and bottom 100.
            if (e > p.get_z()) e = p.get_z();
            if (!appendUnder(piece, sample, e, thickness)) return fail(piece.getMessage());
            add(n);
            // The next piece starts at the first position outside but at the elevation where the
            // last one ended, so no height is lost between the two columns.
            p = Point3D(out.get_abscissa(), out.get_ordinate(), e);
            cell = domain.geoToIndex(out);
            restartPiece(piece, domain, cell, e);
        }
        if (!appendUnder(piece, sample, std::min(b.get_z(), p.get_z()), std::abs(p.get_z() - b.get_z()))) {
            return fail(piece.getMessage());
        }
        p = b;
    }
    // The loop closes a piece only on leaving its column, so the last one is still open here. A
    // core without samples also ends here, as an empty piece that is dropped with its reason.
    add(static_cast<int32_t>(core.samples().size()));
    dropped.tell(core.getTracer(), core.getName());
    // Why the last piece was dropped: the reason when none is left.
    if (pieces.empty()) message = dropped.last;
}

// Returns false, with pieces unchanged, when the piece is dropped. The reason goes to *reason if
// given, otherwise to the core's tracer as a warning.
bool addColumnPiece(const Core& core, Core piece, std::vector<Core>& pieces, const Domain& domain, int32_t n,
                    std::string* reason) {
    const std::string tag = "#" + NumberText::integer(int64_t{n}) + " of well " + core.getName();
    const auto drop = [&](const std::string& text) {
        if (reason != nullptr)
            *reason = text;
        else if (core.getTracer() != nullptr)
            core.getTracer()->warning(text);
        return false;
    };
    // Must come first: the bottom test below reads the last sample.
    if (piece.samples().empty()) return drop("Core " + tag + " is empty. Core ignored");
    if (!insideCell(domain, domain.geoToIndex(piece.getLocation()))) {
        return drop("Top of core " + tag + " is not inside the grid. Core ignored");
    }
    if (!insideCell(domain, domain.geoToIndex(piece.samples().back()._bottomXY))) {
        return drop("Bottom of core " + tag + " is not inside the grid. Core ignored");
    }
    if (!piece.checkContinuity()) return drop(piece.getMessage() + ". Core " + tag + " ignored");

    // Heads sit at cell centres, so pieces of one column have the same location text. A match is
    // fused below and not added beside the other, which keeps one piece per column.
    Core* existing = nullptr;
    for (Core& other : pieces) {
        if (other.locationText() == piece.locationText()) existing = &other;
    }
    if (existing == nullptr) {
        pieces.push_back(piece);
        return true;
    }
    // f and g are the top and bottom of the new piece, h and l those of the one already held.
    const double f = piece.getZ();
    const double g = piece.getBottom();
    const double h = existing->getZ();
    const double l = existing->getBottom();
    // With a held piece from 100 to 90, a new one from 110 to 100 goes above and one from 90 to 80
    // below. One from 95 to 80 is neither, so it is dropped as an overlap.
    const bool above = g > h - ELEVATION_TOLERANCE;
    if (!above && !(f < l + ELEVATION_TOLERANCE)) {
        return drop("Core " + tag + " overlaps around " + NumberText::general(l) + " at cell " +
                    piece.locationText() + ". Core ignored");
    }
    // Both are copies, since the held piece may play either part and is overwritten at the end.
    Core upper = above ? piece : *existing;
    const Core lower = above ? *existing : piece;
    const double gap = above ? g - h : l - f;
    // A held piece from 100 to 90 over a new one from 80 to 70 leaves a gap of 10, filled by a
    // sample of facies 0 with its bottom at 80. It takes the age of the sample above it.
    if (gap >= MIN_GAP) {
        const Point3D lowerHead = lower.getHead();
        upper.addSample(0, lowerHead.get_abscissa(), lowerHead.get_ordinate(), lowerHead.get_z(),
                        upper.samples().back()._age, 0, Facies(0).info()._abbrev, 0.0, "");
    }
    for (const CoreSample& s : lower.samples()) {
        upper.addSample(s._facies, s._bottomXY.get_abscissa(), s._bottomXY.get_ordinate(), s._bottom, s._age,
                        s._grain, s._label, s._value, s._attribute);
    }
    *existing = upper;
    return true;
}

// Returns the main well, which owns the others, or null when refused. The text then goes to
// *reason if given, otherwise to the tracer as an error.
std::unique_ptr<Well> createWellsFromCore(Parameters* parameters, Tracer* tracer, const std::string& name,
                                          const Core& core, const UserClassList& classes,
                                          const Domain& domain, std::string* reason) {
    const auto refuse = [&](const std::string& text) {
        if (reason != nullptr)
            *reason = text;
        else if (tracer != nullptr)
            tracer->error(text);
        return nullptr;
    };
    const Point3D head = core.getHead();
    if (!domain.is_inside_nodes(domain.geoToIndex(head)))
        return refuse("Well " + name + " head at [" + head.to_string() + "]m is not inside the grid!");
    // The caller's core is const, so classes are applied to a copy. This comes before the split,
    // so that the pieces inherit the classified facies.
    Core copy(core);
    classes.classifyCore(tracer, copy);
    std::vector<Core> pieces;
    std::string why;
    splitIntoColumns(copy, pieces, domain, why);
    if (pieces.empty()) return refuse("Cannot split deviated well " + name + "!\n" + why);
    for (Core& piece : pieces) {
        // Done before the emptiness tests below, because a piece made only of undefined samples
        // can end up empty here.
        piece.mergeConsecutiveSamples(2);
        piece.trimUndefinedSamples();
    }
    // A well with nothing to honour is refused in one line; an empty piece beside others is only told.
    if (std::all_of(pieces.begin(), pieces.end(),
                    [](const Core& piece) { return piece.samples().empty(); })) {
        return refuse("Well " + name +
                      " has no sample of a known facies: its samples are undefined or match no user class");
    }
    std::unique_ptr<Well> main;
    DroppedPieces empty;
    for (size_t k = 0; k < pieces.size(); ++k) {
        Core& piece = pieces[k];
        // The suffix is the index among the pieces, not a count of wells: if piece 1 is empty, the
        // names are W and W_2; if piece 0 is empty, the main well is W_1.
        const std::string pieceName =
            k == 0 ? name : name + "_" + NumberText::integer(static_cast<int64_t>(k));
        if (piece.samples().empty()) {
            empty.note("Empty well ignored #" + NumberText::integer(static_cast<int64_t>(k)) +
                       "! Did you forget to define user classes?");
            continue;
        }
        auto well = std::make_unique<Well>(parameters, tracer, main.get());
        well->setReferenceElevation(domain.getReferenceElevation());
        // A new well has no flattening shift yet.
        const double shift = domain.getReferenceElevation();
        // Well elevations are relative to the reference elevation: with a reference of 50, a piece
        // from 120 to 100 gets bottom 50 and top 70.
        well->setBottomTop(piece.getBottom() - shift, piece.getZ() - shift);
        well->setName(pieceName);
        well->setFromCore(piece);
        // Converted in place, hence the separate variable: initialize needs both the world and the
        // local position.
        Point2D local = piece.getLocation();
        domain.world_to_local(local);
        well->initialize(piece.getLocation(), local);
        if (tracer != nullptr && tracer->isTraceConditioning()) {
            tracer->debug("Well " + pieceName + " loaded with " +
                          NumberText::integer(static_cast<int64_t>(well->bricks().size())) +
                          " deposition units [" + NumberText::general(well->bottom()) + "," +
                          NumberText::general(well->top()) +
                          "] (Height = " + NumberText::general(well->top() - well->bottom()) + ").");
        }
        if (main == nullptr) {
            main = std::move(well);
        } else {
            main->addChild(std::move(well));
        }
    }
    empty.tell(tracer, name);
    // Not null here: the test above has refused the case where all pieces are empty.
    return main;
}

}  // namespace ravol
