/*
 * Runs the wxWidgets application for an executable that has its own main(), entered through a
 * function with C linkage. Exceptions that leave wxEntry are printed to standard error and turned
 * into -1, so none crosses that boundary.
 */
#include "gui/shell/WindowStart.h"

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

#include <exception>
#include <iostream>

#include "gui/shell/Main.h"

// Names the class wxEntry creates, without defining main().
wxIMPLEMENT_APP_NO_MAIN(ravol::Main);

namespace ravol {

int WindowStart::run(int argc, char** argv) {
    try {
        wxSetAssertHandler(nullptr);
        wxLog::SetLogLevel(wxLOG_Info);
        return wxEntry(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "Unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Unexpected error\n";
    }
    return -1;
}

}  // namespace ravol

// What the `ravol` executable calls in the window module (`WindowModule`).
extern "C" int ravol_window_run(int argc, char** argv) {
    return ravol::WindowStart::run(argc, argv);
}
