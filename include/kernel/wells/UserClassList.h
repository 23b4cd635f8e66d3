#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kernel/foundation/facies/FaciesColorMap.h"
#include "kernel/wells/Core.h"
#include "kernel/wells/UserClass.h"

namespace ravol {

class Tracer;

/// Kind of attribute a user-class list translates: 1 standard (facies codes given directly),
/// 2 discrete (one word per class), 3 continuous (one interval per class); any other value is undefined.
using UserClassType = int32_t;

/// The user classes of a project or a batch run and the kind of attribute they translate.
/// Classes are kept under UserClass::key, so that walking the map visits them in index order.
/// Invariant: the indices are 0 to n - 1, each class under its own key, n at most MAX_CLASSES
/// (the key letter 'A' + index keeps index order only up to there).
/// A refusal or a warning is kept in _message; nothing is logged.
class UserClassList {
public:
    static constexpr UserClassType UNDEFINED = 0;
    static constexpr UserClassType STANDARD = 1;
    static constexpr UserClassType DISCRETE = 2;
    static constexpr UserClassType CONTINUOUS = 3;
    static constexpr int32_t MAX_CLASSES = 191;

    bool addClass(const UserClass& added);
    bool removeClass(int32_t index);
    bool swapClasses(int32_t a, int32_t b);
    /// Stores the class in place of the one at its index.
    bool replaceClass(const UserClass& replacement);
    size_t eraseKey(const std::string& key) { return _list.erase(key); }
    /// No class, undefined type, no message.
    void clear();
    /// Adds the classes of another list (several well files gathered into one list).
    bool mergeFrom(const UserClassList& other);

    UserClassType getType() const { return _type; }
    void setType(UserClassType type) { _type = type; }
    /// "continuous", "discrete" or "standard"; any other text gives the undefined type.
    void setTypeFromText(const std::string& text);
    std::string typeText() const;
    const std::string& getMessage() const { return _message; }
    void setMessage(const std::string& text) { _message = text; }
    int32_t count() const { return static_cast<int32_t>(_list.size()); }

    /// The class at a position in index order; the default class outside the list.
    UserClass getClass(int32_t position) const;
    bool hasName(const std::string& name) const;
    bool hasValue(const std::string& attribute) const;
    uint8_t faciesOfValue(const std::string& attribute) const;
    std::string nameOfValue(const std::string& attribute) const;
    uint8_t faciesOfNumber(double x) const;
    std::string nameOfNumber(double x) const;
    /// Smallest lower bound of a continuous list, and the first class having it.
    double minLowerBound(UserClass* holder = nullptr) const;
    /// Largest upper bound of a continuous list, and the first class having it.
    double maxUpperBound(UserClass* holder = nullptr) const;
    /// In a continuous list: some other class's interval holds one of the class's bounds.
    bool overlaps(const UserClass& candidate) const;
    /// The attribute word of the named class, or "min - max" in a continuous list.
    std::string classLabel(const std::string& name) const;
    /// One facies entry per class, named after the class.
    FaciesColorMap makeColorMap() const;
    /// Checks names, order, intervals and grain-size order; may leave a warning while succeeding.
    bool check();
    /// The batch-file lines of the list.
    std::vector<std::string> toKeywordLines() const;
    /// Turns the samples' attribute values into facies codes and labels through the classes.
    bool classifyCore(Tracer* tracer, Core& core) const;

private:
    /// The class answering the value by the interval rule; false when none does.
    bool classOfNumber(double x, UserClass& found) const;
    const UserClass* classOfValue(const std::string& attribute) const;
    std::vector<UserClass> ordered() const;
    /// Replaces the map by the classes given, indexed by their positions.
    void storeInOrder(std::vector<UserClass> classes);

    std::map<std::string, UserClass> _list;
    UserClassType _type = UNDEFINED;
    std::string _message;
};

}  // namespace ravol
