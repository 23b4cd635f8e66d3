#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "gui/panels/BasePanel.h"

class wxCheckBox;
class wxCommandEvent;

namespace ravol {

class iTracer;
struct ProjectGroups;
class PageLayout;

/// The Miscellaneous tab: which kernel activities the message log traces, which statistics files it
/// writes, and the expert options of well conditioning, channel migration and the filling of
/// abandoned channels. The expert options shape the model: they are the Miscellaneous group
/// (`MiscParams`), loaded and collected as every page's group is, so that the project records them.
/// The trace and statistics options are the window's: nothing loads them, and every collection
/// pushes them into the message log. Every control starts as the kernel's own default, so that the
/// first collection changes nothing.
class MiscInput : public BasePanel {
public:
    /// Control ids, for the tests that look the controls up.
    enum ControlId : int {
        ID_TRACE_AVULSION = 1500,
        ID_TRACE_CONSTRUCTION,
        ID_TRACE_AGGRADATION,
        ID_TRACE_MIGRATION,
        ID_TRACE_MANAGEMENT,
        ID_TRACE_CONDITIONING,
        ID_GRAINSIZE_STATS,
        ID_STATS,
        ID_STATS_EVERY,
        ID_STATS_INTERVAL,
        ID_STATS_BEFORE_AVULSION,
        ID_STATS_ALL_PROPORTIONS,
        ID_CENTERLINE_STATS,
        ID_COND_AVULSION,
        ID_COND_EXPEL,
        ID_COND_BLOCK,
        ID_COND_BLOCK_RATIO,
        ID_COND_MIGRATION,
        ID_COND_MIGRATION_FACTOR,
        ID_COND_FORCE_AVULSION,
        ID_CURVATURE_POINTS,
        ID_SINUOSITY,
        ID_SINUOSITY_PERIOD,
        ID_SCOUR,
        ID_SCOUR_FACTOR,
        ID_FRICTION,
        ID_FRICTION_COEFFICIENT,
        ID_BANK_ERODIBILITY,
        ID_BANK_ERODIBILITY_COEFFICIENT,
        ID_NO_FILLING,
        ID_OLD_FILLING,
    };

    explicit MiscInput(wxWindow* parent);

    /// The trace and statistics options into the message log, which reports what it refuses.
    void pushToKernel(iTracer& tracer) const;
    /// The expert options into the group: a clear box gives its option's off value.
    void collect(ProjectGroups& groups) override;
    /// Shows the group: a box ticked where its option is on, and the option's value in its field;
    /// a clear box leaves its field's value as it was.
    void load(const ProjectGroups& groups) override;

private:
    void buildTraceRows(const PageLayout& layout);
    void buildStatisticsRows(const PageLayout& layout);
    void buildConditioningRows(const PageLayout& layout);
    void buildMigrationRows(const PageLayout& layout);
    void buildDepositRows(const PageLayout& layout);
    /// Gives the fields the ranges of their options.
    void limitFields();
    /// A check box that enables `governed` while it is ticked.
    wxCheckBox* gate(wxWindow* box, int id, const wxString& label, bool ticked,
                     std::vector<wxWindow*> governed);
    void onGate(wxCommandEvent& event);
    void onStatisticsChoice(wxCommandEvent& event);
    /// Enables the controls `check` governs as it is ticked.
    void enableGoverned(const wxCheckBox* check);
    /// The statistics interval is in force while statistics are taken every so many iterations.
    void enableInterval();
    bool ticked(int id) const;
    /// Sets a check box, and the controls it governs enabled as it is.
    void tick(int id, bool on);
    void show(int id, double value);
    void showGated(int boxId, bool on, int fieldId, double value);
    int32_t integer(int id) const;
    double real(int id) const;
    /// The field's real when its box is ticked and the field holds a number; -1 (not used) otherwise.
    double factorOrOff(int boxId, int fieldId) const;

    /// Each governing box with the controls it enables.
    std::vector<std::pair<wxCheckBox*, std::vector<wxWindow*>>> _gates;
};

}  // namespace ravol
