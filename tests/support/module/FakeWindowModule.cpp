// A stand-in for the window module: answers 40 plus the argument count when the first argument is
// "-s", and 1 otherwise, so that a test sees the process handed over and the exit code handed back.
#include <cstring>

extern "C" int ravol_window_run(int argc, char** argv) {
    return argc > 1 && std::strcmp(argv[1], "-s") == 0 ? 40 + argc : 1;
}
