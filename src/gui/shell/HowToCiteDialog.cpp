#include "gui/shell/HowToCiteDialog.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/shell/DocFolder.h"
#include "gui/shell/ImagePanel.h"
#include "gui/shell/WindowLayout.h"

namespace ravol {
namespace {

const wxSize REFERENCE_SIZE(400, 80);

const char* const REFERENCE =
    "Ravol\u00ae\n"
    "Process-based models of channelised deposits\n"
    "\u00a9 2026 the Ravol developers and the Ravol contributors\n"
    "https://ravol.example.org/download";

}  // namespace

HowToCiteDialog::HowToCiteDialog(wxWindow* parent) : OkDialog(parent, "How to Cite RAVOL?") {
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(new ImagePanel(this, DocFolder::file("ravol_splash.png"), wxBITMAP_TYPE_PNG), 0,
              wxFIXED_MINSIZE);
    rows->Add(new wxStaticText(this, wxID_ANY, "Please, acknowledge RAVOL by using the following reference:"),
              0, wxEXPAND | wxALL, BORDER);
    auto* reference =
        new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(REFERENCE), wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "text");
    reference->SetMinSize(REFERENCE_SIZE);
    rows->Add(reference, 0, wxEXPAND | wxALL, BORDER);
    finish(rows);
}

}  // namespace ravol
