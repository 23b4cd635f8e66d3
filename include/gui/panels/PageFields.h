#pragma once

#include <wx/tooltip.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "gui/panels/KeywordLimits.h"
#include "gui/panels/PageLayout.h"
#include "gui/project/KeywordField.h"
#include "gui/widgets/NumericControl.h"
#include "kernel/foundation/base/KernelException.h"
#include "kernel/foundation/base/NumberText.h"

namespace ravol {

/// The real fields of a page that each show one row of their group's keyword table, built from the
/// page description the row carries (`PageField`). The page places them one by one where they stand
/// among its other controls; they are then read, shown and summarised in that order.
template <class Record>
class PageFields {
public:
    using Row = KeywordField<Record>;

    explicit PageFields(std::span<const Row> rows) : _rows(rows) {}

    /// Adds the row of `member` to the layout, its label then its field, and gives the field, which
    /// refuses a value beyond the hard limits of the row's keyword.
    NumericControl* place(const PageLayout& layout, double Record::*member) {
        const Row& row = rowOf(member);
        const PageField& page = row.page();
        NumericControl* field = layout.field(page.format, 0.0, wxID_ANY, FIELD_WIDTH, page.name);
        KeywordLimits::limit(field, row.keyword());
        if (page.tooltip != nullptr) field->SetToolTip(page.tooltip);
        layout.row(page.label, {field});
        _placed.push_back({member, &page, field});
        return field;
    }

    /// Each field into the record (an empty field reads 1e30).
    void get(Record& record) const {
        for (const Placed& placed : _placed) record.*placed.member = placed.field->getDouble();
    }
    void set(const Record& record) const {
        for (const Placed& placed : _placed) placed.field->setValue(record.*placed.member);
    }
    /// The summary line of each field that has one, added to `lines`.
    void summarise(std::vector<std::string>& lines) const {
        for (const Placed& placed : _placed) {
            if (placed.page->summary == nullptr) continue;
            lines.push_back(std::string(placed.page->summary) + " = " +
                            placed.field->summaryText(placed.page->unit));
        }
    }
    void enable(bool enabled) const {
        for (const Placed& placed : _placed) placed.field->Enable(enabled);
    }

private:
    struct Placed {
        double Record::*member;
        const PageField* page;
        NumericControl* field;
    };

    /// The row of a field its group describes for the page; any other field is a fault of the page.
    const Row& rowOf(double Record::*member) const {
        const auto found = std::find_if(_rows.begin(), _rows.end(), [member](const Row& row) {
            return row.realField() == member && row.page().label != nullptr;
        });
        RAVOL_CHECK(found != _rows.end());
        return *found;
    }

    std::span<const Row> _rows;
    std::vector<Placed> _placed;
};

}  // namespace ravol
