// The ravol executable: the window, or a batch run from the command line (ravol -b <file>).
// Help, command-line errors and batches never start the toolkit, so they need no display.
#include <string>
#include <vector>

#include "gui/shell/BatchStart.h"
#include "gui/shell/CommandLine.h"
#ifndef RAVOL_CONSOLE_ONLY
#include "gui/shell/WindowStart.h"
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
#ifndef RAVOL_CONSOLE_ONLY
    if (ravol::CommandLine::isInteractive(words)) return ravol::WindowStart::run(argc, argv);
#endif
    return ravol::BatchStart::runProgram(words);
}
