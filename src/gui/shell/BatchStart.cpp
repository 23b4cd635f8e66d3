/*
 * Runs a simulation batch from command-line words and turns the outcome into a return code.
 * Parsing decides first, so wrong words or a help request end the call before the banner or a
 * simulation.
 */
#include "gui/shell/BatchStart.h"

#include <cstdio>
#include <iostream>

#include "gui/shell/CommandLine.h"
#include "gui/shell/MessageSink.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

int BatchStart::run(const std::vector<std::string>& words) {
    _simulator.getParameters()->setFluvial();
    CommandLine line;
    const CommandLine::Outcome outcome = line.parse(words);
    if (outcome == CommandLine::Outcome::Help) {
        std::cout << CommandLine::usage();
        // Help gives FAILURE too, so SUCCESS means that a batch ran and succeeded.
        return FAILURE;
    }
    if (outcome == CommandLine::Outcome::Error) {
        std::cerr << line._error << "\n" << CommandLine::usage();
        return FAILURE;
    }
    Tracer& tracer = *_simulator.getTracer();
    if (line._verbose) tracer.setVerbosity(6);
    std::cout << std::endl;
    // Installed before the banner and the run so that whatever they trace reaches message_sink.
    tracer.setMessageCallback(message_sink);
    _simulator.printBanner();
    if (line._batchFile.empty()) {
        // The desktop window is not part of this program yet.
        std::cerr << "No batch file given.\n" << CommandLine::usage();
        return FAILURE;
    }
    return _simulator.runBatch(line._batchFile) == RunStatusCode::SUCCESS ? SUCCESS : FAILURE;
}

}  // namespace ravol
