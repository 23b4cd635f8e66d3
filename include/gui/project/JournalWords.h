#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ravol {

/// The words that stand for the codes of one choice in a journal: the kind of a time process or of a
/// distribution, a surface option, a filling facies. A code may have several words (an old one that
/// is still read); it is written with the first. Words are compared exactly, letter case included.
class JournalWords {
public:
    struct Entry {
        int32_t code;
        const char* word;
    };

    JournalWords(std::initializer_list<Entry> entries) : _entries(entries) {}

    /// The first word of `code`, or `otherwise` when the code has none.
    std::string wordOf(int32_t code, const std::string& otherwise = {}) const;
    /// True, with its code, when `word` is one of the words.
    bool codeOf(const std::string& word, int32_t& code) const;

private:
    std::vector<Entry> _entries;
};

}  // namespace ravol
