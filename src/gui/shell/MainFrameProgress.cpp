// The progress display of the main window: the kernel announces a total with a negative report,
// then reports the steps done; the dialog follows them until the total is reached. Its Cancel
// button answers false to the next report, which stops the kernel's loop.
#include <wx/app.h>
#include <wx/progdlg.h>

#include <limits>

#include "gui/console/KernelAccess.h"
#include "gui/shell/MainFrame.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

bool progress_callback(int32_t step) {
    auto* frame = dynamic_cast<MainFrame*>(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
    return frame == nullptr || frame->progress_step(step);
}

}  // namespace

void MainFrame::set_progress_text(const wxString& title, const wxString& message) {
    get_tracer()->setProgressCallback(progress_callback);
    _progress_title = title;
    _progress_message = message.empty() ? title + "..." : message;
    delete _progress_dialog;
    _progress_dialog = nullptr;
    _progress_total = 100;
    _progress_done = 0;
    _progress_cancelled = false;
}

bool MainFrame::progress_step(int step) {
    if (step < 0) {
        delete _progress_dialog;
        _progress_total = step == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -step;
        _progress_done = 0;
        _progress_dialog = new wxProgressDialog(_progress_title, _progress_message, _progress_total, this,
                                                wxPD_AUTO_HIDE | wxPD_CAN_ABORT);
        return true;
    }
    if (_progress_dialog == nullptr) return false;
    _progress_done += step;
    if (_progress_done >= _progress_total) return true;
    const bool goOn = _progress_dialog->Update(_progress_done);
    if (!goOn) {
        delete _progress_dialog;
        _progress_dialog = nullptr;
        _progress_cancelled = true;
    }
    return goOn;
}

void MainFrame::end_progress() {
    if (Tracer* tracer = get_tracer(); tracer != nullptr) tracer->setProgressCallback(nullptr);
    _progress_title.clear();
    _progress_message.clear();
    delete _progress_dialog;
    _progress_dialog = nullptr;
}

}  // namespace ravol
