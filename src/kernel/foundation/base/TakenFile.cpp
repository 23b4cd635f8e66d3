/*
 * Closes the descriptor that a taken file owns when the object ends.
 */
#include "kernel/foundation/base/TakenFile.h"

#include <unistd.h>

namespace ravol {

TakenFile::~TakenFile() {
    ::close(_fd);
}

}  // namespace ravol
