// Writes the users guide's chapter of batch keywords (AsciiDoc) from the kernel's own tables: the
// keywords the global and sequence sections read and the parameter store's keyword table with its
// defaults and ranges. The meaning and unit of each keyword come from a text file of the guide, one
// line per keyword: "KEYWORD | unit | default | meaning" (the default only for keywords that are not
// parameters of the store, whose defaults come from the table). A keyword of the kernel without a
// line, or a line for a keyword the kernel does not read, fails the build.
//
// Usage: keyword-table <meanings file> <output file>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/batch/BatchRunner.h"
#include "kernel/batch/BatchSequence.h"
#include "kernel/foundation/base/NumberText.h"
#include "kernel/foundation/parameters/ParameterTable.h"

namespace {

using ravol::KeywordRow;
using ravol::ParameterTable;
using ravol::ParameterType;

struct Meaning {
    std::string unit;
    std::string defaultValue;
    std::string text;
};

std::string trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    std::stringstream stream(line);
    std::string part;
    while (std::getline(stream, part, '|')) parts.push_back(trim(part));
    return parts;
}

bool readMeanings(const std::string& path, std::map<std::string, Meaning>& meanings) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "keyword-table: cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (trim(line).empty() || trim(line)[0] == '#') continue;
        const std::vector<std::string> parts = fields(line);
        if (parts.size() != 4 || parts[0].empty() || parts[3].empty()) {
            std::cerr << path << ":" << number << ": expected \"KEYWORD | unit | default | meaning\"\n";
            return false;
        }
        if (!meanings.emplace(parts[0], Meaning{parts[1], parts[2], parts[3]}).second) {
            std::cerr << path << ":" << number << ": " << parts[0] << " is described twice\n";
            return false;
        }
    }
    return true;
}

std::string number(double value) {
    if (value >= 1e30) return "no bound";
    if (value <= -1e30) return "no bound";
    return ravol::NumberText::general(value);
}

/// A default or a bound as the store holds it: integers in full.
std::string value(const KeywordRow& row, double value) {
    if (row.type == ParameterType::Real) return number(value);
    return ravol::NumberText::integer(static_cast<int64_t>(value));
}

// The ends of a 32-bit integer: an integer keyword holds nothing beyond them.
constexpr double INT_END = 2147483647.0;

std::string range(const KeywordRow& row, double minimum, double maximum) {
    if (row.type != ParameterType::Real && minimum == -INT_END && maximum == INT_END) return "any integer";
    const bool noLow = minimum <= -1e30;
    const bool noHigh = maximum >= 1e30;
    if (noLow && noHigh) return "any";
    if (noHigh) return "≥ " + value(row, minimum);
    if (noLow) return "≤ " + value(row, maximum);
    return value(row, minimum) + " to " + value(row, maximum);
}

std::string cell(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '|') escaped += "\\";
        escaped += c;
    }
    return "|" + (escaped.empty() ? std::string("–") : escaped) + "\n";
}

std::string defaults(const KeywordRow& row) {
    const auto fluvial = ParameterTable::fluvialDefinition(row);
    const auto turbidite = ParameterTable::turbiditeDefinition(row);
    std::string text = value(row, fluvial.value);
    if (turbidite.value != fluvial.value) text += " (turbidite, lobes: " + value(row, turbidite.value) + ")";
    return text;
}

std::string ranges(const KeywordRow& row) {
    if (row.type == ParameterType::Boolean) return "0 or 1";
    const auto fluvial = ParameterTable::fluvialDefinition(row);
    const auto turbidite = ParameterTable::turbiditeDefinition(row);
    std::string text = range(row, fluvial.minimum, fluvial.maximum);
    if (turbidite.minimum != fluvial.minimum || turbidite.maximum != fluvial.maximum) {
        text += " (turbidite, lobes: " + range(row, turbidite.minimum, turbidite.maximum) + ")";
    }
    const std::string hard = range(row, row.hard.minimum, row.hard.maximum);
    if (hard != range(row, fluvial.minimum, fluvial.maximum) && hard != "any integer") {
        text += "; refused beyond " + hard;
    }
    return text;
}

std::string meaningOf(const KeywordRow& row, const Meaning& meaning) {
    std::string text = meaning.text;
    if (!row.parent.empty()) {
        text += " Used when " + std::string(row.parent) + " = " + std::to_string(row.parentValue) + ".";
    }
    return text;
}

std::string sedimentLoads() {
    std::string fluvial, turbidite;
    for (int32_t k = 0; k < ParameterTable::GRAIN_SIZE_CLASS_COUNT; ++k) {
        fluvial += (k > 0 ? ";" : "") + std::to_string(ParameterTable::fluvialSedimentLoad()[k]);
        turbidite += (k > 0 ? ";" : "") + std::to_string(ParameterTable::turbiditeSedimentLoad()[k]);
    }
    return fluvial + " (turbidite, lobes: " + turbidite + ")";
}

class Writer {
public:
    Writer(const std::map<std::string, Meaning>& meanings, std::ostream& out)
        : _meanings(meanings), _out(out) {}

    bool batchTable(const std::string& title, const std::vector<std::string>& keywords) {
        _out << "." << title << "\n"
             << "[cols=\"3,2,3,5\",options=\"header\"]\n|===\n|Keyword |Unit |Default |Meaning\n";
        bool complete = true;
        for (const std::string& keyword : keywords) {
            if (ParameterTable::find(keyword) != nullptr || !_written.insert(keyword).second) continue;
            const Meaning* meaning = find(keyword);
            if (meaning == nullptr) {
                complete = false;
                continue;
            }
            const std::string value =
                keyword == ravol::kw::SED_LOAD_VOL ? sedimentLoads() : meaning->defaultValue;
            _out << "\n"
                 << cell("`" + keyword + "`") << cell(meaning->unit) << cell(value) << cell(meaning->text);
        }
        _out << "|===\n\n";
        return complete;
    }

    bool parameterTable(const std::string& title, std::span<const KeywordRow> rows) {
        _out << "." << title << "\n"
             << "[cols=\"4,2,2,3,5\",options=\"header\"]\n|===\n|Keyword |Unit |Default |Range |Meaning\n";
        bool complete = true;
        for (const KeywordRow& row : rows) {
            const std::string keyword(row.keyword);
            _written.insert(keyword);
            const Meaning* meaning = find(keyword);
            if (meaning == nullptr) {
                complete = false;
                continue;
            }
            if (!meaning->defaultValue.empty()) {
                std::cerr << "keyword-table: " << keyword << " takes its default from the kernel's table\n";
                complete = false;
            }
            _out << "\n"
                 << cell("`" + keyword + "`") << cell(meaning->unit) << cell(defaults(row))
                 << cell(ranges(row)) << cell(meaningOf(row, *meaning));
        }
        _out << "|===\n\n";
        return complete;
    }

    /// False when a line describes a keyword that no table holds.
    bool noStrayMeaning() const {
        bool none = true;
        for (const auto& [keyword, meaning] : _meanings) {
            if (_written.count(keyword) == 0) {
                std::cerr << "keyword-table: " << keyword
                          << " is described but the kernel does not read it\n";
                none = false;
            }
        }
        return none;
    }

private:
    const Meaning* find(const std::string& keyword) const {
        const auto found = _meanings.find(keyword);
        if (found != _meanings.end()) return &found->second;
        std::cerr << "keyword-table: no meaning for the keyword " << keyword << "\n";
        return nullptr;
    }

    const std::map<std::string, Meaning>& _meanings;
    std::ostream& _out;
    std::set<std::string> _written;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: keyword-table <meanings file> <output file>\n";
        return 2;
    }
    std::map<std::string, Meaning> meanings;
    if (!readMeanings(argv[1], meanings)) return 1;
    std::ostringstream text;
    Writer writer(meanings, text);
    text << "// Generated by scripts/keyword-table.cpp from the kernel's keyword tables: do not edit.\n\n";
    bool complete =
        writer.batchTable("Keywords of the [GLOBAL] section", ravol::BatchRunner::globalKeywords());
    complete &= writer.batchTable("Keywords of a [NEW_SEQ] section", ravol::BatchSequence::sectionKeywords());
    text << "==== Simulation parameters\n\n"
         << "Every other keyword of a `[NEW_SEQ]` section sets a simulation parameter. Defaults are those of "
            "the fluvial system, with the turbidite and lobes value where it differs. A value outside the "
            "range is reported by the parameter check and the sequence does not run unless `FORCE_SIMU = 1`; "
            "a value beyond the refusal limits is never taken.\n\n";
    complete &= writer.parameterTable("Domain grid", ParameterTable::domainGridRows());
    complete &= writer.parameterTable("Channel, erodibility, avulsions, aggradation, wells and sediment",
                                      ParameterTable::rows());
    complete &= writer.noStrayMeaning();
    if (!complete) return 1;
    std::ofstream out(argv[2], std::ios::binary);
    out << text.str();
    out.close();
    if (!out) {
        std::cerr << "keyword-table: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
