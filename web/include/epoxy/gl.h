#pragma once
// The browser's GL is WebGL 2, which Emscripten offers as OpenGL ES 3.0 with its functions linked
// in: there is nothing to load, so the renderer's epoxy include lands here.
#include <GLES3/gl3.h>
