/*
 * Refuses batch lines that would have no effect because the lines they depend on are not given.
 * Two rule tables, one for the [GLOBAL] section and one for a sequence section, pair keywords with
 * the siblings they need. refusalOf goes through a table in order: missing finds the absent
 * siblings, hasOf tells whether the run supplies them by other means, and reason words the message
 * for the first offending keyword. Keywords and siblings are both judged by asks, so a line with a
 * switched-off value counts as not given. An empty text means no refusal.
 */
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

// Ties a keyword to the numeric values that switch it off.
struct OffValue {
    const char* key;
    Off off;
};

// A keyword not listed here asks for something whenever it is given, whatever its value. A switch
// that can be turned off by number needs a row, or its off value would be refused when its
// siblings are missing.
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

/// Where a rule's siblings stand.
enum class Scope { GLOBAL, SAME };

/// Whether one sibling is enough, or every one is needed.
enum class Need { ANY, ALL };

/// What the run may have from elsewhere than the lines, which the keyword acts on as on its sibling.
enum class Brought { NOTHING, UPPER_LIMIT, WELLS };

// One dependency: if any of `keywords` asks for something, `siblings` must be there as `need`
// says, in the section `scope` names. `asked` completes the phrase "asks for" in the message, so
// it must read as a noun phrase. `brought` names what can stand in for the siblings.
struct Rule {
    std::vector<std::string> keywords;
    std::vector<std::string> siblings;
    Scope scope;
    const char* asked;
    Need need = Need::ANY;
    Brought brought = Brought::NOTHING;
};

// Built once, on first use. The order matters when several rules fail, since only the first is
// reported.
const std::vector<Rule>& globalRules() {
    static const std::vector<Rule> rules = {
        {{"USER_CLASS_TYPE", "USER_CLASS_ATT", "USER_CLASS_FAC_ID", "USER_CLASS_MIN_ITV",
          "USER_CLASS_MAX_ITV"},
         {"WELL_FILE"},
         Scope::GLOBAL,
         "user classes, which describe the facies of well files"},
        {{"WELL_NAME", "WELL_TRAJ"}, {"WELL_FILE"}, Scope::GLOBAL, "a conditioning well"},
        {{"STATS_COND_FILE"},
         {"WELL_FILE"},
         Scope::GLOBAL,
         "statistics of the conditioning wells",
         Need::ANY,
         Brought::WELLS},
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

/// The inference from targets, which needs all three of them in its section.
Rule inference(const std::string& prefix, const char* asked) {
    // The three targets are keywords as well as siblings, so giving one demands the others:
    // NEXUS_HMAX alone is refused for want of NEXUS_ISBX and NEXUS_SAND. The GRID keyword needs
    // all three but is not itself needed by them.
    return {{prefix + "HMAX", prefix + "ISBX", prefix + "SAND", prefix + "GRID"},
            {prefix + "HMAX", prefix + "ISBX", prefix + "SAND"},
            Scope::SAME,
            asked,
            Need::ALL};
}

// The keywords are sought in the sequence section, but a rule's siblings may stand elsewhere:
// COND_WELL_STOP_HONORED looks for WELL_FILE in the global lines.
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
         "an upper limit, which ZUL_TOPO or ZUL_FILE gives",
         Need::ANY,
         Brought::UPPER_LIMIT},
        {{"COND_WELL_STOP_HONORED"},
         {"WELL_FILE"},
         Scope::GLOBAL,
         "a stop once the wells are honoured, which WELL_FILE gives in the [GLOBAL] section",
         Need::ANY,
         Brought::WELLS},
        inference("NEXUS_",
                  "parameters inferred from a maximum depth, a sand-body extension index and a "
                  "net to gross, which NEXUS_HMAX, NEXUS_ISBX and NEXUS_SAND give together"),
        inference("NEQSUS_",
                  "parameters inferred from a maximum depth, a sand-body extension index and a "
                  "net to gross, which NEQSUS_HMAX, NEQSUS_ISBX and NEQSUS_SAND give together"),
    };
    return rules;
}

// Joins keys for a sentence, with `last` before the final one: A, B and C with "or" give "A, B or
// C", and a single key stands alone.
std::string list(const std::vector<std::string>& keys, const std::string& last) {
    std::string text;
    for (size_t k = 0; k < keys.size(); ++k)
        text += (k == 0 ? "" : k + 1 == keys.size() ? " " + last + " " : ", ") + keys[k];
    return text;
}

// A rule that names nothing brought gets NO, so that only its siblings can satisfy it.
KeywordSiblings::Has hasOf(const Rule& rule, const KeywordSiblings::RunHas& has) {
    switch (rule.brought) {
        case Brought::UPPER_LIMIT:
            return has.upperLimit;
        case Brought::WELLS:
            return has.wells;
        default:
            return KeywordSiblings::Has::NO;
    }
}

/// The rule's siblings that the lines do not give: all of them when one is enough and none is given.
std::vector<std::string> missing(const Rule& rule, const SectionLines& lines) {
    std::vector<std::string> absent;
    for (const std::string& key : rule.siblings) {
        if (!KeywordSiblings::asks(lines, key)) absent.push_back(key);
    }
    // When one sibling is enough, a single one given clears the list. With ZUL_TOPO given,
    // ZUL_FILE and LAUNCH_ZUL are absent, but two out of three means the need is met. Under ALL,
    // whatever is absent stays listed.
    if (rule.need == Need::ANY && absent.size() < rule.siblings.size()) absent.clear();
    return absent;
}

// Expects a non-empty `absent`. Under ALL it names just the siblings still to be added; under ANY
// the list holds every sibling, so the text offers a choice and also says what the run lacks.
std::string reason(const Rule& rule, const std::string& key, const std::vector<std::string>& absent) {
    const std::string head = key + " asks for " + rule.asked + ", and ";
    if (rule.need == Need::ALL) {
        const std::string keys = list(absent, "and");
        return head + keys + (absent.size() == 1 ? " is" : " are") + " not given: add " + keys +
               " or remove the line";
    }
    const std::string wanted = absent.size() == 1 ? absent.front() : "one of " + list(absent, "or");
    std::string held;
    if (rule.brought == Brought::WELLS) held = ", nor has the run a well from a loaded state";
    if (rule.brought == Brought::UPPER_LIMIT)
        held = ", nor has the run one from an earlier sequence or a loaded state";
    return head + "no " + list(absent, "or") + " is given" + held + ": it would act on nothing; add " +
           wanted + " or remove the line";
}

// `own` is the section being checked, where the keywords are sought and to which the refusal is
// tied; `global` serves only rules whose siblings stand there.
std::string refusalOf(const std::vector<Rule>& rules, const SectionLines& global, const SectionLines& own,
                      const KeywordSiblings::RunHas& has) {
    for (const Rule& rule : rules) {
        // Siblings are checked before keywords, so a rule that is met or deferred costs no keyword
        // search.
        const std::vector<std::string> absent = missing(rule, rule.scope == Scope::GLOBAL ? global : own);
        // What only a loaded state brings is decided once the state is loaded.
        if (absent.empty() || hasOf(rule, has) != KeywordSiblings::Has::NO) continue;
        for (const std::string& key : rule.keywords) {
            // A switched-off keyword needs no sibling: KVX_FACIES=0 without KVX_DZ passes, while
            // KVX_FACIES=1 is refused.
            if (KeywordSiblings::asks(own, key)) return own.refusal(key, reason(rule, key, absent));
        }
    }
    return {};
}

}  // namespace

std::string KeywordSiblings::globalRefusal(const SectionLines& global, const RunHas& has) {
    // The global section plays both parts here, holding the keywords as well as their siblings.
    return refusalOf(globalRules(), global, global, has);
}

std::string KeywordSiblings::sequenceRefusal(const SectionLines& global, const SectionLines& sequence,
                                             const RunHas& has) {
    return refusalOf(sequenceRules(), global, sequence, has);
}

// Tells whether a line is given with a value that requests something. As siblings are judged this
// way too, STATS_IT=0 does not satisfy STATS_FILE.
bool KeywordSiblings::asks(const SectionLines& lines, const std::string& key) {
    if (!lines.gives(key)) return false;
    const auto row = std::find_if(std::begin(OFF_VALUES), std::end(OFF_VALUES),
                                  [&](const OffValue& value) { return key == value.key; });
    double number = 0.0;
    // A value that cannot be read as a number is not taken for an off value, so the keyword still
    // counts as asking.
    if (row == std::end(OFF_VALUES) || !BatchFile::readNumber(lines.value(key), number)) return true;
    // The bounds apply to the number as read, without rounding: KVX_IT=0.5 asks for nothing and
    // USER_CLASS_TYPE=1 likewise, while a negative value under ZERO does ask.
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

}  // namespace ravol
