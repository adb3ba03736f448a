// The OpenGL entry points the renderer uses: the 3.3 core profile, linked
// straight from the system's GL library (Mesa/GLVND export every core function),
// so no loader is needed. Include this instead of any other GL header.
// In the browser the same calls are WebGL2's, through OpenGL ES 3.0.
#pragma once
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>  // core-profile prototypes and enums
#endif
