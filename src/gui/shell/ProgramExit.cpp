/*
 * Ends the program through std::exit, or through the installed handler instead; if that handler
 * returns, so does now().
 */
#include "gui/shell/ProgramExit.h"

#include <cstdlib>
#include <utility>

namespace ravol {

ProgramExit::Handler ProgramExit::_handler;

void ProgramExit::install(Handler handler) {
    _handler = std::move(handler);
}

void ProgramExit::now(int code) {
    if (_handler) {
        _handler(code);
        return;
    }
    std::exit(code);
}

}  // namespace ravol
