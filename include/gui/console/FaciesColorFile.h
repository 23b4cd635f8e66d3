#pragma once

#include <string>

namespace ravol {

class FaciesColorMap;

/// The facies colour-map file: a keyword text file of four header lines (title, "Number of
/// facies", the count followed by one blank, "Color of facies with RGB components"), then per facies
/// a comment "long name (abbreviation)" and a line "r g b" with two decimals. Only the count and
/// the colour lines carry data, each read whole (a comment after a blank and "#" aside): a count
/// that is not a whole number or a colour line that is not three numbers is refused, naming the file,
/// the item and the value, and no colour changes.
class FaciesColorFile {
public:
    enum class Load {
        /// Every colour was read.
        LOADED,
        /// The count is missing, negative or not the map's: nothing changed.
        COUNT_REFUSED,
        /// Fewer colour lines than the count: every colour went back to its value before.
        TOO_FEW_COLORS,
        /// The count or a colour line is not written as numbers: every colour as it was before.
        NUMBER_REFUSED,
    };

    /// Writes every facies colour of the map in place of the file at `path` (`OutDataFile::replace`);
    /// empty when saved, otherwise why the file could not be written.
    static std::string save(const FaciesColorMap& colors, const std::string& path);
    /// Reads the facies colours of the map; the alert to show when it is not LOADED.
    static Load load(FaciesColorMap& colors, const std::string& path, std::string& alert);
};

}  // namespace ravol
