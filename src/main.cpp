// The ravol executable: a batch run from the command line (ravol -b <file>).
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/BatchStart.h"
#include "gui/shell/MessageSink.h"
#include "interface/iSimulator.h"

int main(int argc, char** argv) {
    try {
        const std::unique_ptr<ravol::iSimulator> simulator(ravol::createSimulator());
        const std::vector<std::string> words(argv + 1, argv + argc);
        return ravol::BatchStart(*simulator).run(words);
    } catch (const ravol::FatalMessage&) {
        // The fatal message itself is already on the console.
    } catch (const std::exception& e) {
        std::cerr << "Unexpected error: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "Unexpected error\n";
    }
    return ravol::BatchStart::FAILURE;
}
