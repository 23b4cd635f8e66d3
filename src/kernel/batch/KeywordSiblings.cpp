#include "kernel/batch/KeywordSiblings.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "kernel/batch/BatchFile.h"
#include "kernel/batch/SectionLines.h"

namespace ravol {

namespace {

/// The values for which a keyword asks for nothing.
enum class Off { NEVER, ZERO, BELOW_ONE, BELOW_TWO };

struct OffValue {
    const char* key;
    Off off;
};

const OffValue OFF_VALUES[] = {
    {"USER_CLASS_TYPE", Off::BELOW_TWO},
    {"KVX_FACIES", Off::ZERO},
    {"KVX_GRAIN", Off::ZERO},
    {"KVX_AGE", Off::ZERO},
    {"KVX_IT", Off::BELOW_ONE},
    {"STATS_IT", Off::BELOW_ONE},
    {"STATS_AV", Off::ZERO},
    {"STATS_PROPS", Off::ZERO},
    {"STATS_CL", Off::ZERO},
    {"BASEMENT_FACIES", Off::ZERO},
    {"EMAP_CONVERT", Off::ZERO},
    {"ZUL_TYPE", Off::ZERO},
    {"COND_WELL_STOP_HONORED", Off::ZERO},
};

/// True when `lines` gives `key` a value that asks for something.
bool asks(const SectionLines& lines, const std::string& key) {
    if (!lines.gives(key)) return false;
    const auto row = std::find_if(std::begin(OFF_VALUES), std::end(OFF_VALUES),
                                  [&](const OffValue& value) { return key == value.key; });
    double number = 0.0;
    if (row == std::end(OFF_VALUES) || !BatchFile::readNumber(lines.value(key), number)) return true;
    switch (row->off) {
        case Off::ZERO:
            return number != 0.0;
        case Off::BELOW_ONE:
            return number >= 1.0;
        case Off::BELOW_TWO:
            return number >= 2.0;
        default:
            return true;
    }
}

/// Where a rule's siblings stand.
enum class Scope { GLOBAL, SAME };

struct Rule {
    std::vector<std::string> keywords;
    std::vector<std::string> siblings;
    Scope scope;
    const char* asked;
};

const std::vector<Rule>& globalRules() {
    static const std::vector<Rule> rules = {
        {{"USER_CLASS_TYPE", "USER_CLASS_ATT", "USER_CLASS_FAC_ID", "USER_CLASS_MIN_ITV",
          "USER_CLASS_MAX_ITV"},
         {"WELL_FILE"},
         Scope::GLOBAL,
         "user classes, which describe the facies of well files"},
        {{"WELL_NAME", "WELL_TRAJ"}, {"WELL_FILE"}, Scope::GLOBAL, "a conditioning well"},
        {{"STATS_COND_FILE"}, {"WELL_FILE"}, Scope::GLOBAL, "statistics of the conditioning wells"},
        {{"KVX_FILE", "KVX_ORDER", "KVX_IT", "KVX_ZBOT", "KVX_ZTOP", "KVX_FACIES", "KVX_GRAIN", "KVX_AGE"},
         {"KVX_DZ"},
         Scope::GLOBAL,
         "a 3-D block, whose cell height KVX_DZ gives"},
        {{"HISTO_FILE"}, {"HISTO_DZ", "HISTO_NZ"}, Scope::GLOBAL, "a histogram of the sand beds"},
        {{"STATS_FILE", "STATS_PROPS", "STATS_CL", "STATS_CL_FILE"},
         {"STATS_IT", "STATS_AV"},
         Scope::GLOBAL,
         "statistics tables, whose lines STATS_IT or STATS_AV schedule"},
        {{"SLICE_FILE"}, {"SLICE_Z"}, Scope::GLOBAL, "a horizontal slice"},
        {{"BASEMENT_FACIES"}, {"BASEMENT_TOPO"}, Scope::GLOBAL, "the facies of a basement topography"},
    };
    return rules;
}

const std::vector<Rule>& sequenceRules() {
    static const std::vector<Rule> rules = {
        {{"EMAP_CONVERT", "EMAP_OFFSET"},
         {"EMAP_FILE"},
         Scope::SAME,
         "the conversion of an erodibility map, which EMAP_FILE gives in the same section"},
        {{"NEW_TOPO_MODE", "NEW_TOPO_FACIES"},
         {"NEW_TOPO"},
         Scope::SAME,
         "a new topography, which NEW_TOPO gives in the same section"},
        {{"ZUL_TYPE"},
         {"ZUL_TOPO", "ZUL_FILE", "LAUNCH_ZUL"},
         Scope::SAME,
         "an upper limit, which ZUL_TOPO or ZUL_FILE gives in the same section"},
        {{"COND_WELL_STOP_HONORED"},
         {"WELL_FILE"},
         Scope::GLOBAL,
         "a stop once the wells are honoured, which WELL_FILE gives in the [GLOBAL] section"},
    };
    return rules;
}

std::string list(const std::vector<std::string>& keys) {
    std::string text;
    for (size_t k = 0; k < keys.size(); ++k)
        text += (k == 0 ? "" : k + 1 == keys.size() ? " or " : ", ") + keys[k];
    return text;
}

std::string refusalOf(const std::vector<Rule>& rules, const SectionLines& global, const SectionLines& own) {
    for (const Rule& rule : rules) {
        const SectionLines& siblings = rule.scope == Scope::GLOBAL ? global : own;
        if (std::any_of(rule.siblings.begin(), rule.siblings.end(),
                        [&](const std::string& key) { return asks(siblings, key); }))
            continue;
        for (const std::string& key : rule.keywords) {
            if (!asks(own, key)) continue;
            const std::string wanted =
                rule.siblings.size() == 1 ? rule.siblings.front() : "one of " + list(rule.siblings);
            return own.refusal(key, key + " asks for " + rule.asked + ", and no " + list(rule.siblings) +
                                        " is given: it would act on nothing; add " + wanted +
                                        " or remove the line");
        }
    }
    return {};
}

}  // namespace

std::string KeywordSiblings::globalRefusal(const SectionLines& global) {
    return refusalOf(globalRules(), global, global);
}

std::string KeywordSiblings::sequenceRefusal(const SectionLines& global, const SectionLines& sequence) {
    return refusalOf(sequenceRules(), global, sequence);
}

}  // namespace ravol
