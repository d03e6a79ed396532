#pragma once
// In the browser the window draws through WebGL 2, OpenGL ES 3.0 as the toolchain's headers give it,
// in place of libepoxy's desktop OpenGL. What the game calls is the same in both, but for what ES 3.0
// leaves out (the few names below, used only where the desktop has them).
#include <GLES3/gl3.h>
