# The desktop window's dependencies: wxWidgets 3.2 (GTK) with its OpenGL canvas, OpenGL with GLX,
# GLU and freeglut, all from Debian's packages. `wx-config --libs gl,core,base` alone lacks -lGL.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLUT REQUIRED)
include(${wxWidgets_USE_FILE})
