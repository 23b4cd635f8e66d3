#pragma once

#include <string>
#include <vector>

class wxStaticText;

namespace ravol {

class ParameterPage;
class Project;
struct ProjectGroups;

/// The pages of the main window's parameter notebook as the one ordered list that every sequence
/// walks: loading, collecting, the Summary tab and the enabling. The order is the loading order, in
/// which a page may read an earlier one (the erodibility page's automatic value follows the channel
/// page's wavelength). Pages are not owned: they are windows of the notebook.
class ParameterPages {
public:
    /// Appends a page; `summaryLabel` is its paragraph on the Summary tab, null when it has none.
    void add(ParameterPage* page, wxStaticText* summaryLabel = nullptr);

    /// Gives every page the project (null when there is none), then shows the groups in every page.
    void load(Project* project, const ProjectGroups& groups) const;
    /// Fills the groups from every page.
    void collect(ProjectGroups& groups) const;
    /// Why the fields in force of every page cannot give their values to a run, page by page; empty
    /// when every one can.
    std::vector<std::string> refusals() const;
    /// Writes the paragraph of every page that has one.
    void summarize() const;
    /// Enables every page by the run's state, then lets each enable its own widgets.
    void enable(bool running, bool started) const;

private:
    struct Entry {
        ParameterPage* page;
        wxStaticText* summaryLabel;
    };
    std::vector<Entry> _entries;
};

}  // namespace ravol
