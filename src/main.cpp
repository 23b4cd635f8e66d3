// The ravol executable: the window, or a batch run from the command line (ravol -b <file>).
// Help, command-line errors and batches never load the toolkit, so they need neither a display nor
// the toolkit's libraries: the window is a module loaded only to open it.
#include <string>
#include <vector>

#include "gui/console/AllocatorSettings.h"
#include "gui/console/BatchStart.h"
#include "gui/console/CommandLine.h"
#ifndef RAVOL_CONSOLE_ONLY
#include "gui/console/WindowModule.h"
#endif

int main(int argc, char** argv) {
    ravol::AllocatorSettings::apply();
    const std::vector<std::string> words(argv + 1, argv + argc);
#ifndef RAVOL_CONSOLE_ONLY
    if (ravol::CommandLine::isInteractive(words)) return ravol::WindowModule::run(argc, argv);
#endif
    return ravol::BatchStart::runProgram(words);
}
