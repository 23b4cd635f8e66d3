#pragma once

#include <cstddef>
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

    /// The longest name a line item takes: the line, with the longest label of a file item, must
    /// fit the reader's line buffer.
    static constexpr size_t MAX_LINE_NAME = 200;

    /// Empty when `name` reads back exactly from a field of that kind; otherwise why not, as
    /// "holds a blank".
    static std::string refusal(const std::string& name, Field field);
};

}  // namespace ravol
