#pragma once

#include <GL/gl.h>

namespace ravol {

/// One OpenGL display list of a view canvas: its name in the canvas's context, 0 until first
/// compiled. Names die with the context, so the list frees nothing itself.
class DisplayList {
public:
    /// Deletes the previous list, takes a new name and starts compiling (compile only, no drawing).
    void begin();
    /// Ends the compilation started by begin.
    static void end();
    /// Draws the list; nothing when it was never compiled.
    void replay() const;
    /// Deletes the list; it is then never replayed.
    void remove();

    GLuint name() const { return _name; }

private:
    GLuint _name = 0;
};

}  // namespace ravol
