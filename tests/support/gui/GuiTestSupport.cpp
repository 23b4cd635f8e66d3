#include "support/gui/GuiTestSupport.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/window.h>

#include <set>

namespace ravol::test {

void pumpEvents() {
    for (int round = 0; round < 3; ++round) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->Yield(true);
    }
}

wxImage screenshot(wxWindow* window) {
    pumpEvents();
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.width, rect.height, 24);
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

wxImage saveScreenshot(wxWindow* window, const std::string& name) {
    const wxImage image = screenshot(window);
    image.SaveFile(wxString(RAVOL_SCREENSHOT_DIR) + "/" + name + ".png", wxBITMAP_TYPE_PNG);
    return image;
}

size_t countColours(const wxImage& image) {
    std::set<unsigned long> colours;
    const unsigned char* data = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i) {
        colours.insert(data[3 * i] << 16 | data[3 * i + 1] << 8 | data[3 * i + 2]);
    }
    return colours.size();
}

ModalAnswers::ModalAnswers(std::vector<int> answers) : _answers(std::move(answers)) { Register(); }

ModalAnswers::~ModalAnswers() { Unregister(); }

int ModalAnswers::Enter(wxDialog* dialog) {
    Seen seen{wxString(dialog->GetClassInfo()->GetClassName()).utf8_string(), dialog->GetTitle().utf8_string(), ""};
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog); box != nullptr) {
        seen.message = box->GetMessage().utf8_string();
    }
    _seen.push_back(seen);
    return _next < _answers.size() ? _answers[_next++] : wxID_OK;
}

}  // namespace ravol::test
