#include "gui/console/AllocatorSettings.h"

#include <malloc.h>

namespace ravol {

void AllocatorSettings::apply() {
    // Setting a threshold also turns off glibc's own adjustment of it.
    mallopt(M_MMAP_THRESHOLD, MMAP_THRESHOLD);
    mallopt(M_TRIM_THRESHOLD, TRIM_THRESHOLD);
    mallopt(M_TOP_PAD, TOP_PAD);
}

}  // namespace ravol
