/*
 * Builds the About box as one vertical column: maker logos, maker names, release details, the
 * users guide location and the library links. Small helpers return a row or a control, and the
 * constructor adds them in display order with their spacing, then hands the column to finish. The
 * controls are children of the dialog, which owns them, while the sizers only place them. Title
 * and release date come from the kernel parameters, so a simulator must be installed before the
 * dialog opens.
 */
#include "gui/shell/AboutDialog.h"

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <filesystem>

#include "gui/shell/ImagePanel.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/UsersGuide.h"
#include "gui/widgets/DocFolder.h"
#include "gui/widgets/WindowLayout.h"
#include "interface/iParameters.h"

namespace ravol {
namespace {

const char* const MAKERS =
    "2026 - the Ravol developers\nand the Ravol contributors\n"
    "Process-based models of channelised sedimentary deposits";

/// The rows under the title: a text, then a link when there is one, and the row's borders.
struct LinkRow {
    const char* label;
    // Null for a row of plain text; linkRow then does not read url.
    const char* link;
    const char* url;
    // Only the first row has a top border and only the last a bottom one, so the rows read as one
    // block.
    int borders;
};

const LinkRow LINK_ROWS[] = {
    {"This software uses:", nullptr, nullptr, wxLEFT | wxRIGHT | wxTOP},
    {"  the Freeglut library: ", "https://freeglut.sourceforge.net", "https://freeglut.sourceforge.net",
     wxLEFT | wxRIGHT},
    {"  the wxWidgets library: ", "https://www.wxwidgets.org", "https://www.wxwidgets.org",
     wxLEFT | wxRIGHT | wxBOTTOM},
};

wxStaticText* text(wxWindow* parent, const wxString& label, long style = 0) {
    return new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style);
}

ImagePanel* image(wxWindow* parent, const char* name) {
    return new ImagePanel(parent, DocFolder::file(name), wxBITMAP_TYPE_PNG);
}

wxBoxSizer* makersLogos(wxWindow* parent) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(image(parent, "logo_developers.png"), 0, wxFIXED_MINSIZE);
    row->Add(text(parent, "      "));
    row->Add(image(parent, "logo_contributors.png"), 0, wxFIXED_MINSIZE);
    return row;
}

wxBoxSizer* makersNames(wxWindow* parent) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The style centres the lines of the text against each other; the constructor centres the row
    // itself.
    row->Add(text(parent, MAKERS, wxALIGN_CENTRE_HORIZONTAL));
    return row;
}

/// The Ravol logo beside the title line and the release line, each ended by a line break.
wxBoxSizer* release(wxWindow* parent) {
    const iParameters* parameters = MainFrame::get_parameters();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(image(parent, "logo_ravol.png"), 1, wxFIXED_MINSIZE);
    row->Add(text(parent, "           "));
    row->Add(text(parent, wxString::FromUTF8(parameters->getTitle() + "\nReleased on " +
                                             parameters->getReleaseDate() + "\n")));
    return row;
}

/// Where the users guide is, as Help > Users Guide finds it; the project has no web or mail address yet.
wxStaticText* guideRow(wxWindow* parent) {
    // lexically_normal folds dot parts by text alone, without touching the disk, so a/b/../c is
    // shown as a/c.
    const wxString folder = wxString::FromUTF8(
        std::filesystem::path(DocFolder::path().utf8_string()).lexically_normal().string());
    // An empty result means that no guide was found; the row then names the folder searched.
    const wxString guide = UsersGuide::find(folder);
    return text(parent, guide.empty() ? "Users guide: not found in " + folder : "Users guide: " + guide);
}

wxBoxSizer* linkRow(wxWindow* parent, const LinkRow& content) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text(parent, content.label));
    if (content.link != nullptr) row->Add(new wxHyperlinkCtrl(parent, wxID_ANY, content.link, content.url));
    return row;
}

}  // namespace

AboutDialog::AboutDialog(wxWindow* parent) : OkDialog(parent, "About this software") {
    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(makersLogos(this), 0, wxALIGN_CENTER | wxALL, BORDER);
    rows->Add(makersNames(this), 0, wxALIGN_CENTER | wxALL, BORDER);
    rows->Add(release(this), 0, wxALIGN_CENTER | wxALL, BORDER);
    rows->Add(guideRow(this), 0, wxLEFT | wxRIGHT | wxTOP | wxBOTTOM, BORDER);
    for (const LinkRow& content : LINK_ROWS) rows->Add(linkRow(this, content), 0, content.borders, BORDER);
    finish(rows);
}

}  // namespace ravol
