#include "engine/ui/UiRenderer.h"

#include "engine/core/World.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Engine {

namespace Internal {

namespace {

const char* const UiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;  // screen pixels from the lower-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;     // pixels from the quad's centre
layout(location = 3) in vec3 aShape;     // half width, half height, corner radius
layout(location = 4) in float aMode;     // 0 image, 1 glyph
layout(location = 5) in vec4 aColor;
uniform vec2 uViewport;
out vec2 vUv;
out vec2 vLocal;
out vec3 vShape;
out float vMode;
out vec4 vColor;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vShape = aShape;
    vMode = aMode;
    vColor = aColor;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Corners: the signed distance to a rounded box, coverage falling off over one pixel at the edge.
// Glyphs: the atlas holds a distance field with the outline at 0.5; fwidth keeps the soft band one
// screen pixel wide however large or small the text is drawn.
const char* const UiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec2 vLocal;
in vec3 vShape;
in float vMode;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = vColor;
    if (vMode > 0.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.6, 1e-4);
        color.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else {
        color *= texture(uTexture, vUv);
        float r = vShape.z;
        if (r > 0.0) {
            vec2 q = abs(vLocal) - (vShape.xy - vec2(r));
            float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
            color.a *= clamp(0.5 - dist, 0.0, 1.0);
        }
    }
    if (color.a <= 0.0) {
        discard;
    }
    fragColor = color;
}
)";

struct UiVertexData {
    float X, Y;
    float U, V;
    float LocalX, LocalY;
    float HalfW, HalfH, Radius;
    float Mode;
    float R, G, B, A;
};

}  // namespace

struct UiRendererState {
    GlProgram Program;
    GLint Viewport = -1;
    GLint Texture = -1;
    GLuint Vao = 0;
    GLuint Vbo = 0;
    // One atlas texture per font. Fonts live in the world's FontLibrary, which never lets one go
    // before the world ends, so the pointer is a safe key for the life of this module.
    std::unordered_map<const Font*, GLuint> Atlases;
    std::vector<UiVertexData> Vertices;

    ~UiRendererState() {
        for (auto& [font, texture] : Atlases) {
            glDeleteTextures(1, &texture);
        }
        glDeleteVertexArrays(1, &Vao);
        glDeleteBuffers(1, &Vbo);
    }

    GLuint AtlasFor(const Font& font) {
        if (auto it = Atlases.find(&font); it != Atlases.end()) {
            return it->second;
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Uploaded as stored, row 0 first, so the layout's atlas coordinates (v down) apply as they are.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.AtlasPixels().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Atlases.emplace(&font, id);
        return id;
    }

    void AddQuad(const UiQuad& q, float mode) {
        const float hw = q.Box.Width * 0.5f;
        const float hh = q.Box.Height * 0.5f;
        // Image textures are stored bottom row first by the renderer, glyph atlases top row first:
        // the draw list's UvMin is the lower-left corner either way for images, the atlas's top
        // (smaller v) is the glyph's top.
        const bool glyph = q.Kind == UiQuadKind::Glyph;
        const float u0 = q.UvMin.x;
        const float u1 = q.UvMax.x;
        const float vBottom = glyph ? q.UvMax.y : q.UvMin.y;
        const float vTop = glyph ? q.UvMin.y : q.UvMax.y;
        const float x0 = q.Box.X;
        const float y0 = q.Box.Y;
        const float x1 = q.Box.X + q.Box.Width;
        const float y1 = q.Box.Y + q.Box.Height;
        const Color c = q.Tint;
        auto v = [&](float x, float y, float u, float vv, float lx, float ly) {
            Vertices.push_back({x, y, u, vv, lx, ly, hw, hh, q.CornerRadius, mode, c.R, c.G, c.B, c.A});
        };
        v(x0, y0, u0, vBottom, -hw, -hh);
        v(x1, y0, u1, vBottom, hw, -hh);
        v(x1, y1, u1, vTop, hw, hh);
        v(x0, y0, u0, vBottom, -hw, -hh);
        v(x1, y1, u1, vTop, hw, hh);
        v(x0, y1, u0, vTop, -hw, hh);
    }
};

}  // namespace Internal

UiRenderer& UiRenderer::Install(World& world, Renderer& renderer) {
    return world.AddModule(std::make_unique<UiRenderer>(world, renderer));
}

UiRenderer::UiRenderer(World& world, Renderer& renderer)
    : _world(world), _renderer(renderer), _state(std::make_unique<Internal::UiRendererState>()) {
    auto& s = *_state;
    s.Program = GlProgram("ui", Internal::UiVertex, Internal::UiFragment);
    s.Viewport = s.Program.Uniform("uViewport");
    s.Texture = s.Program.Uniform("uTexture");
    glGenVertexArrays(1, &s.Vao);
    glGenBuffers(1, &s.Vbo);
    glBindVertexArray(s.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.Vbo);
    using V = Internal::UiVertexData;
    constexpr auto stride = static_cast<GLsizei>(sizeof(V));
    auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(V, X));
    attribute(1, 2, offsetof(V, U));
    attribute(2, 2, offsetof(V, LocalX));
    attribute(3, 3, offsetof(V, HalfW));
    attribute(4, 1, offsetof(V, Mode));
    attribute(5, 4, offsetof(V, R));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    _pass = renderer.AddOverlayPass([this](int width, int height) { Draw(width, height); });
}

UiRenderer::~UiRenderer() {
    _renderer.RemoveOverlayPass(_pass);
}

void UiRenderer::Draw(int width, int height) {
    auto& s = *_state;
    const std::vector<UiQuad> quads = BuildUiDrawList(_world);
    _lastQuads = static_cast<int>(quads.size());
    _lastDrawCalls = 0;
    if (quads.empty()) {
        return;
    }
    // Vertices in list order, with the texture of each quad; runs of one texture become one draw.
    s.Vertices.clear();
    s.Vertices.reserve(quads.size() * 6);
    std::vector<GLuint> textures;
    textures.reserve(quads.size());
    for (const UiQuad& q : quads) {
        switch (q.Kind) {
            case UiQuadKind::Solid:
                textures.push_back(_renderer.TextureId("white"));
                s.AddQuad(q, 0.0f);
                break;
            case UiQuadKind::Textured:
                textures.push_back(_renderer.TextureId(q.Texture));
                s.AddQuad(q, 0.0f);
                break;
            case UiQuadKind::Glyph:
                if (q.GlyphFont == nullptr) {
                    continue;
                }
                textures.push_back(s.AtlasFor(*q.GlyphFont));
                s.AddQuad(q, 1.0f);
                break;
        }
    }
    if (textures.empty()) {
        return;
    }

    glUseProgram(s.Program.Id());
    glUniform2f(s.Viewport, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(s.Texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(s.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.Vertices.size() * sizeof(Internal::UiVertexData)),
                 s.Vertices.data(), GL_STREAM_DRAW);
    // Straight alpha over the scene; the destination's alpha adds up the coverage so a read-back
    // picture stays opaque where something opaque was drawn.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::size_t first = 0;
    while (first < textures.size()) {
        std::size_t last = first + 1;
        while (last < textures.size() && textures[last] == textures[first]) {
            ++last;
        }
        glBindTexture(GL_TEXTURE_2D, textures[first]);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((last - first) * 6));
        ++_lastDrawCalls;
        first = last;
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace Engine
