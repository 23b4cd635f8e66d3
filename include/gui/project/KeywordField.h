#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "gui/project/DistributionKeywords.h"
#include "gui/project/PageField.h"
#include "gui/project/TimeProcessKeywords.h"
#include "gui/shell/KernelAccess.h"
#include "interface/iParameters.h"

namespace ravol {

/// One field of a parameter-group record and the keyword that holds it in the parameter store, as a
/// row `{kw::CHNL_WIDTH, &NetworkParams::width}`; a time process or a distribution takes its set of
/// keywords. A record lists such rows once; its default construction, `fromKernel` and
/// `applyToKernel` walk them in order (the functions below), so adding a parameter is one row.
template <class Record>
class KeywordField {
public:
    KeywordField(const char* keyword, bool Record::*field)
        : _binding(Bound<bool, const char*>{keyword, field}) {}
    KeywordField(const char* keyword, int32_t Record::*field)
        : _binding(Bound<int32_t, const char*>{keyword, field}) {}
    /// `page` describes the field where its page shows it through the rows.
    KeywordField(const char* keyword, double Record::*field, const PageField& page = {})
        : _binding(Bound<double, const char*>{keyword, field}), _page(page) {}
    KeywordField(const char* keyword, std::string Record::*field)
        : _binding(Bound<std::string, const char*>{keyword, field}) {}
    KeywordField(const TimeProcessKeywords& keywords, TimeProcessParams Record::*field)
        : _binding(Bound<TimeProcessParams, TimeProcessKeywords>{keywords, field}) {}
    KeywordField(const DistributionKeywords& keywords, DistributionParams Record::*field)
        : _binding(Bound<DistributionParams, DistributionKeywords>{keywords, field}) {}

    const PageField& page() const { return _page; }
    /// The record's real field; null for a field of any other type.
    double Record::*realField() const {
        const auto* bound = std::get_if<Bound<double, const char*>>(&_binding);
        return bound != nullptr ? bound->field : nullptr;
    }

    void takeDefault(const iParameters& parameters, Record& record) const {
        std::visit([&](const auto& bound) { defaultOf(parameters, bound.keywords, record.*bound.field); },
                   _binding);
    }
    void takeCurrent(const iParameters& parameters, Record& record) const {
        std::visit([&](const auto& bound) { currentOf(parameters, bound.keywords, record.*bound.field); },
                   _binding);
    }
    void apply(iParameters& parameters, const Record& record) const {
        std::visit([&](const auto& bound) { set(parameters, bound.keywords, record.*bound.field); },
                   _binding);
    }

private:
    template <class Value, class Keywords>
    struct Bound {
        Keywords keywords;
        Value Record::*field;
    };

    static void defaultOf(const iParameters& p, const char* keyword, bool& value) {
        value = p.getBoolDefault(keyword);
    }
    static void defaultOf(const iParameters& p, const char* keyword, int32_t& value) {
        value = p.getIntDefault(keyword);
    }
    static void defaultOf(const iParameters& p, const char* keyword, double& value) {
        value = p.getDoubleDefault(keyword);
    }
    static void defaultOf(const iParameters& p, const char* keyword, std::string& value) {
        value = p.getStringDefault(keyword);
    }
    template <class Keywords, class Value>
    static void defaultOf(const iParameters& p, const Keywords& keywords, Value& value) {
        value = keywords.defaults(p);
    }

    static void currentOf(const iParameters& p, const char* keyword, bool& value) {
        value = p.getBool(keyword);
    }
    static void currentOf(const iParameters& p, const char* keyword, int32_t& value) {
        value = p.getInt(keyword);
    }
    static void currentOf(const iParameters& p, const char* keyword, double& value) {
        value = p.getDouble(keyword);
    }
    static void currentOf(const iParameters& p, const char* keyword, std::string& value) {
        value = p.getString(keyword);
    }
    template <class Keywords, class Value>
    static void currentOf(const iParameters& p, const Keywords& keywords, Value& value) {
        value = keywords.current(p);
    }

    static void set(iParameters& p, const char* keyword, bool value) { p.setBool(keyword, value); }
    static void set(iParameters& p, const char* keyword, int32_t value) { p.setInt(keyword, value); }
    static void set(iParameters& p, const char* keyword, double value) { p.setDouble(keyword, value); }
    static void set(iParameters& p, const char* keyword, const std::string& value) {
        p.setString(keyword, value);
    }
    template <class Keywords, class Value>
    static void set(iParameters& p, const Keywords& keywords, const Value& value) {
        keywords.apply(p, value);
    }

    std::variant<Bound<bool, const char*>, Bound<int32_t, const char*>, Bound<double, const char*>,
                 Bound<std::string, const char*>, Bound<TimeProcessParams, TimeProcessKeywords>,
                 Bound<DistributionParams, DistributionKeywords>>
        _binding;
    PageField _page;
};

/// Each field from its keyword's default; nothing without a kernel.
template <class Fields, class Record>
void takeDefaults(const Fields& fields, Record& record) {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    for (const KeywordField<Record>& field : fields) field.takeDefault(*parameters, record);
}

/// Each field from its keyword's current value; nothing without a kernel.
template <class Fields, class Record>
void takeCurrent(const Fields& fields, Record& record) {
    const iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return;
    for (const KeywordField<Record>& field : fields) field.takeCurrent(*parameters, record);
}

/// Sets each keyword from its field, in the rows' order, without any range check (the kernel checks
/// them when a sequence starts); true, as the groups answer a failure, when no kernel is installed.
template <class Fields, class Record>
bool applyFields(const Fields& fields, const Record& record) {
    iParameters* parameters = KernelAccess::parameters();
    if (parameters == nullptr) return true;
    for (const KeywordField<Record>& field : fields) field.apply(*parameters, record);
    return false;
}

}  // namespace ravol
