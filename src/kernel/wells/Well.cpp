/*
 * Follows how far a simulated column has honoured a well, whose units, called bricks here, are
 * stored from the bottom up. The state is an active level _al inside an active brick bounded by
 * _botab and _topab; an _abIndex past the last brick means the well is honoured. onDeposit,
 * onErosion and onBaseRemoval move this state, and the steering methods read it to attract or
 * repel the channel, force or block avulsions and stop aggradation. Bricks and bottom elevation
 * must be set before initialize, which puts the level at the well's bottom. Statistics and the
 * state file use the same fields.
 */
#include "kernel/wells/Well.h"

#include <algorithm>
#include <cmath>

#include "kernel/channel/ChannelPoint.h"
#include "kernel/deposition/DepositionSet.h"
#include "kernel/foundation/base/BinaryReader.h"
#include "kernel/foundation/base/BinaryWriter.h"
#include "kernel/foundation/base/InputLimits.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/Tracer.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/geometry/ShortPi.h"
#include "kernel/foundation/parameters/Parameters.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/WellStat.h"

namespace ravol {

namespace {

// Facies codes the conditioning rules name.
constexpr uint8_t CODE_UDF = toCode(FaciesCode::UNDEFINED);
constexpr uint8_t CODE_CSI = toCode(FaciesCode::CREVASSE_SPLAY_I);
constexpr uint8_t CODE_LV = toCode(FaciesCode::LEVEE);
constexpr uint8_t CODE_OB = toCode(FaciesCode::OVERBANK);
constexpr uint8_t CODE_MP = toCode(FaciesCode::MUD_PLUG);
constexpr uint8_t CODE_HP = toCode(FaciesCode::HEMIPELAGIC_PLUG);
constexpr uint8_t CODE_WL = toCode(FaciesCode::WETLAND);
constexpr uint8_t CODE_PL = toCode(FaciesCode::PELAGIC);
constexpr uint8_t SPLAY_GRAIN_CLASS = 9;

// Share of the channel depth below the surface that a channel reaches in the conditioning rules.
constexpr double CHANNEL_DEPTH_RATIO = 0.98;
// Turbiditic channels are that many times deeper than fluvial ones in the depth thresholds.
constexpr double TURBIDITE_DEPTH_SCALE = 14.0;
// Levels closer than this are the same brick bottom in a state file [m].
constexpr double BRICK_MATCH_TOLERANCE = 1e-6;
// Longest well name a state file may hold [bytes].
constexpr int32_t MAX_NAME_LENGTH = 4096;

std::string abbreviation(Facies f) {
    return f.info()._abbrev;
}

std::string pairText(const Point2D& p) {
    return NumberText::general(p.get_abscissa()) + " " + NumberText::general(p.get_ordinate());
}

std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// Surface facies the channel avoids (overbank, wetland, draping, pelagic).
bool isFloodplainFacies(Facies f) {
    const uint8_t c = f.code();
    // Relies on the codes from wetland to pelagic being consecutive.
    return c == CODE_OB || (c >= CODE_WL && c <= CODE_PL);
}

// Facies of the channel's margins (splays and levees).
bool isMarginFacies(Facies f) {
    const uint8_t c = f.code();
    // CREVASSE_SPLAY_I is a margin here and also belongs to isSandFacies and
    // isNonChannelizedFacies, so these groups overlap.
    return c >= CODE_CSI && c <= CODE_LV;
}

bool isPlugFacies(Facies f) {
    return f.code() == CODE_MP || f.code() == CODE_HP;
}

// Callers scale by 1.73, whose square is about 3, so that the curve falls to exp(-3), about 0.05,
// at the distance they divide by.
double gaussian(double x) {
    return std::exp(-(x * x));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and settings

Well::Well(Parameters* parameters, Tracer* tracer, Well* parent)
    : WellUnitCollection(0.0),
      _parent(parent),
      _undefinedBrick(),
      _splayBrick(CODE_CSI, SPLAY_GRAIN_CLASS),
      _parameters(parameters),
      _tracer(tracer) {}

Well::~Well() = default;

// Core samples run from top to bottom and bricks from bottom to top, hence the reverse walk. The
// active brick is not reset here, so initialize has to follow.
void Well::setFromCore(const Core& core) {
    _units.clear();
    const auto& samples = core.samples();
    for (auto sample = samples.rbegin(); sample != samples.rend(); ++sample) {
        _units.emplace_back(Facies(sample->_facies), sample->_height, sample->_age);
    }
}

void Well::initialize(const Point2D& worldPosition, const Point2D& localPosition) {
    _location_geo = worldPosition;
    _location = localPosition;
    _abIndex = 0;
    _botab = _zb;
    // A well without bricks gets thickness 0, so both bounds rest on its bottom.
    _topab = _zb + brickThickness(0);
    _al = _zb;
    if (isTracing()) {
        traceDebug("Init well " + _wellName + " [" + pairText(worldPosition) + "]" + activeBrickText());
    }
}

void Well::setConditioningSettings(const WellSettings& settings) {
    _settings = settings;
    for (auto& child : _children) child->setConditioningSettings(settings);
}

// The elevations held here are net of the shift, so the old one is added back before the new one
// is taken off, and repeated calls do not accumulate. With an old shift of 2 and a new one of 5, a
// level of 10 becomes 12 and then 7.
void Well::setFlatteningShift(double shift) {
    const double old = _zflat;
    _al += old;
    _botab += old;
    _topab += old;
    WellUnitCollection::setFlatteningShift(shift);
    _al -= shift;
    _botab -= shift;
    _topab -= shift;
}

void Well::setBottomTop(double zb, double zt) {
    _zb = zb;
    _zt = zt;
}

void Well::addChild(std::unique_ptr<Well> child) {
    _children.push_back(std::move(child));
}

double Well::brickThickness(int32_t p) const {
    return p >= 0 && p < static_cast<int32_t>(_units.size()) ? _units[p]._thickness : 0.0;
}

bool Well::isTracing() const {
    return _tracer != nullptr && _tracer->isTraceConditioning();
}

void Well::traceDebug(const std::string& text) const {
    if (isTracing()) _tracer->debug(text);
}

bool Well::isTurbiditeOrLobe() const {
    return _parameters != nullptr && _parameters->isTurbiditeOrLobe();
}

// " al : <al> / ab #<n> [<botab>,<topab>] :<facies>", shared by the set-up and load traces.
std::string Well::activeBrickText() const {
    // An honoured well has no brick at _abIndex, so the undefined one stands in to avoid reading
    // past the end.
    const Facies facies = isHonored() ? _undefinedBrick : _units[_abIndex]._facies;
    return " al : " + NumberText::general(_al) + " / ab #" + NumberText::integer(int64_t{_abIndex}) + " [" +
           NumberText::general(_botab) + "," + NumberText::general(_topab) + "]" + " :" +
           abbreviation(facies);
}

// ---------------------------------------------------------------------------------------------
// Facies groups and the effective brick

bool Well::isSandFacies(Facies f) {
    return f.code() >= 1 && f.code() <= CODE_CSI;
}

bool Well::isChannelizedFacies(Facies f) {
    const uint8_t c = f.code();
    return (c >= 1 && c <= 3) || isPlugFacies(f);
}

bool Well::isNonChannelizedFacies(Facies f) {
    const uint8_t c = f.code();
    return (c >= CODE_CSI && c <= CODE_OB) || (c >= CODE_WL && c <= CODE_PL);
}

bool Well::isNeutralFacies(Facies f) {
    return f.code() == CODE_UDF;
}

// Gives the facies that conditioning should honour for a brick, which may differ from the one
// stored: undefined for a thin interval closed between sands or for an index outside the well,
// splay for a thin channelized run, else the stored facies.
Facies Well::effectiveBrick(int32_t p) const {
    const int32_t n = static_cast<int32_t>(_units.size());
    if (p < 0 || p >= n) return _undefinedBrick;
    const WellUnit& brick = _units[p];

    // A thin non-sand interval between two sands is not a fact worth honouring.
    const double closure = _settings.closure;
    // Brick 0 has nothing beneath it to close the interval.
    if (closure > 0 && !isSandFacies(brick._facies) && p != 0 && brick._thickness < closure) {
        // With a closure of 1, non-sand bricks of 0.3 and 0.4 between two sands sum to 0.7, and
        // both are answered as undefined.
        double t = brick._thickness;
        int32_t up = p + 1;
        for (; up < n && !isSandFacies(_units[up]._facies); ++up) t += _units[up]._thickness;
        if (up < n) {
            int32_t down = p - 1;
            // The walk stops on brick 0 without adding it, and the next line checks that the brick
            // reached is sand.
            for (; down > 0 && !isSandFacies(_units[down]._facies); --down) t += _units[down]._thickness;
            if (isSandFacies(_units[down]._facies) && closure > t) return _undefinedBrick;
        }
    }

    // A channelized run thinner than half a channel on non-channelized ground is a splay.
    const double halfDepth = _settings.maxDepth / 2;
    // Neutral bricks count in the run. With a depth of 10 the limit is 5: a channelized brick of 2
    // under a neutral one of 1 makes a run of 3, which is thin enough for a splay.
    if (isChannelizedFacies(brick._facies) && brick._thickness < halfDepth) {
        const auto inRun = [](Facies f) { return isChannelizedFacies(f) || isNeutralFacies(f); };
        double c = brick._thickness;
        for (int32_t up = p + 1; up < n && inRun(_units[up]._facies); ++up) c += _units[up]._thickness;
        int32_t stop = p;
        while (stop > 0) {
            --stop;
            if (!inRun(_units[stop]._facies)) break;
            c += _units[stop]._thickness;
        }
        // A walk down that gets as far as brick 0 leaves the facies unchanged.
        if (c < halfDepth && stop != 0) return _splayBrick;
    }
    return brick._facies;
}

// ---------------------------------------------------------------------------------------------
// Text report and export

std::string Well::toText(int32_t detail) const {
    std::string text =
        "  Well " + _wellName + " [" + pairText(_location_geo) + "] [" + pairText(_gridIndex) + "]:\n";
    text += "    Well bottom:           " + NumberText::general(_zb) + "\n";
    text += "    Well top:              " + NumberText::general(_zt) + "\n";
    text += "    Well wet:              " + std::string(_wet ? "1" : "0") + "\n";
    text += "    Domain elevation:      " + NumberText::general(_zdom) + "\n";
    if (isHonored()) text += " >> Well honored <<\n";
    text += "    Active level:          " + NumberText::general(_al) + "\n";
    text += "    Active sample bottom:  " + NumberText::general(_botab) + "\n";
    const int32_t n = static_cast<int32_t>(_units.size());
    if (detail < 1) {
        if (isHonored()) return text;
        int64_t above = 0;
        double top = _zt;
        // Steps over the bricks that lie wholly above the active level.
        for (int32_t q = n - 1; q >= 0 && top - _units[q]._thickness > _al; --q) {
            top -= _units[q]._thickness;
            ++above;
        }
        const WellUnit& active = _units[_abIndex];
        text += "      Active sample #" + padRight(NumberText::integer(above) + ":", 9) + "[" +
                NumberText::general(top - active._thickness) + " => " + NumberText::general(top) + "]\n";
        text += "      Active sample thickness:" + NumberText::general(active._thickness) + "\n";
        text += "      Active sample facies:   " + abbreviation(active._facies) + " \n";
        return text;
    }
    double top = _zt;
    for (int32_t q = n - 1; q >= 0; --q) {
        const WellUnit& brick = _units[q];
        const double bottom = top - brick._thickness;
        // The bottom counts as inside and the top does not, so a level on a boundary marks the
        // upper brick.
        const bool active = top > _al && _al >= bottom;
        text += std::string(active ? "    <<<" : "       ") + "Sample #" +
                padRight(NumberText::integer(int64_t{n - q}) + ":", 4) + " " + abbreviation(brick._facies) +
                " (" + NumberText::integer(int64_t{brick._facies.code()}) + ") : [" +
                NumberText::general(bottom) + " => " + NumberText::general(top) +
                "] - th=" + NumberText::general(brick._thickness) + "\n";
        top = bottom;
    }
    return text;
}

// Adjacent bricks of equal facies become one sample, added from the top down. The reference
// elevation and the flattening shift are added back to leave the well's own frame.
bool Well::toCore(Core& core) const {
    core.clear();
    core.setLocation(_location_geo);
    const double geoTop = _zref + _zt + _zflat;
    core.setZ(geoTop);
    double bottom = geoTop;
    int32_t q = static_cast<int32_t>(_units.size()) - 1;
    while (q >= 0) {
        const uint8_t code = _units[q]._facies.code();
        double thickness = 0.0;
        for (; q >= 0 && _units[q]._facies.code() == code; --q) thickness += _units[q]._thickness;
        // The inner loop stopped one brick below the run, so q + 1 is its lowest brick, which
        // supplies grain class and label.
        const Facies lowest = _units[q + 1]._facies;
        bottom -= thickness;
        // bottom has already moved, so lower samples keep their elevation when a thin run is
        // dropped.
        if (thickness < 0.01) continue;
        if (!core.addDepositSample(code, bottom, 0, lowest.grain_class(), abbreviation(lowest), 0.0, "")) {
            // A half-filled core is not handed back.
            core.clear();
            return false;
        }
    }
    return true;
}

}  // namespace ravol

namespace ravol {

// ---------------------------------------------------------------------------------------------
// Honouring the column's deposits

template <typename Text>
void Well::traceCase(Text text) const {
    // The text comes from a function so that it is built when tracing is on and costs nothing
    // otherwise.
    if (isTracing()) _tracer->debug("Well " + _wellName + text());
}

double Well::depthScale() const {
    return isTurbiditeOrLobe() ? TURBIDITE_DEPTH_SCALE : 1.0;
}

void Well::failNature(const std::string& what, Facies f) const {
    if (_tracer != nullptr) {
        _tracer->fatal(what + " is not Erodable, Non-Erodable or Neutral!! (" +
                       NumberText::integer(int64_t{f.code()}) + ")");
    }
    // Throws after the report, so callers can rely on not getting control back.
    throw KernelException::invariant("false", __FILE__, __LINE__);
}

// Reads the active brick, so it must not be called on an honoured well.
std::string Well::newBrickText() const {
    return ": New ab #" + NumberText::integer(int64_t{_abIndex}) + " [" + NumberText::general(_botab) + "," +
           NumberText::general(_topab) + "]" + " al = " + NumberText::general(_al) + " : " +
           abbreviation(_units[_abIndex]._facies);
}

// Raises the level to the top of the active brick and makes the next brick active. True means the
// last brick has been passed; y is then left as it was.
bool Well::nextActiveBrick(Facies* y) {
    _al = _topab;
    if (isHonored()) return true;
    _botab += _units[_abIndex]._thickness;
    ++_abIndex;
    if (!isHonored()) {
        _topab = _botab + _units[_abIndex]._thickness;
        if (y != nullptr) *y = effectiveBrick(_abIndex);
        traceCase([&] { return newBrickText(); });
        return false;
    }
    // _botab has already been raised to the top of the last brick, so level and bounds collapse
    // onto it, the same state that locateActiveBrick sets for an honoured well.
    _topab = _botab;
    _al = _botab;
    // Child wells stay silent here.
    if (_parent == nullptr && _tracer != nullptr)
        _tracer->info("Well " + _wellName + ": Completely honored!");
    return true;
}

// Undoes one step of nextActiveBrick, lowering the level to the old brick's bottom. True means
// that brick 0 is now active.
bool Well::previousActiveBrick(Facies* y) {
    _al = _botab;
    if (_abIndex == 0) return true;
    const bool wasHonored = isHonored();
    --_abIndex;
    _botab -= _units[_abIndex]._thickness;
    // Coming back from the honoured state, _topab is already the top of the last brick.
    if (wasHonored) {
        if (_tracer != nullptr) _tracer->info("Well " + _wellName + ": Reactivated!");
    } else {
        _topab = _botab + _units[_abIndex]._thickness;
    }
    if (y != nullptr) *y = effectiveBrick(_abIndex);
    traceCase([&] { return newBrickText(); });
    return _abIndex == 0;
}

// Crosses bricks one at a time, so that the bounds move along with the level. With bricks 0 to 2
// and 2 to 5 and a level of 1, moving to 3 activates the second brick and returns false; moving to
// 6 honours the well, returns true and leaves the level at 5.
bool Well::moveActiveLevel(double x, Facies* y) {
    if (x > _al) {
        while (x > _topab) {
            if (nextActiveBrick(y)) return true;
        }
    } else {
        while (x < _botab) {
            if (previousActiveBrick(y)) return true;
        }
    }
    _al = x;
    return false;
}

// Cases A of a wet well: the water surface, not the deposit, decides how far the well is honoured.
bool Well::followsWater(const std::string& tag, double wd, double low, const std::string& lowName) {
    // The water surface lies wd above the column's surface, so callers set _zdom first. low is the
    // deposit's base or the eroded surface. True means that one of the cases applied and the
    // caller must stop.
    const double twat = _zdom + wd;
    const std::string head = ": " + tag + " Case ";
    if (_zb > twat) {
        traceCase([&] {
            return head + "A1 twat=" + NumberText::general(twat) + " < zb=" + NumberText::general(_zb);
        });
    } else if (_zb < twat && twat < _zt) {
        // For example, a surface at 3 under 4 of water gives 7; in a well from 0 to 10 an active
        // level of 5 lies between the two and is raised to 7.
        if (_zdom < _al && _al < twat) {
            moveActiveLevel(twat);
            traceCase([&] { return head + "A2a al=twat=" + NumberText::general(_al); });
        } else {
            traceCase([&] {
                return head + "A2b al=" + NumberText::general(_al) + " < zdom=" + NumberText::general(_zdom);
            });
        }
    } else if (twat > _zt && _zdom < _zt) {
        // The water stands above the well, so the level goes right up to the top.
        moveActiveLevel(_zt);
        traceCase([&] { return head + "A3 al=zt=" + NumberText::general(_al); });
    } else if (low > _zt) {
        traceCase([&] {
            return head + "A4 " + lowName + "=" + NumberText::general(low) +
                   " > zt=" + NumberText::general(_zt);
        });
    } else {
        return false;
    }
    return true;
}

// zdep is the base of the deposit and th its thickness. The column must already contain the
// deposit, because the loop compares its last unit with facies. Cases B and C leave the level
// alone, where the deposit lies outside the well or its surface is still under the active level.
void Well::onDeposit(Facies facies, double th, double zdep, double wd, const DepositionSet& column) {
    RAVOL_CHECK(th > 0.);
    RAVOL_CHECK((wd > 0. && is_wet()) || !is_wet());
    _zdom = zdep + th;
    if (_wet && followsWater("Dep.", wd, zdep, "zdep")) return;
    Facies y = effectiveBrick(_abIndex);
    if (_zdom < _zb) {
        traceCase([&] {
            return ": Dep. Case B1 zdom=" + NumberText::general(_zdom) + " < zb=" + NumberText::general(_zb);
        });
        return;
    }
    if (zdep > _zt) {
        traceCase([&] {
            return ": Dep. Case B2 zdep=" + NumberText::general(zdep) + " > zt=" + NumberText::general(_zt);
        });
        return;
    }
    if (_al > _zdom) {
        traceCase([&] {
            return ": Dep. Case C zdom=" + NumberText::general(_zdom) + " < al=" + NumberText::general(_al);
        });
        return;
    }
    // Bricks deeper than 0.98 of a channel depth under the new surface are out of a channel's
    // reach, so the level jumps over them: surface 20 and depth 10 give 20 - 9.8 = 10.2.
    const double zmin = _zdom - CHANNEL_DEPTH_RATIO * _settings.maxDepth;
    if (zmin > _al) {
        const bool atEnd = moveActiveLevel(zmin, &y);
        traceCase([&] { return ": Dep. Case D al=zmin=" + NumberText::general(_al); });
        if (atEnd) return;
    }
    depositLoop(facies, zdep, y, column);
}

// Works through the bricks under the new surface, one per turn. Each continue follows a step to
// the next brick, so the loop comes to an end at the latest when the well is honoured.
void Well::depositLoop(Facies facies, double zdep, Facies& y, const DepositionSet& column) {
    for (;;) {
        // The part of the deposit below the active level has been dealt with.
        if (_al > zdep) {
            zdep = _al;
            traceCase([&] { return ": Dep. Case E zdep=al=" + NumberText::general(_al); });
        }
        // Such a brick accepts a deposit of whatever facies.
        if (isNonChannelizedFacies(y) || isNeutralFacies(y)) {
            if (_zdom > _topab) {
                const bool honored = nextActiveBrick(&y);
                traceCase([&] { return ": Dep. Case F1 al=" + NumberText::general(_al); });
                if (honored) return;
                continue;
            }
            _al = _zdom;
            traceCase([&] { return ": Dep. Case F2 al=zdom=" + NumberText::general(_al); });
            return;
        }
        // A brick in none of the three groups ends the run with an exception.
        if (!isChannelizedFacies(y)) failNature("Active brick", y);
        if (!isChannelizedFacies(facies)) {
            depositOverChannel(facies, zdep);
            return;
        }
        // After case E, zdep can differ from the level only by lying above it, which leaves a
        // stretch of older column in between. Down to the level, the column may be at most 20%
        // non-channelized: 3 out of 10 gives 0.3 and the level stays.
        if (zdep != _al) {
            const auto& units = column.units();
            if (units.empty() || units.back()._facies.code() != facies.code()) {
                throw KernelException::invariant("tmpb->nature() == facies", __FILE__, __LINE__);
            }
            const double pob = columnNonChannelizedRatio(column, _zdom);
            if (pob > 0.2) {
                traceCase([&] { return ": Dep. Case G0 pob=" + NumberText::general(pob); });
                return;
            }
        }
        if (_zdom > _topab) {
            const bool honored = nextActiveBrick(&y);
            traceCase([&] { return ": Dep. Case G1 al=" + NumberText::general(_al); });
            if (honored) return;
            continue;
        }
        _al = _zdom;
        traceCase([&] { return ": Dep. Case G2 al=zdom=" + NumberText::general(_al); });
        // A remainder under 0.1, or 1.4 at turbidite scale, is treated as honoured.
        if (_topab - _al < 0.1 * depthScale()) {
            nextActiveBrick(&y);
            traceCase([&] { return ": Dep. Case G3 al=" + NumberText::general(_al); });
        }
        return;
    }
}

// A non-channelized deposit over a channelized active brick: the brick is left once enough
// non-channelized well bricks lie below the new surface.
void Well::depositOverChannel(Facies facies, double zdep) {
    if (isNeutralFacies(facies)) {
        traceCase([&] { return ": Dep. Case H1 or H2 for neutral deposit al=" + NumberText::general(_al); });
        return;
    }
    if (!isNonChannelizedFacies(facies)) failNature("Deposited brick", facies);
    // The brick must be buried completely before it can be left.
    if (_topab > _zdom) {
        traceCase([&] { return ": Dep. Case H1 al=" + NumberText::general(_al); });
        return;
    }
    const int32_t n = static_cast<int32_t>(_units.size());
    double bottom = _botab;
    double total = _topab - _al;
    double nc = 0.0;
    double zob = zdep;
    for (int32_t q = _abIndex; q < n && bottom < _zdom; ++q) {
        const double th = _units[q]._thickness;
        bottom += th;
        // The effective facies is used, so closed intervals count as neutral and thin channel runs
        // as non-channelized.
        const Facies f = effectiveBrick(q);
        if (!isNeutralFacies(f)) total += th;
        if (isNonChannelizedFacies(f)) {
            nc += th;
            // Ends as the top of the highest non-channelized brick met, capped at the surface, and
            // becomes the new level when the share reaches one half.
            zob = std::min(bottom, _zdom);
        }
    }
    const double pob = total > 0 ? nc / total : nc;
    if (pob < 0.5) {
        traceCase([&] {
            return ": Dep. Case H2 al=" + NumberText::general(_al) + " as zob=" + NumberText::general(zob) +
                   " and pob=" + NumberText::general(pob);
        });
        return;
    }
    moveActiveLevel(zob);
    traceCase([&] {
        return ": Dep. Case H3 al=zob=" + NumberText::general(_al) + " as pob=" + NumberText::general(pob);
    });
}

// Share of non-channelized deposits in the column between `start` and the active level. Units of
// undefined facies, and any bare basement between the deposits and the active level, do not count.
double Well::columnNonChannelizedRatio(const DepositionSet& column, double start) const {
    // With start 10 and level 4, a column of 2 overbank, 3 channel and 1 undefined from the top
    // down counts 6 - 1 = 5 in total, 2 of them non-channelized, and answers 0.4.
    double total = start - _al;
    double nc = 0.0;
    double z = start;
    const auto& units = column.units();
    for (auto unit = units.rbegin(); unit != units.rend() && z > _al; ++unit) {
        const double h = unit->thickness();
        // A unit that straddles the active level counts for the part above it.
        const double part = z - h >= _al ? h : z - _al;
        if (isNeutralFacies(unit->_facies)) {
            total -= part;
        } else if (isNonChannelizedFacies(unit->_facies)) {
            nc += part;
        }
        z -= h;
    }
    if (z > _al) total -= z - _al;
    return total > 0 ? nc / total : 0.0;
}

// Unlike a deposit, erosion may lower the active level, which makes honoured bricks active again.
// A surface below the level gives a ratio of 0, so the 20% test matters just where the level would
// rise.
void Well::onErosion(double z, double wd, const DepositionSet& column) {
    RAVOL_CHECK((wd > 0. && is_wet()) || !is_wet());
    _zdom = z;
    if (_wet && followsWater("ErD.", wd, z, "z")) return;
    if (z < _zb) {
        traceCase([&] {
            return ": ErD. Case B1 zdom=" + NumberText::general(_zdom) + " < zb=" + NumberText::general(_zb);
        });
        return;
    }
    if (column.units().empty()) return;
    if (z != _al) {
        const double pob = columnNonChannelizedRatio(column, z);
        if (pob > 0.2) {
            traceCase([&] { return ": ErD. Case G0 pob=" + NumberText::general(pob); });
            return;
        }
    }
    moveActiveLevel(z);
    traceCase([&] { return ": ErD. Case None al=z=" + NumberText::general(z); });
}

// The surface can rise to the new base but not sink to it: surface 5, base 7 and level 4 give 7
// for both surface and level in a well that extends beyond 7.
void Well::onBaseRemoval(double b, double wd) {
    RAVOL_CHECK((wd > 0. && is_wet()) || !is_wet());
    if (b > _zdom) _zdom = b;
    if (_al > _zdom) {
        traceCase([&] {
            return ": ErU. Case C zdom=" + NumberText::general(_zdom) + " < al=" + NumberText::general(_al);
        });
        return;
    }
    if (b > _al) moveActiveLevel(b);
}

}  // namespace ravol

namespace ravol {

// ---------------------------------------------------------------------------------------------
// Steering the channel

double Well::ramp(double x, double lim1, double lim2) {
    RAVOL_CHECK(lim1 <= lim2);
    if (x > lim2) return 1.0;
    if (x < lim1) return 0.0;
    // A step rather than a ramp when both limits meet.
    if (lim2 == lim1) return 1.0;
    return (x - lim1) / (lim2 - lim1);
}

// Distance a channel axis has to keep from the well so as not to cut the topmost passed brick that
// is not channelized. The half width shrinks with depth as in a parabolic section: width 100,
// depth 10 and a brick top 3.6 below the surface give 50 * sqrt(1 - 0.36) = 40.
double Well::protectionRadius(double zmin, double zsurf) const {
    if (_al <= zmin || _units.empty()) return 0.0;
    int32_t b = _abIndex;
    double a = _botab;
    // Past the last brick, _botab is the top of the well, so the walk starts from the last brick's
    // own bottom.
    if (isHonored()) {
        b = static_cast<int32_t>(_units.size()) - 1;
        a = _botab - _units[b]._thickness;
    }
    while (b != 0 && isChannelizedFacies(effectiveBrick(b)) && a > zmin) {
        --b;
        a -= _units[b]._thickness;
    }
    // The walk met nothing but channelized bricks within reach, so there is nothing to protect.
    if (isChannelizedFacies(effectiveBrick(b))) return 0.0;
    // A brick top above the surface counts as depth 0, which gives the full half width.
    const double d = std::max(0.0, (zsurf - (a + _units[b]._thickness)) / _settings.maxDepth);
    if (d >= 1) return 0.0;
    return (_settings.width * 0.5) * std::sqrt(1 - d);
}

// Height from the surface to the base of the next brick that is not channelized, looked for up to
// half a depth above the surface; 2 * D stands for none near. The result is negative if that base
// is already below the surface.
double Well::heightToNonChannelized(double zch, double zsurf) const {
    const double D = _settings.maxDepth;
    if (isHonored() || _al <= zch) return 2 * D;
    const int32_t n = static_cast<int32_t>(_units.size());
    double c = _botab;
    int32_t b = _abIndex;
    while (zsurf + D * 0.5 > c) {
        if (!isChannelizedFacies(effectiveBrick(b))) break;
        c += _units[b]._thickness;
        if (++b >= n) break;
    }
    if (b < n && zsurf + D * 0.5 > c) return c - zsurf;
    return 2 * D;
}

double Well::distanceToChannelPoint() const {
    // Without a linked point the distance is 0, so a positive migration distance counts it as
    // near.
    if (_channelPoint == nullptr) return 0.0;
    return _channelPoint->distance_2d(_location);
}

// Rates a place for the channel: negative repels, positive attracts and 0 is indifferent. The
// three flags may be null and are set to their defaults before any return. With no parameters, or
// conditioning switched off, the answer is 0.
double Well::evaluateConditioning(const Point2D& place, bool* forceLocal, bool* forceRegional,
                                  bool* allowAggradation) const {
    if (allowAggradation != nullptr) *allowAggradation = true;
    if (forceLocal != nullptr) *forceLocal = false;
    if (forceRegional != nullptr) *forceRegional = false;
    if (_parameters == nullptr || !_parameters->getCondAvWells()) return 0.0;
    RAVOL_CHECK(_al >= _botab && _al <= _topab);

    const double W = _settings.width;
    const double D = _settings.maxDepth;
    const double zs = _zdom;
    const double zch = zs - D;
    const double zmin = zs - CHANNEL_DEPTH_RATIO * D;
    const bool honored = isHonored();
    // No influence while the surface is below the well, or once the well is honoured and a full
    // channel depth fits above it.
    if (_zb > zs || (honored && zch > _zt)) return 0.0;

    const double vx = place.get_abscissa() - _location.get_abscissa();
    const double vy = place.get_ordinate() - _location.get_ordinate();
    // Splits the offset into a part along the flow and a part across it; flowCos and flowSin have
    // to form a unit vector for the lengths to hold.
    const double along = vx * _settings.flowCos + vy * _settings.flowSin;
    const double cross = vy * _settings.flowCos - vx * _settings.flowSin;
    const double dist = std::sqrt(along * along + cross * cross);
    // Distance across the flow counts double, so lines of equal effect are ellipses twice as long
    // as wide: 10 across weighs as much as 20 along.
    const double adist = std::sqrt(along * along + 4 * cross * cross);
    const Facies y = effectiveBrick(_abIndex);

    if (!honored && _wet && !isChannelizedFacies(y) && !isNeutralFacies(y) && allowAggradation != nullptr) {
        *allowAggradation = false;
    }
    // -1 at the well, fading to about -0.05 at 11 widths.
    if (isFloodplainFacies(y)) return -gaussian(1.73 * adist / (11 * W));
    // Sums to -1 at the well, but the attracting term reaches farther: at 8 widths the repelling
    // one is practically 0 and about +0.026 remains, which draws the channel into the
    // neighbourhood.
    if (isMarginFacies(y))
        return 0.1 * gaussian(1.73 * adist / (12 * W)) - 1.1 * gaussian(1.73 * adist / (4 * W));
    // Stronger than the -1 that the other repelling cases reach at most.
    if (protectionRadius(zmin, zs) > dist) return -2.0;
    if (honored || !isChannelizedFacies(y)) return 0.0;

    const double h = heightToNonChannelized(zch, zs);
    // Share of the channel depth between surface and active level. As it grows, the channel comes
    // closer to losing its reach to the level. By r alone, attraction starts past 0.75 * 0.98 =
    // 0.735, is stronger past 0.8575, and past 0.9555 an avulsion may be forced.
    const double r = (zs - _al) / D;
    const bool forceAsked = forceLocal != nullptr || forceRegional != nullptr;
    const auto force = [&] {
        // A local avulsion also needs the linked channel point within the migration distance.
        if (forceLocal != nullptr && distanceToChannelPoint() < _settings.migrationDistance)
            *forceLocal = true;
        if (forceRegional != nullptr) *forceRegional = true;
    };
    // Expel the channel so that a mud or hemipelagic plug can form at the well.
    if (_parameters->getCondWellsAvMp() && forceAsked && _wet && isPlugFacies(y)) force();
    // Force an avulsion when the channel must come back to the well before the surface passes it.
    const double scale = depthScale();
    const double rForce = 0.975 * CHANNEL_DEPTH_RATIO;
    if (_parameters->getCondWellsForceAv() && forceAsked && (h < 0.05 * scale || r > rForce)) {
        if (allowAggradation != nullptr) *allowAggradation = false;
        if (r > rForce && isTracing()) _tracer->debug("above_al(" + NumberText::general(r) + ") > CDR*0.975");
        // A wet well just blocks aggradation here.
        if (!_wet) force();
    }
    if (h < 0.1 * scale || r > 0.875 * CHANNEL_DEPTH_RATIO) {
        // A sinuous target with a wavelength of 20 W along the flow.
        const double sinuous = W * std::cos(SHORT_TWO_PI * along / (20 * W)) + cross - W;
        return gaussian(1.73 * sinuous / (4 * W + std::abs(along)));
    }
    if (r > 0.75 * CHANNEL_DEPTH_RATIO)
        return 0.5 * r * gaussian(1.73 * std::abs(cross) / (4 * W + std::abs(along)));
    return 0.0;
}

// The factor lies between 0 and 2, with 1 where the well has no say.
double Well::influenceFactor(const Point3D& position) const {
    if (_parameters == nullptr || !_parameters->isCondMigWellsActive()) return 1.0;
    RAVOL_CHECK(_al >= _botab && _al <= _topab);
    const double W = _settings.width;
    const double D = _settings.maxDepth;
    const double zc = position.get_z();
    const bool honored = isHonored();
    if (_zb > zc || (honored && zc - D > _zt)) return 1.0;
    // Measured from the bank, half a width from the axis: a point 80 from the well on a channel
    // 100 wide gives 30.
    const double a = position.distance_2d(_location) - W * 0.5;
    if (a > _settings.migrationDistance) return 1.0;

    const Facies y = effectiveBrick(_abIndex);
    if (!honored && _wet) return isChannelizedFacies(y) ? 1.0 : 2.0;
    // 0 up to 2 widths from the bank and 1 from 6 widths on, so the factor fades as the bank comes
    // near.
    if (isFloodplainFacies(y)) return ramp(a, 2 * W, 6 * W);
    if (isMarginFacies(y)) {
        // Close by, the factor falls to 0 at 1.5 widths; farther out it rises from 1 to 2 between
        // three quarters of the levee width and the whole of it.
        const double levee = _settings.leveeWidth;
        if (a < 2.5 * W) return ramp(a, 1.5 * W, 2.5 * W);
        if (a < _settings.migrationDistance && a > 0.75 * levee) return 1 + ramp(a, 0.75 * levee, levee);
        return 1.0;
    }
    // A bank already past the well (a < 0) is as close as it gets.
    if (protectionRadius(zc - CHANNEL_DEPTH_RATIO * D, zc) > std::sqrt(std::max(0.0, 2 * a))) return 0.0;
    if (honored || isNeutralFacies(y)) return 1.0;
    const double h = heightToNonChannelized(zc - D, zc);
    const double r = (zc - _al) / D;
    // At h = 0.15 the factor is 2 - 0.5 = 1.5.
    if (h < 0.2 * depthScale()) return 2 - ramp(h, 0.1, 0.2);
    const double rSpeed = 0.75 * CHANNEL_DEPTH_RATIO;
    // Grows from 1 to 2 while r goes from 0.735 to 0.98.
    if (r > rSpeed) return 1 + ramp(r, rSpeed, CHANNEL_DEPTH_RATIO);
    return 1.0;
}

// The well must not be null. A null point clears the well's side of the link alone.
void linkWellToChannelPoint(Well* well, ChannelPoint* point) {
    well->_channelPoint = point;
    if (point == nullptr) return;
    point->setWellFactor(well->influenceFactor(*point));
    point->setWell(well);
}

// Asks the well, then each child in order, at its own place; true at the first that answers true.
template <typename Ask>
bool Well::anyPieceAnswers(Ask ask) const {
    // Children of the children are not asked.
    if (ask(*this)) return true;
    for (const auto& child : _children) {
        if (ask(*child)) return true;
    }
    return false;
}

// Asks at the well's own location, so the offsets along and across the flow are 0 in
// evaluateConditioning.
bool Well::aggradationBlocked() const {
    return anyPieceAnswers([](const Well& w) {
        bool allow = true;
        w.evaluateConditioning(w._location, nullptr, nullptr, &allow);
        return !allow;
    });
}

bool Well::forcesLocalAvulsion() const {
    return anyPieceAnswers([](const Well& w) {
        bool force = false;
        w.evaluateConditioning(w._location, &force, nullptr, nullptr);
        return force;
    });
}

// Unlike the local question, this one does not depend on the linked channel point.
bool Well::forcesRegionalAvulsion() const {
    return anyPieceAnswers([](const Well& w) {
        bool force = false;
        w.evaluateConditioning(w._location, nullptr, &force, nullptr);
        return force;
    });
}

// reason comes from the piece that blocks and is 0 when none does.
bool Well::avulsionBlocked(int32_t& reason) const {
    reason = 0;
    if (_parameters == nullptr || !_parameters->getCondWellsBlockAv()) return false;
    return anyPieceAnswers([&reason](const Well& w) { return w.sandProtected(reason); });
}

// Share of sand in the well between the active level and the column's surface below it.
bool Well::sandProtected(int32_t& reason) const {
    reason = 0;
    // A dry well does not block avulsions.
    if (!_wet || _units.empty()) return false;
    double a = _al;
    double bot = _botab;
    int32_t b = _abIndex;
    // Same start from the last brick as in protectionRadius.
    if (isHonored()) {
        b = static_cast<int32_t>(_units.size()) - 1;
        bot = _botab - _units[b]._thickness;
    }
    const double ratio = _parameters != nullptr ? _parameters->getCondWellsBlockAvRatio() : 0.5;
    double sum = 0.0;
    double sand = 0.0;
    // Walks down from the active level until the surface is passed; the brick that holds the
    // surface counts down to its own bottom.
    while (a > _zdom) {
        double th = _units[b]._thickness;
        // The first brick counts just below the active level: for a brick from 4 to 10 and a level
        // of 7, th goes from 6 to 3.
        if (bot > a - th) th = a - bot;
        sum += th;
        if (isSandFacies(_units[b]._facies)) sand += th;
        if (b == 0) break;
        --b;
        a = bot;
        bot -= _units[b]._thickness;
    }
    if (sum > 0 && sand / sum > ratio) {
        reason = 20;
        return true;
    }
    return false;
}

}  // namespace ravol

namespace ravol {

// ---------------------------------------------------------------------------------------------
// Conditioning statistics

namespace {

// The group row of a facies code, or Length when the code belongs to no group.
WellStat::Row groupRow(uint8_t code) {
    if (code >= 1 && code <= CODE_CSI) return WellStat::Sand;
    if (code == CODE_MP || code == CODE_HP) return WellStat::MpHp;
    if (code > CODE_CSI && code <= CODE_LV) return WellStat::Lv;
    if (code == CODE_OB) return WellStat::Ob;
    if (code == CODE_WL || code == CODE_PL) return WellStat::WlPl;
    return WellStat::Length;
}

bool faciesAgree(uint8_t w, uint8_t s) {
    const auto sand = [](uint8_t c) { return c >= 1 && c <= CODE_CSI; };
    const auto margin = [](uint8_t c) { return c > CODE_CSI && c <= CODE_LV; };
    // Sands agree with sands and margins with margins, but a mud plug does not agree with a
    // hemipelagic plug, although both are booked in one row.
    return w == s || (sand(w) && sand(s)) || (margin(w) && margin(s));
}

// The lengths and facies groups of one interval of the well against the column.
void addInterval(WellStat& record, Facies wellFacies, Facies simuFacies, double len) {
    const uint8_t w = wellFacies.code();
    const uint8_t s = simuFacies.code();
    if (w != CODE_UDF) record.value(WellStat::Length, WellStat::Data) += len;
    if (s != CODE_UDF) record.value(WellStat::Length, WellStat::Simu) += len;
    if (w != CODE_UDF && s != CODE_UDF) record.value(WellStat::Length, WellStat::Match) += len;
    // The Channel row cuts across the group rows, so the rows overlap and do not add up to Length.
    const bool wellChannel = Well::isChannelizedFacies(wellFacies);
    if (wellChannel) record.value(WellStat::Channel, WellStat::Data) += len;
    if (Well::isChannelizedFacies(simuFacies)) {
        record.value(WellStat::Channel, WellStat::Simu) += len;
        if (wellChannel) record.value(WellStat::Channel, WellStat::Match) += len;
    }
    const WellStat::Row wellRow = groupRow(w);
    if (wellRow != WellStat::Length) record.value(wellRow, WellStat::Data) += len;
    const WellStat::Row simuRow = groupRow(s);
    if (simuRow != WellStat::Length) {
        record.value(simuRow, WellStat::Simu) += len;
        // Codes that agree share a group row, so the match lands in the same row as the well's own
        // amount.
        if (faciesAgree(w, s)) record.value(simuRow, WellStat::Match) += len;
    }
}

// Adds a well's raw amounts into the global record; its elevation rows keep the extremes.
void addToGlobal(const WellStat& record, WellStat& global) {
    for (int c = 0; c < WellStat::ColumnCount; ++c) {
        const auto col = static_cast<WellStat::Column>(c);
        double& bottom = global.value(WellStat::Bottom, col);
        double& top = global.value(WellStat::Top, col);
        // Equal bounds are read as a record that holds no well yet.
        if (bottom == top) {
            bottom = record.value(WellStat::Bottom, col);
            top = record.value(WellStat::Top, col);
        } else {
            bottom = std::min(bottom, record.value(WellStat::Bottom, col));
            top = std::max(top, record.value(WellStat::Top, col));
        }
        // Relies on the rows from Length to WlPl being consecutive.
        for (int row = WellStat::Length; row <= WellStat::WlPl; ++row) {
            global.value(static_cast<WellStat::Row>(row), col) +=
                record.value(static_cast<WellStat::Row>(row), col);
        }
    }
}

}  // namespace

// Compares the well with the column up to the active level. Raw lengths go to the global record
// before this one is normalized, so that long wells weigh more than short ones there. An early
// stop leaves the global record untouched.
void Well::computeStatistics(const DepositionSet& column, WellStat& record, WellStat& global) const {
    record.reset();
    record._name = _wellName;
    record._worldPosition = _location_geo;
    record._localPosition = _location;
    record._gridIndex = _gridIndex;
    const auto& units = column.units();
    const auto stop = [&](const char* why) { traceDebug(why); };
    if (units.empty()) return stop("   - No simulated data");
    if (_units.empty()) return stop("   - No well data");

    const double colBottom = column.getBottom();
    const double colTop = column.getTop(false);
    record.value(WellStat::Bottom, WellStat::Data) = _zb;
    record.value(WellStat::Bottom, WellStat::Simu) = colBottom;
    record.value(WellStat::Bottom, WellStat::Match) = std::min(_al, std::max(_zb, colBottom));
    record.value(WellStat::Top, WellStat::Data) = _zt;
    record.value(WellStat::Top, WellStat::Simu) = colTop;
    record.value(WellStat::Top, WellStat::Match) = std::min(_al, std::min(_zt, colTop));
    traceDebug("   Well " + _wellName + " statistics: al = " + NumberText::general(_al) + "m");

    // Both stacks are walked bottom up: brick w spans [w0, w1], unit s spans [s0, s1].
    const size_t nw = _units.size();
    const size_t ns = units.size();
    size_t w = 0;
    size_t s = 0;
    double w0 = _zb;
    double w1 = w0 + _units[0]._thickness;
    double s0 = colBottom;
    double s1 = s0 + units[0].thickness();
    bool wellLeft = true;
    bool simuLeft = true;
    const auto nextBrick = [&] {
        // After false the index is past the end and must not be used.
        if (++w >= nw) return wellLeft = false;
        w0 = w1;
        w1 += _units[w]._thickness;
        return true;
    };
    const auto nextUnit = [&] {
        if (++s >= ns) return simuLeft = false;
        s0 = s1;
        s1 += units[s].thickness();
        return true;
    };
    // Skips what lies wholly below the common part: for a well from 10 up and units 0 to 4 and 4
    // to 12, the walk starts with the second unit.
    if (_zb > colBottom && _zb > s1) {
        while (s1 < _zb && nextUnit()) {
        }
    } else if (colBottom > w1) {
        while (w1 < colBottom && nextBrick()) {
        }
    }
    if (!wellLeft) return stop("   - Deposits above well");
    if (!simuLeft) return stop("   - Deposits below well");
    if (_al < w0) return stop("   - Active level below lowest well brick");
    if (_al < s0) return stop("   - Active level below lowest deposit brick");

    const auto span = [](double lo, double hi) {
        return "[" + NumberText::general(lo) + ", " + NumberText::general(hi) + "] : ";
    };
    traceDebug("   - Lowest Well Brick : " + span(w0, w1) + _units[w].toString());
    traceDebug("   - Lowest Simu Brick : " + span(s0, s1) + units[s].to_string());
    double hi = 0.0;
    do {
        const double lo = std::max(s0, w0);
        // Facies are kept before the step below, which may change w or s.
        const Facies wellFacies = _units[w]._facies;
        const Facies simuFacies = units[s]._facies;
        hi = std::min(s1, w1);
        traceDebug("   - Intersection [" + NumberText::general(lo) + ", " + NumberText::general(hi) +
                   "] => Well(" + abbreviation(wellFacies) + ") vs Simu(" + abbreviation(simuFacies) + ")");
        // The stack whose interval ends lower moves on. On equal tops the unit moves first, and
        // the next turn adds an interval of length 0 before the brick moves.
        if (s1 > w1) {
            if (nextBrick()) traceDebug("   - New Well Brick : " + span(w0, w1) + _units[w].toString());
        } else if (nextUnit()) {
            traceDebug("   - New Simu Brick : " + span(s0, s1) + units[s].to_string());
        }
        // Counts the part below the active level: [4, 7] with a level of 5 gives 5 - 4 = 1.
        const double len = std::min(_al, hi) - std::min(_al, lo);
        RAVOL_CHECK(len >= 0.);
        addInterval(record, wellFacies, simuFacies, len);
    } while (_al >= hi && wellLeft && simuLeft);

    addToGlobal(record, global);
    record.normalize();
}

}  // namespace ravol

namespace ravol {

// ---------------------------------------------------------------------------------------------
// Well state file

void Well::writeBinary(std::ostream& out) const {
    BinaryWriter writer(out);
    // The count includes this well itself, which readBinary relies on.
    writer.writeI32(static_cast<int32_t>(1 + _children.size()));
    binary_output_well(writer);
    for (const auto& child : _children) child->binary_output_well(writer);
}

// binary_input_well reads the fields in this same order, so both must change together. _topab and
// _abIndex are not written, as locateActiveBrick works them out again.
void Well::binary_output_well(BinaryWriter& writer) const {
    writer.writeI32(static_cast<int32_t>(_wellName.size()));
    writer.writeBytes(reinterpret_cast<const uint8_t*>(_wellName.data()), _wellName.size());
    writer.writeF64(_location.get_abscissa());
    writer.writeF64(_location.get_ordinate());
    writer.writeF64(_location_geo.get_abscissa());
    writer.writeF64(_location_geo.get_ordinate());
    writer.writeF64(_al);
    writer.writeF64(_botab);
    writer.writeF64(_zdom);
    writer.writeU8(_wet ? 1 : 0);
    write(writer);
}

// On failure this well may already be partly overwritten, so the object is not to be used as it
// stands.
bool Well::readBinary(std::istream& in) {
    BinaryReader reader(in);
    int32_t count = 0;
    if (!reader.readI32(count) || count < 1) return false;
    if (!binary_input_well(reader)) return false;
    _children.clear();
    // Counting starts at 1 because this well has been read. Data that ends between two records
    // ends the loop without an error.
    for (int32_t k = 1; k < count && reader.remaining() > 0; ++k) {
        auto child = std::make_unique<Well>(_parameters, _tracer, this);
        if (!child->binary_input_well(reader)) {
            if (_tracer != nullptr)
                _tracer->error("Binary well file format not correct for well " + _wellName);
            return false;
        }
        _children.push_back(std::move(child));
    }
    return true;
}

bool Well::binary_input_well(BinaryReader& reader) {
    int32_t length = 0;
    // The length is bounded before it sizes the buffer.
    if (!reader.readI32(length) || length < 0 ||
        !reader.fits(static_cast<uint64_t>(length), 1, MAX_NAME_LENGTH)) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!reader.readBytes(bytes, static_cast<size_t>(length))) return false;
    // The name ends at the first zero byte, if there is one.
    _wellName.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));

    // In file order: location X and Y, world X and Y, active level, active brick bottom, surface.
    double values[7] = {};
    for (double& value : values) {
        if (!reader.readF64(value) || !std::isfinite(value)) return false;
    }
    uint8_t wet = 0;
    if (!reader.readU8(wet) || !read(reader) || _units.empty()) return false;
    for (const WellUnit& brick : _units) {
        if (!std::isfinite(brick._thickness) || brick._thickness < 0) return false;
    }
    _location = Point2D(values[0], values[1]);
    _location_geo = Point2D(values[2], values[3]);
    _al = values[4];
    _botab = values[5];
    _zdom = values[6];
    _wet = wet != 0;
    if (const std::string error = checkRecord(); !error.empty()) {
        if (_tracer != nullptr) _tracer->error("Well " + _wellName + ": " + error);
        return false;
    }
    locateActiveBrick();
    if (isTracing()) traceDebug("Loading well " + _wellName + activeBrickText());
    // An honoured well is exempt because locateActiveBrick has just reset its level and bounds.
    if (!isHonored() && !(_al >= _botab && _al <= _topab)) {
        if (_tracer != nullptr) {
            _tracer->error("Well " + _wellName + ": well::binary_input_well(): active level " +
                           NumberText::general(_al) + " out of active brick [" + NumberText::general(_botab) +
                           "," + NumberText::general(_topab) + "]");
        }
        return false;
    }
    return true;
}

// Answers the first problem found, or an empty text for an acceptable record.
std::string Well::checkRecord() const {
    using InputLimits::COORDINATE;
    using InputLimits::ELEVATION;
    std::string error = checkElevations();
    if (!error.empty()) return error;
    error = InputLimits::firstRefusal(
        {{"location X", _location.get_abscissa(), -COORDINATE, COORDINATE},
         {"location Y", _location.get_ordinate(), -COORDINATE, COORDINATE},
         {"world location X", _location_geo.get_abscissa(), -COORDINATE, COORDINATE},
         {"world location Y", _location_geo.get_ordinate(), -COORDINATE, COORDINATE},
         {"active level", _al, -ELEVATION, ELEVATION},
         {"active brick bottom", _botab, -ELEVATION, ELEVATION},
         {"surface", _zdom, -ELEVATION, ELEVATION}});
    // The loop ends at the first error. A thickness may span the lowest to the highest elevation,
    // hence twice the limit.
    for (size_t k = 0; error.empty() && k < _units.size(); ++k)
        error = InputLimits::check("brick thickness", _units[k]._thickness, 0.0, 2.0 * ELEVATION);
    return error;
}

// The active brick is the one whose bottom is the stored active brick bottom; none means every
// brick is honoured, and the active level and bounds then rest on the top of the last brick.
void Well::locateActiveBrick() {
    const int32_t n = static_cast<int32_t>(_units.size());
    double b = _zb;
    for (_abIndex = 0; _abIndex < n; ++_abIndex) {
        // Bottoms are summed again from the thicknesses, and rounding may make them differ
        // slightly from the stored one.
        if (std::abs(b - _botab) <= BRICK_MATCH_TOLERANCE) {
            _topab = b + _units[_abIndex]._thickness;
            return;
        }
        b += _units[_abIndex]._thickness;
    }
    _botab = _topab = _al = b;
}

}  // namespace ravol
