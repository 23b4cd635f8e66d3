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

}  // namespace

std::string JournalFileName::refusal(const std::string& name, Field field) {
    // Only a plain name may become a path when the journal is replayed.
    if (!isPlainFileName(name)) return "is not a plain file name";
    for (const char* reserved : RESERVED) {
        if (name == reserved) return "is \"" + name + "\", a word the journal reads otherwise";
    }
    // A number where the flattening surface stands is the reference elevation of older journals.
    double number = 0.0;
    if (NumberText::parseDoubleExact(name, number)) return "reads as a number";
    if (name.front() == '#') return "begins with \"#\"";
    if (name.front() == '*') return "begins with \"*\"";
    if (field == Field::WORD) return name.find(' ') == std::string::npos ? "" : "holds a blank";
    if (name.find('#') != std::string::npos) return "holds \"#\"";
    if (name.front() == ' ' || name.back() == ' ') return "begins or ends with a blank";
    if (name.size() > MAX_LINE_NAME)
        return "is longer than " + NumberText::integer(static_cast<int64_t>(MAX_LINE_NAME)) + " bytes";
    return {};
}

}  // namespace ravol
