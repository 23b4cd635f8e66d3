#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravol {

/// The words of a line and lists of parts made one text.
namespace TextWords {

/// The words of `text`, separated by blanks, tabs and line ends; none for a blank text.
std::vector<std::string> split(std::string_view text);

/// The parts in order with `separator` between each two; empty for no part.
std::string joined(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace TextWords
}  // namespace ravol
