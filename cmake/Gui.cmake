# The desktop window's dependencies: wxWidgets 3.2 (GTK) with its OpenGL canvas, OpenGL with GLX,
# GLU and freeglut, all from Debian's packages. `wx-config --libs gl,core,base` alone lacks -lGL.
# Their include folders, definitions and flags reach only the targets that link ravol_toolkit (the
# window library, its module and their tests), never the kernel nor the `ravol` executable.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS gl core base)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLUT REQUIRED)

add_library(ravol_toolkit INTERFACE)
target_include_directories(ravol_toolkit SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
# The window's vertex buffers call OpenGL 1.5 functions, declared only on request: for every target of
# the toolkit alike, since their precompiled headers include OpenGL's.
target_compile_definitions(ravol_toolkit INTERFACE ${wxWidgets_DEFINITIONS}
                           $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}> GL_GLEXT_PROTOTYPES)
target_compile_options(ravol_toolkit INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_directories(ravol_toolkit INTERFACE ${wxWidgets_LIBRARY_DIRS})
target_link_libraries(ravol_toolkit INTERFACE ${wxWidgets_LIBRARIES} OpenGL::GL OpenGL::GLU OpenGL::GLX
                      GLUT::GLUT)
# The check of the layers allows these headers only to the libraries that link their target.
set_property(TARGET ravol_toolkit PROPERTY RAVOL_HEADERS wx/)
set_property(TARGET OpenGL::GL PROPERTY RAVOL_HEADERS GL/)
