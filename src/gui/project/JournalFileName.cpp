#include "gui/project/JournalFileName.h"

#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/base/PlainFileName.h"

namespace ravol {

namespace {

/// Words that a group reads otherwise than as a name: no file, a tossed centerline, and the filling
/// facies that older journals hold where the erosive surface now stands.
constexpr const char* RESERVED[] = {"none",    "None",        "toss_from_point", "undefined", "draping",
                                    "pelagic", "pointbar",    "overbank",        "levee",     "mudplug",
                                    "wetland", "channelfill", "hemipelagicplug"};

bool isReserved(const std::string& name) {
    for (const char* reserved : RESERVED) {
        if (name == reserved) return true;
    }
    return false;
}

/// A number where the flattening surface stands is the reference elevation of older journals.
bool readsAsNumber(const std::string& name) {
    double number = 0.0;
    return NumberText::parseDoubleExact(name, number);
}

/// Whether the character at `i` of `name` comes back as it is from a field of that kind.
bool carriesCharacter(const std::string& name, size_t i, JournalFileName::Field field) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\') return false;
    if (c == ' ') return field == JournalFileName::Field::LINE && i > 0 && i + 1 < name.size();
    if (c == '#') return field == JournalFileName::Field::WORD && i > 0;
    return c != '*' || i > 0;
}

}  // namespace

std::string JournalFileName::refusal(const std::string& name, Field field) {
    // Only a plain name may become a path when the journal is replayed.
    if (!isPlainFileName(name)) return "is not a plain file name";
    if (isReserved(name)) return "is \"" + name + "\", a word the journal reads otherwise";
    if (readsAsNumber(name)) return "reads as a number";
    if (name.front() == '#') return "begins with \"#\"";
    if (name.front() == '*') return "begins with \"*\"";
    if (field == Field::WORD) return name.find(' ') == std::string::npos ? "" : "holds a blank";
    if (name.find('#') != std::string::npos) return "holds \"#\"";
    if (name.front() == ' ' || name.back() == ' ') return "begins or ends with a blank";
    if (name.size() > MAX_LINE_NAME)
        return "is longer than " + NumberText::integer(static_cast<int64_t>(MAX_LINE_NAME)) + " bytes";
    return {};
}

std::string JournalFileName::carried(const std::string& name, Field field, int32_t copy) {
    if (name.empty() || name == "." || name == "..") return {};
    std::string mapped = name;
    for (size_t i = 0; i < name.size(); ++i) {
        if (!carriesCharacter(name, i, field)) mapped[i] = '_';
    }
    // The extension stays whole: it may tell the file's format.
    const size_t dot = mapped.rfind('.');
    const size_t split = dot == std::string::npos || dot == 0 ? mapped.size() : dot;
    std::string stem = mapped.substr(0, split);
    const std::string extension = mapped.substr(split);
    std::string suffix = isReserved(mapped) || readsAsNumber(mapped) ? "_" : "";
    if (copy > 1) suffix += "_" + NumberText::integer(copy);
    const size_t kept = suffix.size() + extension.size();
    if (field == Field::LINE && stem.size() + kept > MAX_LINE_NAME) {
        if (kept >= MAX_LINE_NAME) return {};
        size_t cut = MAX_LINE_NAME - kept;
        // Never inside a character of several bytes.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    const std::string result = stem + suffix + extension;
    return refusal(result, field).empty() ? result : std::string();
}

}  // namespace ravol
