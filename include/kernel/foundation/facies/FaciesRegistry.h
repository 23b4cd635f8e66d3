#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kernel/foundation/facies/FaciesInfo.h"

namespace ravol {

/// The process-wide table of facies records, keyed by abbreviation (byte-wise order) and by code.
/// Holds the default "UDF" record from its construction and the built-in facies once they are
/// constructed. Invariant: at most 16 records, each abbreviation and each code at most once.
class FaciesRegistry {
public:
    static constexpr int MAX_RECORDS = 16;

    /// A registry holding only the default "UDF" record.
    FaciesRegistry();

    /// The process-wide registry, created on first use.
    static FaciesRegistry& instance();

    /// Registers a copy of the record; false when full or when its abbreviation or code is taken.
    bool add(const FaciesInfo& info);
    /// The record of code `b` AND 15, or the default record when that code is not registered.
    const FaciesInfo& get(uint8_t b) const;
    /// The code registered under the abbreviation (exact, case-sensitive); false and `code` untouched
    /// otherwise.
    bool findCode(const std::string& abbrev, uint8_t& code) const;
    int number_of_facies() const { return static_cast<int>(_by_code.size()); }
    /// One line per record in abbreviation order: "<code, 2 wide> - <abbrev, 3 wide> - <long name>".
    std::string listText() const;

private:
    std::map<std::string, FaciesInfo> _by_abbrev;
    std::map<uint8_t, FaciesInfo> _by_code;
};

/// Number of records in the process-wide registry ("UDF" included).
inline int number_of_facies() {
    return FaciesRegistry::instance().number_of_facies();
}

}  // namespace ravol
