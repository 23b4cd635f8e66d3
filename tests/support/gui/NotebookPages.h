#pragma once

#include <wx/bookctrl.h>
#include <wx/stattext.h>

#include <string>

#include "gui/shell/CommandIds.h"
#include "support/gui/FindWindows.h"
#include "support/gui/GuiTestSupport.h"

namespace ravol::test {

/// Turns the books around `window` to the pages that hold it, down from the main notebook, as the user
/// turns to a tab.
inline void showPageOf(wxWindow* window) {
    for (wxWindow* child = window; child->GetParent() != nullptr; child = child->GetParent()) {
        auto* book = dynamic_cast<wxBookCtrlBase*>(child->GetParent());
        const int page = book != nullptr ? book->FindPage(child) : wxNOT_FOUND;
        if (page != wxNOT_FOUND && book->GetSelection() != page)
            book->ChangeSelection(static_cast<size_t>(page));
    }
    pumpEvents();
}

/// The paragraphs of the main window's Summary tab, once the user turned to it from another tab.
inline std::string summaryTab(wxWindow* frame) {
    auto* book = dynamic_cast<wxBookCtrlBase*>(frame->FindWindow(ID_NOTEBOOK));
    book->SetSelection(0);
    book->SetSelection(book->GetPageCount() - 1);
    pumpEvents();
    std::string text;
    for (const wxStaticText* label : findWindows<wxStaticText>(book->GetPage(book->GetPageCount() - 1)))
        text += label->GetLabel().utf8_string() + "\n";
    return text;
}

}  // namespace ravol::test
