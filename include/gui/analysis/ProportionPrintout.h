#pragma once

#include <wx/print.h>

namespace ravol {

class ProportionCanvas;

/// The one printed page of a proportion viewer: its matrix of diagrams laid out over the whole
/// page, in the printer's device units. The document is named "Ravol - " and the viewer's title.
class ProportionPrintout : public wxPrintout {
public:
    ProportionPrintout(ProportionCanvas& viewer, const wxString& title);

    /// Draws page 1 on the printout's context at the context's size; false for any other page, or
    /// when the drawing fails.
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    ProportionCanvas& _viewer;
};

}  // namespace ravol
