/*
 * Cuts text into words at blanks, and joins parts with a separator between them. Runs of blanks
 * yield no empty words: " a  b " gives "a" and "b".
 */
#include "kernel/foundation/base/TextWords.h"

#include <algorithm>

namespace ravol::TextWords {

namespace {

constexpr std::string_view BLANKS = " \t\r\n";

}  // namespace

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> words;
    for (size_t begin = text.find_first_not_of(BLANKS); begin != std::string_view::npos;
         begin = text.find_first_not_of(BLANKS, begin)) {
        // npos is the largest size_t, so min ends a last word without a blank after it at the
        // text's end.
        const size_t end = std::min(text.find_first_of(BLANKS, begin), text.size());
        words.emplace_back(text.substr(begin, end - begin));
        begin = end;
    }
    return words;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) text += separator;
        text += parts[k];
    }
    return text;
}

}  // namespace ravol::TextWords
