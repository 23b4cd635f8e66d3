/*
 * Both console hooks are empty here, so calling them does nothing.
 */
#include "gui/shell/Console.h"

namespace ravol {

void attach_console() {}

void release_console() {}

}  // namespace ravol
