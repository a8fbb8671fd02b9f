#pragma once
// Shader sources of the renderer, in the GLSL subset shared by "#version 330 core" and
// "#version 300 es" (the context prepends the version line).

namespace platform::shaders {

// Lit meshes: one directional light and a hemisphere ambient, worked out per vertex (exact on
// flat faces, which fill most of the screen), and distance fog per pixel; the instance gives the
// model matrix and the colour; the material's texture, when it has one, is scaled and offset.
// The pixels are what a software rasteriser spends its time on, so their shader is kept short.
inline constexpr const char* kMeshVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aModel0;
in vec4 aModel1;
in vec4 aModel2;
in vec4 aModel3;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactor matrix is the inverse transpose up to a factor of 1/det: the normal is
    // normalised, so only the sign of det (a mirroring model) is kept.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(cofactor * aNormal * sign(dot(m[0], cofactor[0])));
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, uLightDirection), 0.0);
    vColor = vec4(aColor.rgb * (ambient * 0.55 + uLightColor * diffuse * 0.6), aColor.a);
    vUv = aUv * uTexScale + uTexOffset;
    gl_Position = uViewProj * world;
}
)";

// uFogRange: the fog's start, one over its length, and 1 with fog or 0 without.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform vec3 uFogColor;
uniform vec3 uFogRange;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec4 lit = vColor;
    if (uTextured) lit *= texture(uTexture, vUv);
    float fog = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) * uFogRange.y, 0.0, 1.0) * uFogRange.z;
    fragColor = vec4(mix(lit.rgb, uFogColor, fog), lit.a);
}
)";

// Particles: camera-facing quads, soft round discs.
inline constexpr const char* kParticleVertex = R"(
in vec2 aCorner;
in vec4 aCenterSize;
in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    fragColor = vec4(vColor.rgb, vColor.a * edge);
}
)";

// UI quads in canvas pixels: a rectangle, its texture rectangle, a tint and a corner radius per
// instance; rounded corners are cut with a signed distance, smoothed over one target pixel.
inline constexpr const char* kUiVertex = R"(
in vec2 aCorner;
in vec4 aRect;
in vec4 aUvRect;
in vec4 aColor;
in vec4 aShape;
uniform mat4 uProjection;
uniform float uPixelsPerUnit;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vSize;
out float vRadius;
void main() {
    // Grown by a pixel on every side, so the pixels an edge passes through are all drawn and
    // the fragment shader weighs them by their coverage.
    vec2 grow = vec2(1.0 / uPixelsPerUnit);
    vec2 position = mix(aRect.xy - grow, aRect.zw + grow, aCorner);
    vColor = aColor;
    vSize = aRect.zw - aRect.xy;
    vLocal = position - aRect.xy;
    vUv = aUvRect.xy + (aUvRect.zw - aUvRect.xy) * (vLocal / max(vSize, vec2(1e-6)));
    vRadius = aShape.x;
    gl_Position = uProjection * vec4(position, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vSize;
in float vRadius;
uniform sampler2D uTexture;
uniform float uPixelsPerUnit;
uniform bool uImage;
out vec4 fragColor;
void main() {
    vec4 color = vColor * texture(uTexture, vUv);
    // A whole image copied into the viewport (a frame shown, a scaled 3D pass stretched): every
    // pixel is covered.
    if (uImage) {
        fragColor = color;
        return;
    }
    // The pixel's coverage of the rectangle (the UI is drawn without multisampling): the overlap
    // of the pixel's square with it, and at a rounded corner the distance to the curve.
    vec2 pixel = vLocal * uPixelsPerUnit, size = vSize * uPixelsPerUnit;
    vec2 overlap = clamp(min(pixel + 0.5, size) - max(pixel - 0.5, vec2(0.0)), 0.0, 1.0);
    float coverage = overlap.x * overlap.y;
    if (vRadius > 0.0) {
        vec2 halfSize = vSize * 0.5;
        float r = min(vRadius, min(halfSize.x, halfSize.y));
        vec2 q = abs(vLocal - halfSize) - (halfSize - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        coverage = min(coverage, clamp(0.5 - d * uPixelsPerUnit, 0.0, 1.0));
    }
    color.a *= coverage;
    fragColor = color;
}
)";

// Debug lines: a position and a colour per vertex.
inline constexpr const char* kLineVertex = R"(
in vec3 aPosition;
in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace platform::shaders
