/*
 * Records the OpenGL calls made between begin() and end() for replay(); name 0 means no list, and
 * the context must be current.
 */
#include "gui/views/DisplayList.h"

namespace ravol {

void DisplayList::begin() {
    remove();
    _name = glGenLists(1);
    glNewList(_name, GL_COMPILE);
}

void DisplayList::end() {
    glEndList();
}

void DisplayList::replay() const {
    if (_name != 0) glCallList(_name);
}

void DisplayList::remove() {
    if (_name != 0 && glIsList(_name)) glDeleteLists(_name, 1);
    _name = 0;
}

}  // namespace ravol
