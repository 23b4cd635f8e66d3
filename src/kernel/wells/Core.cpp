/*
 * Holds a well core as a head point and samples listed from the top down, with ways to build,
 * clean, clip, measure and load it. A sample stores its bottom point; its top is the bottom of the
 * sample above, or the head. Steps that remove samples at the top must therefore move the head
 * too. Length is measured along the hole and height vertically, and both are stored, so edits have
 * to keep them in step with the bottoms.
 */
#include "kernel/wells/Core.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <utility>

#include "kernel/foundation/base/NonRegularFile.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/Facies.h"
#include "kernel/foundation/facies/FaciesCode.h"
#include "kernel/foundation/parameters/Constants.h"
#include "kernel/wells/LasWellFile.h"
#include "kernel/wells/WellFileFormat.h"
#include "kernel/wells/WellTextFile.h"

namespace ravol {

namespace {

/// Shortest length of a sample along the hole [m].
constexpr double MIN_SAMPLE_LENGTH = 0.01;
/// Tolerance on elevations when checking continuity [m].
constexpr double CONTINUITY_TOLERANCE = 1e-6;

bool inFaciesSet(uint8_t code, int32_t mode) {
    switch (mode) {
        case Core::SAND_MODE:
            return Facies::isSandCode(code);
        case Core::CHANNELIZED_MODE:
            return Facies::isChannelizedCode(code);
        case Core::ALL_FACIES_MODE:
            return true;
        default:
            return false;
    }
}

// Two codes that both lie outside the set count as the same too. Other modes return false, so
// merging then needs equal codes and labels.
bool sameFaciesSet(uint8_t upper, uint8_t lower, int32_t mode) {
    if (mode == Core::SAND_MODE) return Facies::isSandCode(upper) == Facies::isSandCode(lower);
    if (mode == Core::CHANNELIZED_MODE)
        return Facies::isChannelizedCode(upper) == Facies::isChannelizedCode(lower);
    return false;
}

}  // namespace

Core::Core(const std::string& name, Tracer* tracer) : _name(name), _tracer(tracer) {}

void Core::setLocation(const Point2D& location) {
    _x = location.get_abscissa();
    _y = location.get_ordinate();
}

double Core::getBottom() const {
    return _samples.empty() ? _z : _samples.back()._bottom;
}

// i may equal the number of samples: the result is then the end of the core, where the next sample
// starts.
Point3D Core::previousPoint(size_t i) const {
    return i == 0 ? getHead() : bottomPoint(_samples[i - 1]);
}

Point3D Core::bottomPoint(const CoreSample& sample) {
    return Point3D(sample._bottomXY, sample._bottom);
}

void Core::setBottomPoint(CoreSample& sample, const Point3D& point) {
    sample._bottomXY = Point2D(point.get_abscissa(), point.get_ordinate());
    sample._bottom = point.get_z();
}

// Tests the wide integer before the callers narrow it to uint8_t, where 256 would turn into 0.
bool Core::acceptFacies(int32_t facies) {
    if (facies >= 0 && facies <= LAST_FACIES_CODE) return true;
    char code[16];
    std::snprintf(code, sizeof code, "%2d", static_cast<int>(facies));
    _message = "Invalid facies for sample #" + NumberText::integer(static_cast<int64_t>(_samples.size())) +
               " (unknown facies identifier: " + code + ")";
    return false;
}

// Derives both measures from the present end of the core: from (0, 0, 10) to (3, 0, 6) the length
// is 5 and the height 4. A sideways step clears _vertical until clear() sets it again.
bool Core::addSample(int32_t facies, double x, double y, double z, int32_t age, uint8_t grain,
                     const std::string& label, double value, const std::string& attribute) {
    if (!acceptFacies(facies)) return false;
    const Point3D previous = previousPoint(_samples.size());
    const Point3D bottom(x, y, z);
    CoreSample sample;
    sample._facies = static_cast<uint8_t>(facies);
    sample._length = std::max(previous.distance(bottom), MIN_SAMPLE_LENGTH);
    sample._height = std::fabs(previous.get_z() - z);
    setBottomPoint(sample, bottom);
    sample._age = age;
    sample._grain = grain;
    sample._label = label;
    sample._value = value;
    sample._attribute = attribute;
    _samples.push_back(std::move(sample));
    if (_vertical && previous.distance_2d(bottom) > 0.0) _vertical = false;
    return true;
}

// Places the sample straight below the last point and takes the height as given, without comparing
// it with bottom. A negative age or INT32_MAX is stored as 0.
bool Core::appendUnder(int32_t facies, double bottom, double height, int32_t age, uint8_t grain,
                       const std::string& label, double value, const std::string& attribute) {
    if (!acceptFacies(facies)) return false;
    const Point3D previous = previousPoint(_samples.size());
    CoreSample sample;
    sample._facies = static_cast<uint8_t>(facies);
    sample._length = std::max(height, MIN_SAMPLE_LENGTH);
    sample._height = height;
    sample._bottomXY = Point2D(previous.get_abscissa(), previous.get_ordinate());
    sample._bottom = bottom;
    sample._age = (age == INT32_MAX || age < 0) ? 0 : age;
    sample._grain = grain;
    sample._label = label;
    sample._value = value;
    sample._attribute = attribute;
    _samples.push_back(std::move(sample));
    return true;
}

bool Core::addSampleAt(int32_t facies, double bottom, double thickness, int32_t age, uint8_t grain,
                       const std::string& label, double value, const std::string& attribute) {
    return appendUnder(facies, bottom, thickness, age, grain, label, value, attribute);
}

bool Core::addDepositSample(int32_t facies, double bottom, int32_t age, uint8_t grain,
                            const std::string& label, double value, const std::string& attribute) {
    const double height = std::fabs(previousPoint(_samples.size()).get_z() - bottom);
    return appendUnder(facies, bottom, height, age, grain, label, value, attribute);
}

// Name, location and _z stay as they are; clipToElevations relies on this when it sets the head
// around the call.
void Core::clear() {
    _samples.clear();
    _vertical = true;
    _standard = true;
}

// Undefined samples at the top pull _z down to their bottom, so the first sample kept still starts
// at the head. Those between defined samples stay.
void Core::trimUndefinedSamples() {
    while (!_samples.empty() && _samples.back()._facies == 0) _samples.pop_back();
    size_t first = 0;
    while (first < _samples.size() && _samples[first]._facies == 0) _z = _samples[first++]._bottom;
    _samples.erase(_samples.begin(), _samples.begin() + static_cast<std::ptrdiff_t>(first));
}

// The merged sample keeps the facies, label and bottom of the lower one and sums lengths and
// heights, so the top does not move: 2 m over 3 m becomes 5 m.
void Core::mergeConsecutiveSamples(int32_t mode) {
    std::vector<CoreSample> merged;
    merged.reserve(_samples.size());
    for (const CoreSample& sample : _samples) {
        if (!merged.empty()) {
            const CoreSample& upper = merged.back();
            const bool same = upper._facies == sample._facies && upper._label == sample._label;
            // An undefined sample joins only one of equal code and label: the merged sample takes
            // the lower code, so a defined bed above would otherwise turn undefined.
            if (same || (sample._facies != 0 && sameFaciesSet(upper._facies, sample._facies, mode))) {
                CoreSample lower = sample;
                lower._length += upper._length;
                lower._height += upper._height;
                merged.back() = lower;
                continue;
            }
        }
        merged.push_back(sample);
    }
    _samples = std::move(merged);
}

// Code 0 stays 0. Labels are renewed whatever the mode, so that they agree with the codes.
void Core::binarizeFacies(int32_t mode) {
    for (CoreSample& sample : _samples) {
        const bool recode = mode == SAND_MODE || mode == CHANNELIZED_MODE;
        if (recode && sample._facies != 0) {
            sample._facies = inFaciesSet(sample._facies, mode) ? FACIES_PB._code : FACIES_OB._code;
        }
        sample._label = Facies::info_of_code(sample._facies)._abbrev;
    }
}

// Shares a non-sand run between the sands above and below it when its length along the hole is
// under threshold. Sands of 3 m and 1 m around a 0.4 m run grow to 3.3 m and 1.1 m. They remain
// two samples, and the grown lower sand is the upper one for the next run. Runs before the first
// sand or after the last are kept.
void Core::mergeThinBeds(double threshold) {
    std::vector<CoreSample> kept;
    kept.reserve(_samples.size());
    size_t upper = SIZE_MAX;  // position in `kept` of the last sand
    for (const CoreSample& sample : _samples) {
        if (!Facies::isSandCode(sample._facies)) {
            kept.push_back(sample);
            continue;
        }
        CoreSample lower = sample;
        if (upper != SIZE_MAX && kept.size() > upper + 1) {
            double runLength = 0.0;
            double runHeight = 0.0;
            for (size_t i = upper + 1; i < kept.size(); ++i) {
                runLength += kept[i]._length;
                runHeight += kept[i]._height;
            }
            if (runLength > 0.0 && runLength < threshold) {
                CoreSample& top = kept[upper];
                const double f = runLength * top._length / (top._length + lower._length);
                const double heights = top._height + lower._height;
                // Two sands of no height share the run evenly rather than dividing by zero.
                const double h = heights > 0.0 ? top._height / heights : 0.5;
                top._length += f;
                lower._length += runLength - f;
                top._height += h * runHeight;
                lower._height += runHeight - h * runHeight;
                // Both points must be read before the run is removed. The upper sand's bottom
                // moves by the share h towards the run's bottom: with h = 0.75, going from 7.0
                // towards 6.6 gives 6.7. The lower sand keeps its bottom and so starts at the new
                // point.
                const Point3D old = bottomPoint(top);
                const Point3D runBottom = bottomPoint(kept.back());
                setBottomPoint(
                    top, Point3D(old.get_abscissa() + h * (runBottom.get_abscissa() - old.get_abscissa()),
                                 old.get_ordinate() + h * (runBottom.get_ordinate() - old.get_ordinate()),
                                 old.get_z() + h * (runBottom.get_z() - old.get_z())));
                kept.resize(upper + 1);
            }
        }
        kept.push_back(lower);
        upper = kept.size() - 1;
    }
    _samples = std::move(kept);
}

// An undefined limit leaves that side open. The early exits deal with ranges outside the core or
// thinner than MIN_SAMPLE_LENGTH, so the cuts further down work on a core that has samples.
void Core::clipToElevations(double bottom, double top) {
    const bool hasBottom = isDefined(bottom);
    const bool hasTop = isDefined(top);
    if (!hasBottom && !hasTop) return;
    // A range that meets the core in one point at most keeps nothing of it.
    if (hasBottom && bottom >= _z) {
        clear();
        return;
    }
    if (hasTop && top <= getBottom()) {
        const Point3D end = previousPoint(_samples.size());
        _x = end.get_abscissa();
        _y = end.get_ordinate();
        _z = end.get_z();
        clear();
        return;
    }
    if (hasBottom && hasTop && top - bottom < MIN_SAMPLE_LENGTH) {
        clear();
        _z = top;
        return;
    }
    if (hasTop && top < _z) {
        // The search cannot fail: top is above getBottom(), so at least the last sample qualifies.
        auto p = std::find_if(_samples.begin(), _samples.end(),
                              [top](const CoreSample& s) { return s._bottom <= top; });
        const Point3D a = previousPoint(static_cast<size_t>(p - _samples.begin()));
        // Less than a centimetre of this sample is left below the limit, so the next one takes
        // over and has its height measured from top.
        if (top - p->_bottom < MIN_SAMPLE_LENGTH) {
            if (p + 1 == _samples.end()) {
                _x = p->_bottomXY.get_abscissa();
                _y = p->_bottomXY.get_ordinate();
                _z = top;
                clear();
                return;
            }
            ++p;  // the sliver above the limit is dropped
        }
        const Point3D b = bottomPoint(*p);
        // The share of the way up from b to a: elevations 6 and 10 with top at 9 give 0.75.
        // Interpolating the head with it lets a deviated hole keep its course.
        const double s = (top - b.get_z()) / (a.get_z() - b.get_z());
        const Point3D head(b.get_abscissa() + s * (a.get_abscissa() - b.get_abscissa()),
                           b.get_ordinate() + s * (a.get_ordinate() - b.get_ordinate()), top);
        p->_length = head.distance(b);
        p->_height = top - b.get_z();
        _samples.erase(_samples.begin(), p);
        _x = head.get_abscissa();
        _y = head.get_ordinate();
        _z = top;
    }
    // Runs after the cut at the top, so that previousPoint returns the moved head when one sample
    // spans both limits.
    if (hasBottom && bottom > getBottom()) {
        const auto p = std::find_if(_samples.begin(), _samples.end(),
                                    [bottom](const CoreSample& s) { return s._bottom <= bottom; });
        const Point3D a = previousPoint(static_cast<size_t>(p - _samples.begin()));
        const Point3D b = bottomPoint(*p);
        const double drop = a.get_z() - b.get_z();
        const double s = drop != 0.0 ? (a.get_z() - bottom) / drop : 0.0;
        const Point3D cut(a.get_abscissa() + s * (b.get_abscissa() - a.get_abscissa()),
                          a.get_ordinate() + s * (b.get_ordinate() - a.get_ordinate()), bottom);
        setBottomPoint(*p, cut);
        p->_length = a.distance(cut);
        p->_height = a.get_z() - bottom;
        _samples.erase(p + 1, _samples.end());
    }
}

// Grows a span [lo, hi] outward from the last sample and keeps the part of another sample that
// sticks out: with 0 to 2 covered, a sample from 1.5 to 4 is stored as 2 to 4. Samples inside the
// span are dropped. Gaps above the tolerance are refused when there is a tracer; without one the
// sample is stretched to meet the span.
bool Core::checkContinuity() {
    if (_samples.empty()) return true;
    const std::string gap = "Non consecutive core samples in well " + _name;
    std::vector<CoreSample> kept{_samples.back()};
    double lo = _samples.back()._bottom;
    double hi = lo + _samples.back()._height;
    for (size_t i = _samples.size() - 1; i-- > 0;) {
        CoreSample sample = _samples[i];
        const double d = sample._bottom;
        const double u = d + sample._height;
        if (u > hi) {
            if (_tracer && d > hi + CONTINUITY_TOLERANCE) {
                _message = gap;
                return false;
            }
            sample._bottom = hi;
            sample._length = sample._height = u - hi;
            hi = u;
        } else if (d < lo) {
            if (_tracer && u < lo - CONTINUITY_TOLERANCE) {
                _message = gap;
                return false;
            }
            sample._length = sample._height = lo - d;
            lo = d;
        } else {
            continue;
        }
        kept.push_back(sample);
    }
    // Samples were collected outward from the lowest one, so the order from the top down has to be
    // restored.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const CoreSample& a, const CoreSample& b) { return a._bottom > b._bottom; });
    _samples = std::move(kept);
    _z = hi;
    if (std::fabs(hi - (_samples.front()._bottom + _samples.front()._height)) > CONTINUITY_TOLERANCE) {
        _message = "Inconsistent top elevation in well " + _name;
        return false;
    }
    return true;
}

// d is the top of the current sample, and codes from 5 up add their overlap with the window. The
// test on f skips samples above the window, whose overlap would be negative. For a window from 2
// to 6, beds from 8 to 5 and 5 to 0 add 1 and 3.
double Core::thicknessBetween(double bottom, double top) const {
    double thickness = 0.0;
    double d = _z;
    for (const CoreSample& sample : _samples) {
        if (d <= bottom) break;
        const double f = sample._bottom;
        if (sample._facies >= 5 && f < top) thickness += std::min(top, d) - std::max(bottom, f);
        d = f;
    }
    return thickness;
}

// Neighbours join when their codes are equal, so two different sand codes in contact give two beds
// unless the core was recoded first.
std::vector<double> Core::bedThicknesses(int32_t mode) const {
    std::vector<double> beds;
    for (size_t i = 0; i < _samples.size();) {
        const uint8_t code = _samples[i]._facies;
        double thickness = 0.0;
        for (; i < _samples.size() && _samples[i]._facies == code; ++i) thickness += _samples[i]._height;
        if (inFaciesSet(code, mode)) beds.push_back(thickness);
    }
    return beds;
}

double Core::maxBedThickness(int32_t mode) const {
    const std::vector<double> beds = bedThicknesses(mode);
    return beds.empty() ? 0.0 : *std::max_element(beds.begin(), beds.end());
}

// Returns 0 for a core without samples but UNDEFINED_REAL for one without a bed of the set;
// maxBedThickness gives 0 in both cases.
double Core::minBedThickness(int32_t mode) const {
    if (_samples.empty()) return 0.0;
    const std::vector<double> beds = bedThicknesses(mode);
    return beds.empty() ? UNDEFINED_REAL : *std::min_element(beds.begin(), beds.end());
}

std::string Core::toText() const {
    using NumberText::general;
    std::string text = "  Core at X,Y,Z = [" + general(_x) + "," + general(_y) + "," + general(_z) + "] :\n";
    for (size_t i = 0; i < _samples.size(); ++i) {
        const CoreSample& s = _samples[i];
        std::string number = NumberText::integer(static_cast<int64_t>(i + 1)) + ":";
        if (number.size() < 4) number.resize(4, ' ');
        if (i > 0) text += "\n";
        text += "    Sample #" + number + " " + s._label + "(" + NumberText::integer(s._facies) + ") : [" +
                general(s._bottom) + " => " + general(s._bottom + s._height) +
                "] - height = " + general(s._height) + " - length = " + general(s._length);
    }
    return text;
}

bool Core::readWellFile(const std::string& path) {
    return WellTextFile::read(*this, path, _message);
}

bool Core::writeWellFile(const std::string& path, const std::string& header) {
    return WellTextFile::write(*this, path, header, _message);
}

bool Core::readLasWell(const std::string& lasPath, const std::string& trajectoryPath) {
    return LasWellFile::readWell(*this, lasPath, trajectoryPath, _message);
}

// Both paths are checked before the format is detected, so a refused trajectory stops a standard
// file too, although the LAS branch alone uses it.
bool Core::readFromFile(const std::string& path, const std::string& trajectoryPath) {
    // A pipe would block the format detection and a folder cannot be read.
    std::string refusal = nonRegularFileRefusal(path);
    if (refusal.empty()) refusal = nonRegularFileRefusal(trajectoryPath);
    if (!refusal.empty()) {
        _message = refusal;
        return false;
    }
    switch (detectWellFileFormat(path)) {
        case WELL_FILE_STANDARD:
            return readWellFile(path);
        case WELL_FILE_LAS:
            return readLasWell(path, trajectoryPath);
        default:
            _message = unknownWellFileMessage(path);
            return false;
    }
}

}  // namespace ravol
