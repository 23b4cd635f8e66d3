#include "gui/console/BatchStart.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "gui/console/CommandLine.h"
#include "gui/console/MessageSink.h"
#include "interface/iParameters.h"
#include "interface/iSimulator.h"
#include "kernel/batch/BatchReport.h"
#include "kernel/foundation/base/Tracer.h"

namespace ravol {

int BatchStart::run(const std::vector<std::string>& words) {
    _simulator.getParameters()->setFluvial();
    CommandLine line;
    const CommandLine::Outcome outcome = line.parse(words);
    if (outcome == CommandLine::Outcome::Help) {
        std::cout << CommandLine::usage();
        return FAILURE;
    }
    if (outcome == CommandLine::Outcome::Error) {
        std::cerr << line._error << "\n" << CommandLine::usage();
        return FAILURE;
    }
    Tracer& tracer = *_simulator.getTracer();
    if (line._verbose) tracer.setLeastVerbosity(6);
    std::cout << std::endl;
    tracer.setMessageCallback(message_sink);
    _simulator.printBanner();
    if (line._batchFile.empty()) {
        // Only a build without the window comes here without a batch file.
        std::cerr << "No batch file given.\n" << CommandLine::usage();
        return FAILURE;
    }
    if (_simulator.runBatch(line._batchFile) != RunStatusCode::SUCCESS) return FAILURE;
    // An ERROR line means the run or one of its instructions failed: never an exit code 0.
    if (tracer.lastError().empty()) return SUCCESS;
    BatchReport::finalFailure(tracer, "Error launching batch!");
    return FAILURE;
}

int BatchStart::runProgram(const std::vector<std::string>& words) {
    try {
        const std::unique_ptr<iSimulator> simulator(createSimulator());
        return BatchStart(*simulator).run(words);
    } catch (const FatalMessage&) {
        // The fatal message itself is already on the console.
    } catch (const std::exception& e) {
        std::cerr << "Unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Unexpected error\n";
    }
    return FAILURE;
}

}  // namespace ravol
