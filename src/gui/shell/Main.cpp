/*
 * Starts and ends the desktop application around one simulator, which it owns and publishes
 * through KernelAccess. OnInit creates the simulator, lets wxApp::OnInit parse the command line
 * through OnInitCmdLine and OnCmdLineParsed, then routes messages and opens the main window.
 * OnExit takes the message hooks back, and the destructor withdraws the simulator. Exceptions that
 * escape event handling go to ExceptionReport.
 */
#include "gui/shell/Main.h"

#include <GL/freeglut.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/splash.h>
#include <wx/utils.h>

#include <exception>
#include <iostream>

#include "gui/console/CommandLine.h"
#include "gui/console/ExceptionReport.h"
#include "gui/console/KernelAccess.h"
#include "gui/console/MessageBoxes.h"
#include "gui/console/MessageSink.h"
#include "gui/shell/Console.h"
#include "gui/shell/MainFrame.h"
#include "gui/shell/ToolkitBoxes.h"
#include "gui/widgets/DocFolder.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {
namespace {

constexpr int SPLASH_MILLISECONDS = 5000;

}  // namespace

bool Main::OnInit() {
    _simulator.reset(createSimulator());
    KernelAccess::install(_simulator.get());
    _simulator->getParameters()->setFluvial();
    // Must precede wxApp::OnInit, whose command-line parsing may set it to true. The simulator
    // must exist by then as well, since -v changes its tracer.
    _no_splash = false;
    if (!wxApp::OnInit()) return false;
    attach_console();
    std::cout << std::endl;
    set_message_display(MainFrame::display_message);
    _simulator->getTracer()->setMessageCallback(message_sink);
    _simulator->printBanner();
    MessageBoxes::install(ToolkitBoxes::present);
    startWindow();
    return true;
}

void Main::startWindow() {
    for (int i = 0; i < argc; ++i) {
        std::string word = argv[i].ToStdString(wxConvUTF8);
        for (char& c : word) {
            // Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two
            // underscores and GLUT gets plain ASCII.
            if (static_cast<unsigned char>(c) > 127) c = '_';
        }
        _glut_words.push_back(word);
    }
    // Runs only once _glut_words is complete: a later push_back could move the strings and leave
    // these pointers dangling.
    for (std::string& word : _glut_words) _glut_argv.push_back(word.data());
    int glutArgc = static_cast<int>(_glut_argv.size());
    // glutInit may change the count and the pointer array, so it gets copies and the application's
    // own arguments stay as they are.
    glutInit(&glutArgc, _glut_argv.data());
    wxInitAllImageHandlers();
    // The window is built in English; without an English locale on the system the toolkit's
    // own one stays, and no warning box comes up.
    std::unique_ptr<wxLocale> english;
    if (wxLocale::IsAvailable(wxLANGUAGE_ENGLISH)) english = std::make_unique<wxLocale>(wxLANGUAGE_ENGLISH);
    auto* frame = new MainFrame(_simulator.get(), "Ravol");
    if (!_no_splash) showSplash();
    frame->Show();
    const wxString icon = DocFolder::file("ravol_icon.png");
    if (wxFileExists(icon)) frame->SetIcon(wxIcon(icon, wxBITMAP_TYPE_PNG));
    SetTopWindow(frame);
}

void Main::showSplash() const {
    const wxLogNull quiet;
    wxImage image;
    const wxString path = DocFolder::file("ravol_splash.png");
    if (!wxFileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_PNG)) return;
    auto* splash = new wxSplashScreen(wxBitmap(image), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT,
                                      SPLASH_MILLISECONDS, nullptr, wxID_ANY, wxDefaultPosition,
                                      wxDefaultSize, wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    wxYield();
    // Blocks for the full 5 seconds. The wxYield before it lets the splash paint, and startWindow
    // shows the frame only afterwards.
    wxMilliSleep(SPLASH_MILLISECONDS);
    splash->Destroy();
}

int Main::OnExit() {
    release_console();
    // Both hooks lead to toolkit windows, so they are cleared before the toolkit shuts down.
    MessageBoxes::install(nullptr);
    set_message_display(nullptr);
    return wxApp::OnExit();
}

void Main::OnInitCmdLine(wxCmdLineParser& parser) {
    std::vector<wxCmdLineEntryDesc> table;
    for (const CommandLine::Entry& entry : CommandLine::entries()) {
        const bool help = std::string(entry.shortName) == "h";
        wxCmdLineEntryDesc desc{};
        desc.kind = entry.takesValue ? wxCMD_LINE_OPTION : wxCMD_LINE_SWITCH;
        desc.shortName = entry.shortName;
        desc.longName = entry.longName;
        desc.description = entry.description;
        desc.type = entry.takesValue ? wxCMD_LINE_VAL_STRING : wxCMD_LINE_VAL_NONE;
        // With this flag wxWidgets treats the entry as the help switch: it prints the usage and
        // wxApp::OnInit returns false.
        desc.flags = help ? wxCMD_LINE_OPTION_HELP : 0;
        table.push_back(desc);
    }
    // SetDesc reads entries up to this terminator.
    table.push_back(wxCmdLineEntryDesc{wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0});
    parser.SetDesc(table.data());
    // Only a dash starts an option, so a word such as /data is not taken for a switch on Windows.
    parser.SetSwitchChars("-");
}

bool Main::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (parser.Found("v")) _simulator->getTracer()->setVerbosity(6);
    if (parser.Found("s")) _no_splash = true;
    wxString batch;
    if (parser.Found("b", &batch)) _batch_file = batch;
    return true;
}

bool Main::OnExceptionInMainLoop() {
    ExceptionReport::reportCurrent();
    // True keeps the main loop running after the report.
    return true;
}

void Main::OnUnhandledException() {
    ExceptionReport::reportCurrent();
}

Main::~Main() {
    // Runs before the members are destroyed, so KernelAccess is cleared while the simulator still
    // exists.
    KernelAccess::install(nullptr);
}

}  // namespace ravol
