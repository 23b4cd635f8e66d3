#include "gui/shell/AboutDialog.h"

#include <gtest/gtest.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/shell/MainFrame.h"
#include "interface/iParameters.h"
#include "support/gui/FindWindows.h"

namespace ravol {
namespace {

std::vector<std::string> labels(wxWindow* dialog) {
    std::vector<std::string> texts;
    for (const wxStaticText* text : test::findWindows<wxStaticText>(dialog))
        texts.push_back(text->GetLabel().utf8_string());
    return texts;
}

TEST(AboutDialog, ShowsTheTitleLineAndTheReleaseDateInOneTwoLineBlock) {
    AboutDialog dialog(nullptr);
    const iParameters* parameters = MainFrame::get_parameters();
    ASSERT_FALSE(parameters->getTitle().empty());
    const std::string block = parameters->getTitle() + "\nReleased on " + parameters->getReleaseDate() + "\n";
    EXPECT_EQ(std::count(block.begin(), block.end(), '\n'), 2);
    const std::vector<std::string> texts = labels(&dialog);
    EXPECT_NE(std::find(texts.begin(), texts.end(), block), texts.end());
}

TEST(AboutDialog, ItsLinksShowTheirTargets) {
    AboutDialog dialog(nullptr);
    const std::vector<std::string> before = {
        "More info: ", "Contact: ", "  the Freeglut library: ", "  the wxWidgets library: "};
    const std::vector<wxHyperlinkCtrl*> links = test::findWindows<wxHyperlinkCtrl>(&dialog);
    ASSERT_EQ(links.size(), before.size());
    for (size_t i = 0; i < links.size(); ++i) {
        const wxString url = links[i]->GetURL();
        EXPECT_EQ(links[i]->GetLabel(), url.StartsWith("mailto:") ? url.Mid(7) : url) << url;
    }
    const std::vector<std::string> texts = labels(&dialog);
    for (const std::string& text : before)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "This software uses:"), texts.end());
}

}  // namespace
}  // namespace ravol
