#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ravol {

/// Whether the name of an imported file survives the journal. The groups record each file by its
/// name alone on an item line: the erodibility map and the erosive surface are read back as one word
/// (up to the first blank), the other surfaces, the centerline and the wells as the rest of the line
/// (cut at its first "#", its trailing blanks dropped). A line beginning with "#" is a comment, a "*"
/// keeps the value held before, and some words stand for no file at all.
class JournalFileName {
public:
    enum class Field {
        /// Read with `JournalReader::readWord`.
        WORD,
        /// Read with `JournalReader::readLine`.
        LINE,
    };

    /// The longest name a line item takes; a longer one is stored under a shortened name.
    static constexpr size_t MAX_LINE_NAME = 200;

    /// Empty when `name` reads back exactly from a field of that kind; otherwise why not, as
    /// "holds a blank".
    static std::string refusal(const std::string& name, Field field);

    /// A name the journal reads back from a field of that kind, as close to `name` as it can be:
    /// each character the field cannot carry becomes "_" (a control character, "/" or "\", a "*"
    /// or a "#" that begins the name, a "#" in a line, a blank in a word or at either end of a
    /// line); a word the journal reads otherwise ("none", a number) ends its stem with "_"; a line
    /// name too long loses the end of its stem. A `copy` above 1 ends the stem with "_<copy>".
    /// The name itself when the journal reads it back already; empty when nothing can stand for
    /// it (an empty name, "." or "..").
    static std::string carried(const std::string& name, Field field, int32_t copy = 1);
};

}  // namespace ravol
