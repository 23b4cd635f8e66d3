// The ravol executable: a batch run from the command line (ravol -b <file>).
#include <string>
#include <vector>

#include "gui/shell/BatchStart.h"

int main(int argc, char** argv) {
    return ravol::BatchStart::runProgram(std::vector<std::string>(argv + 1, argv + argc));
}
