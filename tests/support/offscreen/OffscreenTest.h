#pragma once
// OffscreenTest: the base of the tests that draw for real. A test world of width x height pixels
// with the renderer on the GL backend, over an OpenGL ES 3.0 context with no display (SDL's
// offscreen driver; Mesa's llvmpipe where there is no GPU). When no context can be made here the
// test is skipped with the reason; a fixture's own SetUp calls this one first and returns when
// IsSkipped().

#include "engine/render/Image.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Engine {
class Renderer;
}

namespace Testing {

class OffscreenContext;

class OffscreenTest : public ::testing::Test {
protected:
    OffscreenTest(int width, int height);
    ~OffscreenTest() override;

    void SetUp() override;
    // The world, and the renderer with it, goes before the context.
    void TearDown() override;

    Engine::World& World() { return _tw->World(); }
    TestWorld& Tw() { return *_tw; }
    Engine::Renderer& GetRenderer() { return *_renderer; }

    // Steps one frame (the Render phase draws) and reads the picture back. With
    // UNROLL_TEST_SCREENSHOTS set to a folder, the picture is written there as name.png too.
    Engine::Image Frame(const char* name = nullptr);

private:
    int _width;
    int _height;
    std::unique_ptr<OffscreenContext> _gl;
    std::optional<TestWorld> _tw;
    Engine::Renderer* _renderer = nullptr;
};

}  // namespace Testing
