/*
 * Translates between codes and journal words by searching one table from the top, so the first
 * entry that matches wins in both directions.
 */
#include "gui/project/JournalWords.h"

namespace ravol {

std::string JournalWords::wordOf(int32_t code, const std::string& otherwise) const {
    for (const Entry& entry : _entries) {
        if (entry.code == code) return entry.word;
    }
    return otherwise;
}

// An unknown word gives false and leaves code as it was.
bool JournalWords::codeOf(const std::string& word, int32_t& code) const {
    for (const Entry& entry : _entries) {
        if (word == entry.word) {
            code = entry.code;
            return true;
        }
    }
    return false;
}

}  // namespace ravol
