#include "engine/render/gl/internal/GlShaders.h"

namespace Engine::Internal::GlShaders {

const char* const LitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform mat4 uSunViewProj;
uniform float uSunNormalOffset;
out vec3 vNormal;
out vec2 vUv;
out highp vec3 vSun;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.zw + uUvTransform.xy;
    vec4 world = uModel * vec4(aPosition, 1.0);
    // Looked up a little off the surface, along its normal: no speckled self-shadowing on the
    // lit side, without lifting shadows off what casts them.
    vec3 lookup = world.xyz + normalize(vNormal) * uSunNormalOffset;
    vSun = (uSunViewProj * vec4(lookup, 1.0)).xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";

// Wrapped diffuse (half-Lambert, squared) keeps the side away from the sun soft, and a touch of
// sky light from above lifts top faces: the bright, clean look of a casual phone game. The sun's
// shadow takes away part of its light only, so shadows stay coloured, never black. Four filtered
// taps of the shadow map give it a soft edge.
const char* const LitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in highp vec3 vSun;
uniform sampler2D uTexture;
uniform highp sampler2DShadow uSunMap;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uUnlit;
uniform float uSunStrength;
uniform highp float uSunTexel;
out vec4 fragColor;
float Sunlit() {
    if (uSunStrength <= 0.0 || any(lessThan(vSun.xy, vec2(0.0))) || any(greaterThan(vSun.xy, vec2(1.0)))) {
        return 1.0;
    }
    highp float depth = min(vSun.z, 1.0) - 0.0015;
    highp float d = uSunTexel * 0.75;
    float lit = texture(uSunMap, vec3(vSun.xy + vec2(-d, -d), depth));
    lit += texture(uSunMap, vec3(vSun.xy + vec2(d, -d), depth));
    lit += texture(uSunMap, vec3(vSun.xy + vec2(-d, d), depth));
    lit += texture(uSunMap, vec3(vSun.xy + vec2(d, d), depth));
    return 1.0 - uSunStrength * (1.0 - lit * 0.25);
}
void main() {
    vec4 albedo = texture(uTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    float wrap = dot(n, uToLight) * 0.5 + 0.5;
    float sky = n.y * 0.5 + 0.5;
    vec3 light = uAmbient * (0.85 + 0.3 * sky) + uLightColor * (wrap * wrap) * Sunlit();
    fragColor = vec4(mix(albedo.rgb * light, albedo.rgb, uUnlit), albedo.a);
}
)";

const char* const SunDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uSunViewProj;
void main() {
    gl_Position = uSunViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

const char* const SunDepthFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

const char* const ShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// A blob: darkest in the middle, fading to nothing at the rim; a cool tint, never black.
const char* const ShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform float uOpacity;
out vec4 fragColor;
void main() {
    float r = length(vUv - vec2(0.5)) * 2.0;
    float a = uOpacity * (1.0 - smoothstep(0.4, 1.0, r));
    fragColor = vec4(0.12, 0.14, 0.22, a);
}
)";

const char* const SceneVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aCorner;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const SceneFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec3 vCorner;  // x, y: -1 .. 1 across the quad; z: 1 for a disc
out vec4 fragColor;
void main() {
    float alpha = vColor.a;
    if (vCorner.z > 0.5) {
        // A disc whose outer rim fades, so a puff reads as soft.
        float r = length(vCorner.xy);
        if (r > 1.0) {
            discard;
        }
        alpha *= 1.0 - smoothstep(0.6, 1.0, r);
    }
    if (alpha <= 0.0) {
        discard;
    }
    fragColor = vec4(vColor.rgb, alpha);
}
)";

const char* const OverlayVertex = R"(#version 300 es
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
const char* const OverlayFragment = R"(#version 300 es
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

// One triangle over the whole viewport, from the vertex index alone (no buffers).
const char* const EdgeFilterVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1));
    vUv = corner * 0.5;
    gl_Position = vec4(corner - 1.0, 0.0, 1.0);
}
)";

// The edge filter runs in two passes over the finished scene, because the software rasteriser
// runs every instruction of a program for every pixel, whatever its branches decide; only a
// failed early depth test lets it skip a block of pixels.
//
// The first pass copies the scene and marks its edges in the depth buffer: a pixel whose four
// neighbours differ little in brightness from it is flat (depth 1), any other is on an edge
// (depth 0).
const char* const EdgeMaskFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene, in uv
out vec4 fragColor;
float Luma(vec4 c) {
    return dot(c.rgb, vec3(0.299, 0.587, 0.114));
}
float LumaAt(ivec2 texel, ivec2 offset, ivec2 last) {
    return Luma(texelFetch(uScene, clamp(texel + offset, ivec2(0), last), 0));
}
void main() {
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 texel = clamp(ivec2(vUv / uTexel), ivec2(0), last);
    vec4 centre = texelFetch(uScene, texel, 0);
    float lM = Luma(centre);
    float lN = LumaAt(texel, ivec2(0, -1), last);
    float lS = LumaAt(texel, ivec2(0, 1), last);
    float lW = LumaAt(texel, ivec2(-1, 0), last);
    float lE = LumaAt(texel, ivec2(1, 0), last);
    float lMax = max(max(max(lN, lS), max(lW, lE)), lM);
    float lMin = min(min(min(lN, lS), min(lW, lE)), lM);
    fragColor = centre;
    gl_FragDepth = lMax - lMin < max(0.0312, lMax * 0.125) ? 1.0 : 0.0;
}
)";

// The second pass, FXAA-like, is drawn at depth 0.5 with the test GREATER: it reaches the marked
// pixels alone. The edge through a pixel is horizontal or vertical by the larger second difference
// over the 3 x 3 block; the filter then walks along the edge on both sides, between the pixel's
// row and its neighbour's across the edge (one linear tap reads both), until the brightness leaves
// their average: the two ends of the step. The nearer end tells how far into the neighbour to
// read, so a stair-stepped edge becomes a ramp along its whole run. A lone bright or dark pixel
// (a thin line, a speck) gets a share of its neighbours' blend too. The walk has a fixed number of
// taps.
const char* const EdgeFilterFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene, in uv
out vec4 fragColor;
float Luma(vec4 c) {
    return dot(c.rgb, vec3(0.299, 0.587, 0.114));
}
float LumaAt(ivec2 texel, ivec2 offset, ivec2 last) {
    return Luma(texelFetch(uScene, clamp(texel + offset, ivec2(0), last), 0));
}
void main() {
    vec2 uv = vUv;
    // The neighbourhood is read texel by texel (a quarter of the work of filtered taps).
    ivec2 last = textureSize(uScene, 0) - 1;
    ivec2 texel = clamp(ivec2(uv / uTexel), ivec2(0), last);
    float lM = LumaAt(texel, ivec2(0, 0), last);
    float lN = LumaAt(texel, ivec2(0, -1), last);
    float lS = LumaAt(texel, ivec2(0, 1), last);
    float lW = LumaAt(texel, ivec2(-1, 0), last);
    float lE = LumaAt(texel, ivec2(1, 0), last);
    float lMax = max(max(max(lN, lS), max(lW, lE)), lM);
    float lMin = min(min(min(lN, lS), min(lW, lE)), lM);
    float range = lMax - lMin;
    float lNW = LumaAt(texel, ivec2(-1, -1), last);
    float lNE = LumaAt(texel, ivec2(1, -1), last);
    float lSW = LumaAt(texel, ivec2(-1, 1), last);
    float lSE = LumaAt(texel, ivec2(1, 1), last);
    // A horizontal edge changes brightness from row to row: the second differences down the
    // three columns; a vertical one along the three rows.
    float edgeHorizontal = abs(lNW + lSW - 2.0 * lW) + 2.0 * abs(lN + lS - 2.0 * lM) + abs(lNE + lSE - 2.0 * lE);
    float edgeVertical = abs(lNW + lNE - 2.0 * lN) + 2.0 * abs(lW + lE - 2.0 * lM) + abs(lSW + lSE - 2.0 * lS);
    bool horizontal = edgeHorizontal >= edgeVertical;
    // Across the edge: towards the neighbour with the steeper difference.
    float lA = horizontal ? lN : lW;
    float lB = horizontal ? lS : lE;
    float gradA = abs(lA - lM);
    float gradB = abs(lB - lM);
    float across = horizontal ? uTexel.y : uTexel.x;
    bool towardsA = gradA >= gradB;
    if (towardsA) {
        across = -across;
    }
    float gradient = max(gradA, gradB);
    float pairLuma = ((towardsA ? lA : lB) + lM) * 0.5;
    // Along the edge, on the seam between the pixel and that neighbour.
    vec2 along = horizontal ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
    vec2 base = (vec2(texel) + 0.5) * uTexel;
    vec2 seam = base + (horizontal ? vec2(0.0, across * 0.5) : vec2(across * 0.5, 0.0));
    float threshold = gradient * 0.25;
    vec2 posN = seam - along;
    vec2 posP = seam + along;
    float endN = Luma(texture(uScene, posN)) - pairLuma;
    float endP = Luma(texture(uScene, posP)) - pairLuma;
    bool doneN = abs(endN) >= threshold;
    bool doneP = abs(endP) >= threshold;
    const float steps[3] = float[3](1.5, 2.0, 4.0);
    for (int i = 0; i < 3; ++i) {
        if (!doneN) {
            posN -= along * steps[i];
            endN = Luma(texture(uScene, posN)) - pairLuma;
            doneN = abs(endN) >= threshold;
        }
        if (!doneP) {
            posP += along * steps[i];
            endP = Luma(texture(uScene, posP)) - pairLuma;
            doneP = abs(endP) >= threshold;
        }
    }
    float distN = horizontal ? base.x - posN.x : base.y - posN.y;
    float distP = horizontal ? posP.x - base.x : posP.y - base.y;
    bool nearerN = distN < distP;
    float dist = min(distN, distP);
    // The step is real only where the end's brightness lies on the other side of the pair's from
    // this pixel's.
    bool centreDarker = lM - pairLuma < 0.0;
    bool goodSpan = ((nearerN ? endN : endP) < 0.0) != centreDarker;
    float offset = goodSpan ? 0.5 - dist / (distN + distP) : 0.0;
    // Sub-pixel: a pixel unlike the average of its neighbourhood.
    float average = (2.0 * (lN + lS + lW + lE) + lNW + lNE + lSW + lSE) / 12.0;
    float sub = clamp(abs(average - lM) / range, 0.0, 1.0);
    sub = (-2.0 * sub + 3.0) * sub * sub;
    offset = max(offset, sub * sub * 0.75);
    vec2 shifted = uv + (horizontal ? vec2(0.0, across * offset) : vec2(across * offset, 0.0));
    fragColor = texture(uScene, shifted);
}
)";

}  // namespace Engine::Internal::GlShaders
