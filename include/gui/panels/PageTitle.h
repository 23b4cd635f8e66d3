#pragma once

#include <wx/string.h>

class wxWindow;

namespace ravol {

/// Shows the title of a page's group at the top of the page.
void showPageTitle(wxWindow* page, const wxString& title);

}  // namespace ravol
