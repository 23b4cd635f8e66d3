#include "gui/analysis/ProportionPrintout.h"

#include <wx/dc.h>

#include <exception>

#include "gui/analysis/ProportionCanvas.h"

namespace ravol {

ProportionPrintout::ProportionPrintout(ProportionCanvas& viewer, const wxString& title)
    : wxPrintout("Ravol - " + title), _viewer(viewer) {}

bool ProportionPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (page != 1 || dc == nullptr || !dc->IsOk()) return false;
    try {
        const wxSize size = dc->GetSize();
        _viewer.drawProportions(*dc, size.x, size.y);
        return true;
    } catch (const std::exception&) {
        // Called back from the print system: the failure ends the job, which the viewer reports.
        return false;
    }
}

void ProportionPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

}  // namespace ravol
