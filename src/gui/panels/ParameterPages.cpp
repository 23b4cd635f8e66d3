#include "gui/panels/ParameterPages.h"

#include "gui/panels/ParameterPage.h"

namespace ravol {

void ParameterPages::add(ParameterPage* page, wxStaticText* summaryLabel) {
    _entries.push_back({page, summaryLabel});
}

void ParameterPages::load(Project* project, const ProjectGroups& groups) const {
    for (const Entry& entry : _entries) entry.page->setProject(project);
    for (const Entry& entry : _entries) entry.page->load(groups);
}

void ParameterPages::collect(ProjectGroups& groups) const {
    for (const Entry& entry : _entries) entry.page->collect(groups);
}

std::vector<std::string> ParameterPages::refusals() const {
    std::vector<std::string> found;
    for (const Entry& entry : _entries) entry.page->refusals(found);
    return found;
}

void ParameterPages::summarize() const {
    for (const Entry& entry : _entries) {
        if (entry.summaryLabel != nullptr) entry.page->summary(entry.summaryLabel);
    }
}

void ParameterPages::enable(bool running, bool started) const {
    // A page's own enabling may disable another page of its tab (the grain-size page does), so it
    // comes after every page is enabled.
    for (const Entry& entry : _entries) entry.page->enablePage(running, started);
    for (const Entry& entry : _entries) entry.page->enableWidgets(started);
}

}  // namespace ravol
