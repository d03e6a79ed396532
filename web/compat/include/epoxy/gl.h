#pragma once
// In the browser the window draws through WebGL 2, OpenGL ES 3.0 as the toolchain's headers give it,
// in place of libepoxy's desktop OpenGL: every GL call the game makes is in both.
#include <GLES3/gl3.h>
