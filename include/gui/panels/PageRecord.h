#pragma once

#include <wx/string.h>

class wxStaticText;

namespace ravol {

/// The group record a page shows, kept as it was given until the page's own fields hold it: what
/// the main window loads into the page is what it collects back.
template <class Params>
class PageRecord {
public:
    /// The record as the page holds it.
    void getParams(Params& params) const { params = _record; }
    void setParams(const Params& params) { _record = params; }

protected:
    Params _record;
};

/// Writes a page's paragraph on the Summary tab: its heading alone.
void showSummaryHeading(wxStaticText* label, const wxString& heading);

}  // namespace ravol
