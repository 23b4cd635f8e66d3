#pragma once

#include <wx/app.h>
#include <wx/cmdline.h>

#include "interface/iSimulator.h"

#include <memory>
#include <string>
#include <vector>

namespace ravol {

class MainFrame;

/// The application object the toolkit creates for an interactive start. It owns the one simulator
/// of the process, installs the message sink and builds the main window; batches never reach it.
class Main : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;
    ~Main() override;

private:
    void startWindow();
    void showSplash() const;

    wxString _batch_file;
    bool _no_splash = false;
    std::unique_ptr<iSimulator> _simulator;
    /// The arguments handed to freeglut, in ASCII; they live as long as the application.
    std::vector<std::string> _glut_words;
    std::vector<char*> _glut_argv;
};

}  // namespace ravol
