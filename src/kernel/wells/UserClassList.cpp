/*
 * Maps what a sample carries, an attribute text or a number, to a user class with its facies,
 * under one list type: standard, discrete or continuous. Classes are held by a key that begins
 * with the letter of their index, so the order of the container is the index order, and an edit
 * that moves a class must store it under a new key. Lookups run through the entries in that order,
 * and classifyCore uses them to write facies and labels into samples. Refused additions and merges
 * leave their reason in _message.
 */
#include "kernel/wells/UserClassList.h"

#include <algorithm>
#include <cmath>

#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/facies/Facies.h"

namespace ravol {

namespace {

/// Tolerance of the interval rule at the ends of the whole range.
constexpr double RANGE_END_TOLERANCE = 1e-6;

const std::string NOT_HOMOGENEOUS =
    "Well files are not homogeneous (mixing standard, discrete and continuous attribute description)";

/// The number a sample carries: its value, or the number its attribute text writes (a LAS well's
/// samples keep their log value as written); 1e30 for neither.
double numberOf(const CoreSample& sample) {
    double number = sample._value;
    // A stored value takes precedence; the text is parsed when there is none.
    if (number == UNDEFINED_REAL) NumberText::parseDoubleExact(sample._attribute, number);
    return number;
}

/// OB, WL, DR and PL.
bool isClayCode(uint8_t code) {
    return code == 8 || (code >= 11 && code <= 13);
}

}  // namespace

// Appends a class after the tests that its list type calls for; on false the list is unchanged.
// The index must be -1 or the present count: with 3 classes, 3 is accepted while 2 and 4 are
// refused.
bool UserClassList::addClass(const UserClass& added) {
    using NumberText::general;
    UserClass c = added;
    if (_type == DISCRETE) {
        if (c._min != UNDEFINED_REAL || c._max != UNDEFINED_REAL) {
            // A notice and not a refusal: the tests go on.
            _message += "Interval limits will be ignored as user classes are discrete";
        }
        if (hasValue(c._attribute)) {
            _message = "Class for attribute value " + c._attribute + " already exists";
            return false;
        }
    } else if (_type == CONTINUOUS) {
        if (c._min == UNDEFINED_REAL || c._max == UNDEFINED_REAL) {
            _message = "Interval limits must be defined as user class is deduced from continuous variable";
            return false;
        }
        if (overlaps(c)) {
            _message = "Interval ]" + general(c._min) + "," + general(c._max) +
                       "] overlaps with another existing user class";
            return false;
        }
    }
    if (count() >= MAX_CLASSES) {
        _message = "Too many user classes: at most " + NumberText::integer(MAX_CLASSES) + " are allowed";
        return false;
    }
    if (c._index == -1) c._index = count();
    if (c._index != count()) {
        _message = "Index " + NumberText::integer(c._index) + " of class " + c._name + " must be equal to " +
                   NumberText::integer(count());
        return false;
    }
    // Names have to be unique because overlaps and classLabel tell classes apart by name.
    if (hasName(c._name)) {
        _message = "Class named " + c._name + " already exists";
        return false;
    }
    _list[c.key()] = c;
    return true;
}

std::vector<UserClass> UserClassList::ordered() const {
    std::vector<UserClass> classes;
    classes.reserve(_list.size());
    for (const auto& entry : _list) classes.push_back(entry.second);
    return classes;
}

// Renumbers the classes from 0 in the order given. The list is emptied first, since keys contain
// the index and entries under old keys would remain.
void UserClassList::storeInOrder(std::vector<UserClass> classes) {
    _list.clear();
    for (size_t i = 0; i < classes.size(); ++i) {
        classes[i]._index = static_cast<int32_t>(i);
        _list.emplace(classes[i].key(), classes[i]);
    }
}

// Later classes move down by one: removing index 1 of 3 gives the third class index 1 and a key
// that starts with B instead of C. An emptied list goes back to the standard type.
bool UserClassList::removeClass(int32_t index) {
    if (index < 0 || index >= count()) return false;
    std::vector<UserClass> classes = ordered();
    classes.erase(classes.begin() + index);
    storeInOrder(std::move(classes));
    if (_list.empty()) _type = STANDARD;
    return true;
}

bool UserClassList::swapClasses(int32_t a, int32_t b) {
    if (a < 0 || a >= count() || b < 0 || b >= count()) return false;
    std::vector<UserClass> classes = ordered();
    std::swap(classes[static_cast<size_t>(a)], classes[static_cast<size_t>(b)]);
    storeInOrder(std::move(classes));
    return true;
}

// The old entry is erased by position, because a changed name gives another key and both entries
// would stay.
bool UserClassList::replaceClass(const UserClass& replacement) {
    if (replacement._index < 0 || replacement._index >= count()) return false;
    _list.erase(std::next(_list.begin(), replacement._index));
    _list[replacement.key()] = replacement;
    return true;
}

// Leaves the type undefined, unlike removeClass, which ends at standard.
void UserClassList::clear() {
    _list.clear();
    _type = UNDEFINED;
    _message.clear();
}

void UserClassList::setTypeFromText(const std::string& text) {
    if (text == "continuous") {
        _type = CONTINUOUS;
    } else if (text == "discrete") {
        _type = DISCRETE;
    } else if (text == "standard") {
        _type = STANDARD;
    } else {
        _type = UNDEFINED;
    }
}

std::string UserClassList::typeText() const {
    switch (_type) {
        case STANDARD:
            return "standard";
        case DISCRETE:
            return "discrete";
        case CONTINUOUS:
            return "continuous";
        default:
            return "undefined";
    }
}

UserClass UserClassList::getClass(int32_t position) const {
    if (position < 0 || position >= count()) return UserClass();
    return std::next(_list.begin(), position)->second;
}

bool UserClassList::hasName(const std::string& name) const {
    return std::any_of(_list.begin(), _list.end(),
                       [&name](const auto& entry) { return entry.second._name == name; });
}

bool UserClassList::hasValue(const std::string& attribute) const {
    return classOfValue(attribute) != nullptr;
}

// The pointer refers to an entry of the list and is valid until that entry is erased.
const UserClass* UserClassList::classOfValue(const std::string& attribute) const {
    for (const auto& entry : _list) {
        if (entry.second._attribute == attribute) return &entry.second;
    }
    return nullptr;
}

uint8_t UserClassList::faciesOfValue(const std::string& attribute) const {
    const UserClass* found = classOfValue(attribute);
    return found ? found->_facies : 0;
}

// Text without a class gets the name of facies 0, whereas nameOfNumber answers the abbreviation.
std::string UserClassList::nameOfValue(const std::string& attribute) const {
    const UserClass* found = classOfValue(attribute);
    return found ? found->_name : Facies::info_of_code(0)._name;
}

// Intervals exclude their lower bound and include the upper one: with ]0;10] and ]10;20], the
// number 10 falls in the first. 0 falls in neither and is caught by the range-end rule below. When
// false is returned, found is unchanged.
bool UserClassList::classOfNumber(double x, UserClass& found) const {
    for (const auto& entry : _list) {
        if (entry.second._min < x && x <= entry.second._max) {
            found = entry.second;
            return true;
        }
    }
    // The ends of the whole range belong to it.
    if (std::fabs(x - minLowerBound()) < RANGE_END_TOLERANCE) {
        minLowerBound(&found);
        return true;
    }
    if (std::fabs(x - maxUpperBound()) < RANGE_END_TOLERANCE) {
        maxUpperBound(&found);
        return true;
    }
    return false;
}

uint8_t UserClassList::faciesOfNumber(double x) const {
    UserClass found;
    return classOfNumber(x, found) ? found._facies : 0;
}

std::string UserClassList::nameOfNumber(double x) const {
    UserClass found;
    return classOfNumber(x, found) ? found._name : Facies::info_of_code(0)._abbrev;
}

// An empty continuous list answers UNDEFINED_REAL here and MP_MIN_REAL_VALUE in maxUpperBound, so
// that a real bound from another list compares as lower here and as higher there.
double UserClassList::minLowerBound(UserClass* holder) const {
    if (_type != CONTINUOUS) return UNDEFINED_REAL;
    const auto lowest = std::min_element(_list.begin(), _list.end(), [](const auto& a, const auto& b) {
        return a.second._min < b.second._min;
    });
    if (holder) *holder = lowest == _list.end() ? UserClass() : lowest->second;
    return lowest == _list.end() ? UNDEFINED_REAL : lowest->second._min;
}

double UserClassList::maxUpperBound(UserClass* holder) const {
    if (_type != CONTINUOUS) return UNDEFINED_REAL;
    // The first of equal maxima: max_element would answer the last.
    const auto highest = std::min_element(_list.begin(), _list.end(), [](const auto& a, const auto& b) {
        return a.second._max > b.second._max;
    });
    if (holder) *holder = highest == _list.end() ? UserClass() : highest->second;
    return highest == _list.end() ? MP_MIN_REAL_VALUE : highest->second._max;
}

// Tests whether an end of the candidate falls inside a listed interval. Bounds may touch: against
// [0;10], a candidate [10;20] passes and [5;15] does not. Entries with the candidate's own name
// are skipped, which keeps check from finding a listed class in conflict with itself.
bool UserClassList::overlaps(const UserClass& candidate) const {
    if (_type != CONTINUOUS) return false;
    return std::any_of(_list.begin(), _list.end(), [&candidate](const auto& entry) {
        const UserClass& q = entry.second;
        if (q._name == candidate._name) return false;
        return (q._min <= candidate._min && candidate._min < q._max) ||
               (q._min < candidate._max && candidate._max <= q._max);
    });
}

std::string UserClassList::classLabel(const std::string& name) const {
    for (const auto& entry : _list) {
        const UserClass& c = entry.second;
        if (c._name != name) continue;
        if (_type == CONTINUOUS) return NumberText::general(c._min) + " - " + NumberText::general(c._max);
        return c._attribute;
    }
    return "";
}

FaciesColorMap UserClassList::makeColorMap() const {
    FaciesColorMap map(true);
    for (const auto& entry : _list)
        map.addFacies(entry.second._name, entry.second._name, entry.second._color);
    return map;
}

// Returns false at the first structural error, but a missing channelized or clay facies just sets
// _message and still returns true.
bool UserClassList::check() {
    int32_t position = 0;
    uint8_t previous = 0;
    bool channelized = false;
    bool clay = false;
    for (const auto& entry : _list) {
        const UserClass& c = entry.second;
        if (overlaps(c)) {
            _message = "Interval " + c._name + " overlaps with another existing user class";
            return false;
        }
        if (c._name.empty() || c._attribute.empty()) {
            _message = "Interval #" + NumberText::integer(c._index) + " has no name or attribute value";
            return false;
        }
        // The entry's place in key order must equal its index, as the methods that take an index
        // count entries from the front.
        if (position++ != c._index) {
            _message = "Interval " + c._name + " has a wrong ordering index";
            return false;
        }
        // Codes grow as grain size decreases; undefined classes are left out of the order.
        if (c._facies != 0) {
            // Equal neighbours are accepted: facies 1, 0, 3, 3 pass, while 3, 1 fail.
            if (c._facies < previous) {
                _message = "Your classes must be ordered in decreasing grain size";
                return false;
            }
            previous = c._facies;
        }
        channelized = channelized || Facies::isChannelizedCode(c._facies);
        clay = clay || isClayCode(c._facies);
    }
    if (_type == DISCRETE || _type == CONTINUOUS) {
        if (!channelized) _message = "No channelized facies (CL, SP, PB or MP) is mapped in user classes!";
        if (!clay) _message = "No clay facies (OB or WL) is mapped in user classes!";
    }
    return true;
}

// Both lists must have the same type. Standard lists must both be empty, discrete ones are united,
// and a continuous one takes in at most one class by widening its own range.
bool UserClassList::mergeFrom(const UserClassList& other) {
    if (_type != other._type) {
        _message = NOT_HOMOGENEOUS;
        return false;
    }
    switch (_type) {
        case UNDEFINED:
            _message = "User class list is undefined.";
            return false;
        case STANDARD:
            RAVOL_CHECK(_list.size() == 0);
            if (other._list.empty()) return true;
            _message = NOT_HOMOGENEOUS;
            return false;
        case DISCRETE:
            for (const auto& entry : other._list) {
                const UserClass& c = entry.second;
                // On a clash of name or value the class already held wins.
                if (hasName(c._name) || hasValue(c._attribute)) continue;
                UserClass copy = c;
                // Its index belongs to the other list; -1 makes addClass append it here.
                copy._index = -1;
                // A refusal ends the merge, and the classes added so far stay.
                if (!addClass(copy)) return false;
            }
            return true;
        default:
            break;
    }
    if (other._list.size() > 1) {
        _message = NOT_HOMOGENEOUS;
        return false;
    }
    // A continuous file brings one class spanning its values: widen ours to cover it.
    UserClass lowest;
    // With classes [2;8] and [8;15] and an incoming [0;20], the lowest class becomes 0 to 8 and
    // the highest 8 to 20. Just the bound changes, so the name and key stay.
    if (minLowerBound(&lowest) > other.minLowerBound()) {
        lowest._min = other.minLowerBound();
        replaceClass(lowest);
    }
    UserClass highest;
    // Read after the first widening is stored, because one class may be both lowest and highest
    // and would otherwise lose its new lower bound.
    if (maxUpperBound(&highest) < other.maxUpperBound()) {
        highest._max = other.maxUpperBound();
        replaceClass(highest);
    }
    return true;
}

std::vector<std::string> UserClassList::toKeywordLines() const {
    // A list without classes, whether cleared or never given a kind, reads the standard facies.
    const UserClassType type = _list.empty() ? STANDARD : _type;
    std::vector<std::string> lines{"USER_CLASS_TYPE=" + NumberText::integer(type)};
    for (const auto& entry : _list) {
        const UserClass& c = entry.second;
        lines.push_back("USER_CLASS_ATT=" + c._attribute);
        lines.push_back("USER_CLASS_FAC_ID=" + NumberText::integer(c._facies));
        lines.push_back("USER_CLASS_MIN_ITV=" + NumberText::roundTrip(c._min));
        lines.push_back("USER_CLASS_MAX_ITV=" + NumberText::roundTrip(c._max));
    }
    return lines;
}

// The list type decides which field is the source: the facies code, the attribute text or the
// number. The label and, outside the standard type, the facies follow from it. An undefined type
// leaves the samples alone.
bool UserClassList::classifyCore(Tracer* /*tracer*/, Core& core) const {
    for (CoreSample& sample : core.samples()) {
        switch (_type) {
            case STANDARD:
                sample._label = Facies::info_of_code(sample._facies)._abbrev;
                sample._attribute.clear();
                sample._value = UNDEFINED_REAL;
                break;
            case DISCRETE:
                sample._facies = faciesOfValue(sample._attribute);
                // The attribute is kept because it is the source here, so a core can be classified
                // again after the list changes.
                sample._label = nameOfValue(sample._attribute);
                sample._value = UNDEFINED_REAL;
                break;
            case CONTINUOUS:
                // Must precede the clearing of the attribute below, since the number may be read
                // from that text.
                sample._value = numberOf(sample);
                sample._facies = faciesOfNumber(sample._value);
                sample._label = nameOfNumber(sample._value);
                sample._attribute.clear();
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace ravol
