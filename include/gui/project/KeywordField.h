#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "gui/console/KernelAccess.h"
#include "gui/project/DistributionKeywords.h"
#include "gui/project/JournalValues.h"
#include "gui/project/PageField.h"
#include "gui/project/TimeProcessKeywords.h"
#include "interface/iParameters.h"
#include "kernel/foundation/base/KernelException.h"

namespace ravol {

/// How a row stands in the journal where its value alone does not say it. Every member is optional.
template <class Record>
struct JournalForm {
    /// The item stands in the journal only when this holds of the record (as read so far).
    bool (*present)(const Record&) = nullptr;
    /// The item written some other way than its value (a word for a code, "none" for no file),
    /// under the row's label.
    void (*write)(JournalWriter&, const char* label, const Record&) = nullptr;
    /// A reading of the row's own, named after the older layouts it recognises: it reads this item
    /// and the `covers - 1` rows after it; true on failure.
    bool (*read)(JournalReader&, Record&) = nullptr;
    int32_t covers = 1;
};

/// The keyword of a field that the parameter store does not hold (a file of the project, a code the
/// record maps itself): its row is a journal item only.
inline constexpr const char* NO_KEYWORD = nullptr;

/// One field of a parameter-group record, the keyword that holds it in the parameter store and the
/// label of its journal item, as a row `{kw::CHNL_WIDTH, &NetworkParams::width, "Width (m)"}`; a time
/// process or a distribution takes its set of keywords and its sub-section's title. A record lists
/// such rows once, in the journal's order; its default construction, `fromKernel`, `applyToKernel`
/// and its journal section walk them (the functions below), so adding a parameter is one row.
/// A row without a label stays out of the journal.
template <class Record>
class KeywordField {
public:
    /// `keywords` is one keyword, or the set of keywords of a time process or a distribution; `page`
    /// describes a real field where its page shows it through the rows.
    template <class Keywords, class Value>
    KeywordField(const Keywords& keywords, Value Record::*field, const char* label = nullptr,
                 JournalForm<Record> form = {}, const PageField& page = {})
        : _binding(Bound<Value, Keywords>{keywords, field}), _label(label), _form(form), _page(page) {}

    const PageField& page() const { return _page; }
    /// The keyword of a row bound to one keyword of the store; empty for a set of keywords and for a
    /// field the store does not hold.
    std::string_view keyword() const {
        return std::visit(
            [](const auto& bound) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(bound.keywords)>, const char*>) {
                    if (held(bound.keywords)) return std::string_view(bound.keywords);
                }
                return std::string_view();
            },
            _binding);
    }
    /// The record's real field; null for a field of any other type.
    double Record::*realField() const {
        const auto* bound = std::get_if<Bound<double, const char*>>(&_binding);
        return bound != nullptr ? bound->field : nullptr;
    }
    /// The set of keywords of a row bound to `member`, a time process or a distribution; null for
    /// any other row.
    template <class Keywords, class Value>
    const Keywords* keywordsOf(Value Record::*member) const {
        const auto* bound = std::get_if<Bound<Value, Keywords>>(&_binding);
        return bound != nullptr && bound->field == member ? &bound->keywords : nullptr;
    }

    void takeDefault(const iParameters& parameters, Record& record) const {
        visitHeld([&](const auto& bound) { defaultOf(parameters, bound.keywords, record.*bound.field); });
    }
    void takeCurrent(const iParameters& parameters, Record& record) const {
        visitHeld([&](const auto& bound) { currentOf(parameters, bound.keywords, record.*bound.field); });
    }
    void apply(iParameters& parameters, const Record& record) const {
        visitHeld([&](const auto& bound) { set(parameters, bound.keywords, record.*bound.field); });
    }

    /// The journal item, when the row has one and it stands in the journal.
    void write(JournalWriter& writer, const Record& record) const {
        if (!inJournal(record)) return;
        if (_form.write != nullptr) return _form.write(writer, _label, record);
        std::visit([&](const auto& bound) { writeJournalValue(writer, _label, record.*bound.field); },
                   _binding);
    }
    /// True on failure; nothing read when the item does not stand in the journal.
    bool read(JournalReader& reader, Record& record) const {
        if (!inJournal(record)) return false;
        if (_form.read != nullptr) return _form.read(reader, record);
        return std::visit([&](const auto& bound) { return readJournalValue(reader, record.*bound.field); },
                          _binding);
    }
    /// The rows that `read` reads: this one and those its own reading covers.
    int32_t covers() const { return _form.covers; }

private:
    template <class Value, class Keywords>
    struct Bound {
        Keywords keywords;
        Value Record::*field;
    };

    /// `action` on the row's binding when the parameter store holds its field.
    template <class Action>
    void visitHeld(Action action) const {
        std::visit(
            [&](const auto& bound) {
                if (held(bound.keywords)) action(bound);
            },
            _binding);
    }
    static bool held(const char* keyword) { return keyword != NO_KEYWORD; }
    template <class Keywords>
    static bool held(const Keywords&) {
        return true;
    }
    bool inJournal(const Record& record) const {
        return _label != nullptr && (_form.present == nullptr || _form.present(record));
    }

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
    const char* _label = nullptr;
    JournalForm<Record> _form;
    PageField _page;
};

/// The set of keywords that holds `member` (a time process or a distribution) among the rows of its
/// record; a member no row holds is a fault of the caller.
template <class Keywords, class Record, class Value>
const Keywords& keywordsOf(std::span<const KeywordField<Record>> rows, Value Record::*member) {
    const Keywords* found = nullptr;
    for (const KeywordField<Record>& row : rows) {
        if (found == nullptr) found = row.template keywordsOf<Keywords>(member);
    }
    RAVOL_CHECK(found != nullptr);
    return *found;
}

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

/// The journal items of the rows, in order.
template <class Fields, class Record>
void writeFields(JournalWriter& writer, const Fields& fields, const Record& record) {
    for (const KeywordField<Record>& field : fields) field.write(writer, record);
}

/// Reads the journal items of the rows in order, stopping at the first that fails; true on failure.
template <class Fields, class Record>
bool readFields(JournalReader& reader, const Fields& fields, Record& record) {
    for (size_t row = 0; row < std::size(fields); row += fields[row].covers()) {
        if (fields[row].read(reader, record)) return true;
    }
    return false;
}

}  // namespace ravol
