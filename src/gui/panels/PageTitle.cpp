/*
 * Fills a page with just a title; SetSizer deletes any sizer the page already had.
 */
#include "gui/panels/PageTitle.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "gui/widgets/WindowLayout.h"

namespace ravol {

void showPageTitle(wxWindow* page, const wxString& title) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(page, wxID_ANY, title), 0, wxALL, BORDER);
    page->SetSizer(column);
}

}  // namespace ravol
