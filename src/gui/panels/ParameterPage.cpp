#include "gui/panels/ParameterPage.h"

#include <wx/bookctrl.h>
#include <wx/window.h>

#include <utility>

#include "gui/widgets/NumericControl.h"

namespace ravol {
namespace {

/// Whether the user sees `field` on its page once the page is in view: a window hidden by a book
/// only stands on a tab not chosen.
bool shownOnPage(const wxWindow* field, const wxWindow* page) {
    for (const wxWindow* window = field; window != nullptr && window != page; window = window->GetParent()) {
        if (!window->IsShown() && dynamic_cast<const wxBookCtrlBase*>(window->GetParent()) == nullptr)
            return false;
    }
    return true;
}

void addRefusals(const wxWindow* window, const wxWindow* page, std::vector<std::string>& refusals) {
    for (const wxWindow* child : window->GetChildren()) {
        const auto* field = dynamic_cast<const NumericControl*>(child);
        if (field != nullptr && field->IsEnabled() && shownOnPage(field, page)) {
            if (std::string why = field->refusal(); !why.empty()) refusals.push_back(std::move(why));
        }
        addRefusals(child, page, refusals);
    }
}

}  // namespace

void ParameterPage::refusals(std::vector<std::string>& refusals) {
    addRefusals(pageWindow(), pageWindow(), refusals);
}

void ParameterPage::enablePage(bool running, bool /*started*/) {
    pageWindow()->Enable(!running);
}

}  // namespace ravol
