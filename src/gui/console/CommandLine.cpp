/*
 * Parses the program's words into the batch file, the verbose and no-splash flags and an outcome
 * of run, help or error. ENTRIES drives both the recognition of options and the usage text. parse
 * writes into the object without resetting it, so each parse needs a fresh CommandLine.
 */
#include "gui/console/CommandLine.h"

#include <algorithm>

namespace ravol {

namespace {

using Entry = CommandLine::Entry;

// An option added here is accepted and listed at once, but parse must also act on its short name.
// takeValue stores into _batchFile whatever the option, so a second option with a value needs its
// own destination.
constexpr Entry ENTRIES[] = {
    {"h", "help", false, "Displays Help on the command line parameters"},
    {"v", "verbose", false, "Launch in Verbose mode"},
    {"s", "nosplash", false, "No splash screen at startup"},
    {"b", "batch", true, "Launch in Batch mode"},
};

const Entry* findEntry(const std::string& name, bool isLong) {
    for (const Entry& e : ENTRIES) {
        if (name == (isLong ? e.longName : e.shortName)) return &e;
    }
    return nullptr;
}

}  // namespace

std::span<const CommandLine::Entry> CommandLine::entries() {
    return ENTRIES;
}

bool CommandLine::isInteractive(const std::vector<std::string>& words) {
    CommandLine line;
    return line.parse(words) == Outcome::Run && line._batchFile.empty();
}

CommandLine::Outcome CommandLine::fail(const std::string& text) {
    _error = text;
    return Outcome::Error;
}

bool CommandLine::takeValue(const std::vector<std::string>& words, size_t& i, const std::string& attached,
                            bool hasAttached) {
    if (hasAttached) {
        _batchFile = attached;
        return !attached.empty();
    }
    // i is the caller's loop index: moving it on keeps the file name from being read as an option.
    // For -b run.txt it goes from 0 to 1 and the loop resumes at 2.
    if (i + 1 >= words.size() || words[i + 1].empty()) return false;
    _batchFile = words[++i];
    return true;
}

CommandLine::Outcome CommandLine::parse(const std::vector<std::string>& words) {
    bool help = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.size() < 2 || word[0] != '-') return fail("Unexpected parameter '" + word + "'");
        // A lone -- is too short for a long option, so it is looked up as the short name - and
        // refused as unknown. --batch=run.txt splits into batch and run.txt.
        const bool isLong = word.size() > 2 && word[1] == '-';
        std::string name = word.substr(isLong ? 2 : 1);
        const size_t eq = name.find('=');
        const bool hasAttached = eq != std::string::npos;
        const std::string attached = hasAttached ? name.substr(eq + 1) : std::string();
        if (hasAttached) name.resize(eq);
        const Entry* entry = findEntry(name, isLong);
        if (entry == nullptr) return fail("Unknown option '" + word + "'");
        if (!entry->takesValue && hasAttached) return fail("Unexpected value for '" + name + "'");
        if (entry->takesValue && !takeValue(words, i, attached, hasAttached))
            return fail("Option '" + name + "' requires a value.");
        const std::string shortName = entry->shortName;
        if (shortName == "h") help = true;
        if (shortName == "v") _verbose = true;
        if (shortName == "s") _noSplash = true;
    }
    // Help is returned only after every word has parsed, so an error elsewhere takes precedence.
    return help ? Outcome::Help : Outcome::Run;
}

std::string CommandLine::usage() {
    std::string text = "Usage: ravol [-h] [-v] [-s] [-b <file>]\n";
    for (const Entry& e : ENTRIES) {
        std::string names = std::string("  -") + e.shortName + ", --" + e.longName;
        if (e.takesValue) names += " <file>";
        names.resize(std::max<size_t>(names.size() + 2, 26), ' ');
        text += names + e.description + "\n";
    }
    return text;
}

}  // namespace ravol
