#pragma once
// A frame with one of everything the 3D lists draw: lit opaque boxes with the textures made in
// code that the game's scenes use, casting into the sun's map, a see-through box, a blob shadow, a
// scene triangle, the edge filter, at the screen's size. A software rasteriser compiles each
// pipeline (program and state) at its first draw, some 100 ms in all; the GL host draws this frame
// once as it opens, before the first frame, so that no frame of the curtain's and not the one the
// first level shows pays for that. Nothing of it reaches the screen: the first frame draws over
// all of it.

#include "engine/render/RenderFrame.h"

namespace Engine::Internal {

RenderFrame MakeWarmUpFrame(int width, int height);

}  // namespace Engine::Internal
