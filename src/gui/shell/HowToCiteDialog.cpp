/*
 * Builds a dialog with the splash picture, a request and the reference text, stacked in one
 * column. The reference joins fixed text with the title and release date from the kernel
 * parameters, so a simulator must be installed before the dialog opens. The column goes to finish
 * once it is complete.
 */
#include "gui/shell/HowToCiteDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/shell/ImagePanel.h"
#include "gui/shell/MainFrame.h"
#include "gui/widgets/DocFolder.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

const wxSize REFERENCE_SIZE(400, 80);

/// Name, what it does and who made it; the release cited follows.
const char* const CITATION =
    "Ravol\u00ae\n"
    "Process-based 3-D models of channelised sedimentary deposits\n"
    "\u00a9 2026 the Ravol developers\n";

wxString citation() {
    const iParameters* parameters = MainFrame::get_parameters();
    return wxString::FromUTF8(CITATION + parameters->getTitle() + ", released on " +
                              parameters->getReleaseDate());
}

}  // namespace

HowToCiteDialog::HowToCiteDialog(wxWindow* parent) : OkDialog(parent, "How to Cite RAVOL?") {
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(new ImagePanel(this, DocFolder::file("ravol_splash.png"), wxBITMAP_TYPE_PNG), 0,
              wxFIXED_MINSIZE);
    rows->Add(new wxStaticText(this, wxID_ANY, "Please, acknowledge RAVOL by using the following reference:"),
              0, wxEXPAND | wxALL, BORDER);
    // Read-only text can still be selected and copied.
    auto* reference = new wxTextCtrl(this, wxID_ANY, citation(), wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    reference->SetMinSize(REFERENCE_SIZE);
    rows->Add(reference, 0, wxEXPAND | wxALL, BORDER);
    finish(rows);
}

}  // namespace ravol
