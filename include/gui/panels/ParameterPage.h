#pragma once

#include <string>
#include <vector>

class wxStaticText;
class wxWindow;

namespace ravol {

class Project;
struct ProjectGroups;

/// What the main window does with every page of its parameter notebook, through its one list of
/// pages (`ParameterPages`): it gives the page the project, loads the page's group into it, collects
/// it back, has it write its paragraph on the Summary tab and enables it by the run's state. A page
/// overrides the operations it takes part in; the others do nothing.
class ParameterPage {
public:
    virtual ~ParameterPage() = default;

    /// The page as the window that is enabled and disabled.
    virtual wxWindow* pageWindow() = 0;
    /// The current project, null while there is none.
    virtual void setProject(Project* /*project*/) {}
    /// Shows the page's group record of `groups`.
    virtual void load(const ProjectGroups& /*groups*/) {}
    /// Fills the page's group record of `groups` from the widgets.
    virtual void collect(ProjectGroups& /*groups*/) {}
    /// Adds to `refusals` why each number field in force (shown and enabled: not one a clear box
    /// or an Auto button governs) cannot give its value to a run: an empty field, a text that is
    /// no number, a number out of the field's range; each names the page, the field and the text.
    virtual void refusals(std::vector<std::string>& refusals);
    /// Writes the page's paragraph, read from the widgets, as the whole text of `label`.
    virtual void summary(wxStaticText* /*label*/) const {}
    /// The page is enabled exactly while no simulation runs.
    virtual void enablePage(bool running, bool started);
    /// The page's own widgets by their choices, once every page is enabled or disabled; `started`
    /// says that the current iteration is above 0.
    virtual void enableWidgets(bool /*started*/) {}
};

}  // namespace ravol
