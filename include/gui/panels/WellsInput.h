#pragma once

#include <functional>

#include "gui/panels/BasePanel.h"
#include "gui/project/WellsParams.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxCommandEvent;
class wxStaticText;

namespace ravol {

class FaciesColorMap;
class NumericControl;
class UserClassRows;

/// The Wells tab: the conditioning wells of the project, the import of well files into its wells
/// folder, the four conditioning options, the wells analysis tool and the user classes that map the
/// wells' attribute values to facies, drawn in the main window's facies colours. The well list is
/// the page's only record of the wells; the project receives it when the pages are collected.
/// Removing a well from the list leaves its file in the project.
class WellsInput : public BasePanel {
public:
    /// Control ids of the "Wells" box, a range of its own clear of the main window's.
    enum ControlId : int {
        ID_IMPORT = 1700,
        ID_DELETE,
        ID_CLEAR,
        ID_CLOSURE_ON,
        ID_STOP_HONORED,
        ID_WELL_ANALYSIS,
        ID_WELL_LIST,
        ID_RELAXATION,
        ID_CLOSURE,
        ID_NOTE,
    };

    /// Collects every page into the current project and gives it (null without one).
    using ProjectCollector = std::function<Project*()>;

    /// `collectProject` gives the wells analysis tool its project; without it the tool does not open.
    WellsInput(wxWindow* parent, FaciesColorMap& faciesColors, ProjectCollector collectProject = {});

    /// The listed wells, the options (an empty field reads 1e30) and a copy of the classes.
    void getParams(WellsParams& params) const;
    /// Shows the record; a list of undefined kind is derived from the listed wells. A list that
    /// cannot be shown empties the well list after an "Error!" box.
    void setParams(const WellsParams& params);
    /// Writes the page's paragraph on the Summary tab.
    void summary(wxStaticText* label) const override;
    /// Once started only the four options stay in use, as long as there are wells.
    void updateEnabling(bool started);
    /// A flattening surface is in use or not; the analysis tool is then refused.
    void setFlattening(bool used) { _flattening = used; }
    bool flatteningUsed() const { return _flattening; }

    /// Re-reads the listed well files: a file that cannot be opened or scanned leaves the list
    /// after an "Error!" box; the classes are rebuilt from the others. False when they cannot be shown.
    bool loadWells();
    /// Shows a class list; one of undefined kind is derived from the listed wells.
    bool classesFromWells(const UserClassList& list);
    /// Removes one entry of the list and selects the one that takes its place.
    void deleteWellAt(int index);

    void onImport(wxCommandEvent& event);
    void onDelete(wxCommandEvent& event);
    void onClear(wxCommandEvent& event);
    void onClosureCheck(wxCommandEvent& event);
    /// The closure limit is editable exactly while its box, in force, is ticked.
    void enableClosure();
    void onResetClasses(wxCommandEvent& event);
    /// Collects the pages, then opens the analysis tool with the closure limit, 1e30 when unticked.
    void onWellAnalysis(wxCommandEvent& event);
    /// The closure-limit field [m] when "Closure limit (m):" is ticked, 1e30 otherwise.
    double analysisClosureLimit() const;

    wxChoice* wellList() const { return _wells; }
    UserClassRows* classRows() const { return _class_rows; }

    void load(const ProjectGroups& groups) override;
    void collect(ProjectGroups& groups) override;
    void enableWidgets(bool started) override;

private:
    /// The rows of a kind that the page can show, or false with the rows cleared.
    bool showClasses(const UserClassList& list);
    void importRow(const wxString& well, const wxString& trajectory);
    /// Scans one listed well into the page's classes; false, after an "Error!" box, when it fails.
    bool scanWell(const std::string& name);
    void emptyWellList();

    FaciesColorMap& _facies_colors;
    bool _flattening = false;
    ProjectCollector _collectProject;
    wxChoice* _wells;
    wxButton* _import;
    wxButton* _delete;
    wxButton* _clear;
    wxCheckBox* _stop_honored;
    NumericControl* _relaxation;
    wxCheckBox* _closure_on;
    NumericControl* _closure;
    wxButton* _analysis;
    wxStaticText* _note;
    UserClassRows* _class_rows;
};

}  // namespace ravol
