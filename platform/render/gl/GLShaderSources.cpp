/*
 * Stores the GLSL bodies of the built-in programs and joins them into complete shader text on
 * request. Vertex and Fragment take the same route: Header gives the version lines, a switch on
 * the program picks the body, and the surface programs get their feature defines in between,
 * because the version line has to come first and the bodies test the defines. The two stages of a
 * program are built by separate calls, so their in and out names and their SHADOWS setting must
 * agree or the program will not link. Nothing here calls GL or keeps state between calls.
 */
#include "platform/render/gl/GLShaderSources.h"

namespace platform {

namespace {

// Attribute slots shared by every program and the vertex-array setup.
//  0 position, 1 normal, 2 uv, 3..6 instance matrix, 7 instance colour,
//  8..11 second instance matrix (decals).

// SHADOWS is defined to 0 or 1 in front of it (always 0 for water).
const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
#if SHADOWS
uniform mat4 uLightViewProj;
uniform vec2 uShadowTexel;
uniform vec3 uLightDir;
out vec4 vShadow;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The cofactors are the inverse transpose times the determinant: normals stay right on
    // non-uniformly scaled boxes, and mirrored ones keep facing out through its sign.
    mat3 m = mat3(iModel);
    vec3 c0 = cross(m[1], m[2]);
    float mirror = dot(m[0], c0) < 0.0 ? -1.0 : 1.0;
    vNormal = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * (aNormal * mirror);
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * world;
#if SHADOWS
    // Pushed along the normal by about a texel so lit faces never shadow themselves. The
    // sun's projection is orthographic, so this interpolates exactly across a flat face.
    vec3 n = normalize(vNormal);
    float ndl = dot(n, -uLightDir);
    vShadow = uLightViewProj * vec4(world.xyz + n * (uShadowTexel.y * (1.5 - ndl)), 1.0);
#endif
}
)";

// SHADOWS and SPECULAR are defined to 0 or 1 in front of it.
const char* kSurfaceFragment = R"(
uniform sampler2D uMainTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLighting;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
#if SHADOWS
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
in vec4 vShadow;
float SunVisibility() {
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (any(lessThan(s, vec3(0.0))) || any(greaterThan(s, vec3(1.0)))) return 1.0;
    float o = uShadowTexel.x * 0.5;
    // Four filtered taps: a soft edge a couple of texels wide.
    float v = texture(uShadowMap, vec3(s.xy + vec2(-o, -o), s.z));
    v += texture(uShadowMap, vec3(s.xy + vec2(o, -o), s.z));
    v += texture(uShadowMap, vec3(s.xy + vec2(-o, o), s.z));
    v += texture(uShadowMap, vec3(s.xy + vec2(o, o), s.z));
    return v * 0.25;
}
#endif
#if SPECULAR
uniform vec3 uCameraPos;
uniform float uGloss;
#endif
void main() {
    vec4 base = texture(uMainTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    vec3 l = -uLightDir;
    float ndl = dot(n, l);
    // Lambert: ambient plus the sun by the cosine. The light and ambient arrive scaled so
    // that their sum never exceeds 1, keeping every face below the albedo's own colour.
    float sun = max(ndl, 0.0);
#if SHADOWS
    // Faces turned away get no sun to shadow.
    if (ndl > 0.0) sun *= SunVisibility();
#endif
    vec3 ambient = uAmbient * mix(0.7, 1.0, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * sun);
#if SPECULAR
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    // The 48th power by squaring: a software rasteriser's pow is a logarithm and an exponential.
    float p = max(dot(n, h), 0.0);
    float p16 = p * p;
    p16 *= p16;
    p16 *= p16;
    p16 *= p16;
    float p48 = p16 * p16 * p16;
    lit += uLightColor * (p48 * uGloss * step(0.0, ndl) * sun);
#endif
    fragColor = vec4(mix(base.rgb, lit, uLighting), base.a);
}
)";

// Depth only, from the sun; the fragment stage writes nothing.
const char* kShadowCasterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

// Depth comes from the rasteriser, so an empty main is enough. The stage is still supplied because
// an OpenGL ES program does not link without a fragment shader.
const char* kShadowCasterFragment = R"(
void main() {
}
)";

// One triangle at the far plane: only where nothing was drawn passes the depth test.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sky triangle has corners (-1,-1), (3,-1) and (-1,3), so it covers the whole screen and vNdc
// runs from -1 to 1 across it. Each fragment takes its point on the far plane back to world space,
// and the direction from the camera to it picks the colour. The exponent 0.6 lifts low values: a
// direction with y = 0.1 is already about 0.25 of the way to the zenith colour. The clamp before
// pow keeps the base from going negative, where pow is undefined.
const char* kSkyFragment = R"(
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec4 uHorizon;
uniform vec4 uZenith;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(w.xyz / w.w - uCameraPos);
    // Steeper near the horizon, like a real sky; below it stays the horizon colour.
    float t = pow(clamp(dir.y, 0.0, 1.0), 0.6);
    fragColor = vec4(mix(uHorizon.rgb, uZenith.rgb, t), 1.0);
}
)";

// Pairs with kSurfaceVertex built with SHADOWS 0, so its inputs must keep the names and types of
// that shader's outputs. The wave is a product of two sines drifting in opposite directions,
// remapped to 0..1, and the floor of 0.01 on uWaveScale prevents a division by zero. The edge term
// starts at 0.7, which is a uv of 0.85 or 0.15. In the middle of the surface, seen straight on
// with wave at 0.5, m is 0.125, so the colour stays near uDeep. The three weights add up to 1.35,
// hence the clamp.
const char* kWaterFragment = R"(
uniform vec4 uDeep;
uniform vec4 uShallow;
uniform vec3 uCameraPos;
uniform float uTime;
uniform float uWaveSpeed;
uniform float uWaveScale;
uniform float uSparkle;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float k = 1.7 / max(uWaveScale, 0.01);
    float t = uTime * uWaveSpeed;
    float wave = sin(vWorld.x * k + t) * sin(vWorld.z * k * 1.3 - t * 0.8);
    wave = wave * 0.5 + 0.5;
    float fresnel = pow(1.0 - clamp(abs(dot(n, v)), 0.0, 1.0), 3.0);
    // Deep water where the surface is seen from above, shallow towards the rim and crests.
    float edge = max(abs(vUv.x - 0.5), abs(vUv.y - 0.5)) * 2.0;
    float m = clamp(0.25 * wave + 0.6 * fresnel + 0.5 * smoothstep(0.7, 1.0, edge), 0.0, 1.0);
    vec4 c = mix(uDeep, uShallow, m);
    float glint = smoothstep(0.93, 1.0, wave) * uSparkle;
    fragColor = vec4(c.rgb + vec3(glint), c.a);
}
)";

// Each mat4 attribute fills four consecutive slots, so iModel takes 3 to 6 and iWorldToVolume 8 to
// 11, on either side of the colour in 7. The second matrix is handed on as four flat columns,
// which kDecalFragment puts together again in the same order; flat keeps them exactly as the
// instance gave them. vUp is the volume's second axis in world space, the direction the decal is
// projected along.
const char* kDecalVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in mat4 iWorldToVolume;
uniform mat4 uViewProj;
flat out vec4 vInv0;
flat out vec4 vInv1;
flat out vec4 vInv2;
flat out vec4 vInv3;
flat out vec4 vTint;
flat out vec3 vUp;
void main() {
    vInv0 = iWorldToVolume[0];
    vInv1 = iWorldToVolume[1];
    vInv2 = iWorldToVolume[2];
    vInv3 = iWorldToVolume[3];
    vTint = iColor;
    vUp = normalize(iModel[1].xyz);
    gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

const char* kDecalFragment = R"(
uniform sampler2D uDepth;
uniform sampler2D uShadowTex;
uniform mat4 uInvViewProj;
uniform vec2 uViewport;
flat in vec4 vInv0;
flat in vec4 vInv1;
flat in vec4 vInv2;
flat in vec4 vInv3;
flat in vec4 vTint;
flat in vec3 vUp;
out vec4 fragColor;
void main() {
    vec2 suv = gl_FragCoord.xy / uViewport;
    float depth = texture(uDepth, suv).r;
    vec4 ndc = vec4(suv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 world = uInvViewProj * ndc;
    world /= world.w;
    // Derivatives before any discard, while every fragment of the quad is still running.
    vec3 n = normalize(cross(dFdx(world.xyz), dFdy(world.xyz)));
    mat4 toVolume = mat4(vInv0, vInv1, vInv2, vInv3);
    vec3 local = (toVolume * world).xyz;
    if (depth >= 1.0 || any(greaterThan(abs(local), vec3(0.5)))) discard;
    // Only what faces the projector: walls and the sides of characters stay clean.
    float facing = abs(dot(n, vUp));
    vec4 tex = texture(uShadowTex, local.xz + 0.5);
    float a = tex.a * vTint.a * smoothstep(0.5, 0.8, facing);
    fragColor = vec4(tex.rgb * vTint.rgb, a);
}
)";

// Builds a camera-facing quad from a mesh whose corners lie in x and z. Slot 3 holds centre and
// size and slot 4 the angle, where the surface programs expect matrix columns, so the two instance
// layouts cannot be swapped. The narrowing comes before the rotation so that it follows the
// particle's own width rather than the screen's; its floor of 0.15 keeps a thin sliver visible
// when the particle is edge-on.
const char* kParticlesVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iPosSize;
layout(location = 4) in float iAngle;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vUv;
out vec4 vColor;
void main() {
    // Turned in the view plane; narrowed as the turn goes on, as paper flips edge-on and back.
    float c = cos(iAngle);
    float s = sin(iAngle);
    vec2 corner = vec2(aPosition.x * max(abs(cos(iAngle * 0.7)), 0.15), aPosition.z);
    corner = vec2(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
    vec3 world = iPosSize.xyz + (uCamRight * corner.x + uCamUp * corner.y) * iPosSize.w;
    vUv = aUv;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// vColor tints one particle and uColor the whole draw. All three factors multiply alpha as well,
// so a zero in any of them gives a fully transparent fragment.
const char* kParticlesFragment = R"(
uniform sampler2D uMainTex;
uniform vec4 uColor;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor * uColor;
}
)";

// Positions arrive in the units of uScreen and are mapped to clip space without a flip: (0, 0)
// lands in the bottom left corner, and on a 1280 by 720 screen (640, 360) lands in the centre.
// uScreen must not be zero. aMode sits in slot 1, which the surface programs use for the normal.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
layout(location = 1) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads both atlases for every fragment and then chooses by vMode, so sprites and glyphs can share
// one draw, and fwidth is taken outside any branch. With an atlas 1024 rows high in a texture of
// 256 rows the scale is 4, so v = 0.1 becomes 0.4. The floor of 0.01 on w keeps the two smoothstep
// edges apart where d is flat, since equal edges give an undefined result. A glyph is white with
// its coverage in alpha, so vColor sets its colour.
const char* kUiFragment = R"(
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
// Each atlas's height over its texture's, a power of two: the texture holds the rows in use.
uniform vec2 uAtlasScale;
in vec2 vUv;
in vec4 vColor;
in float vMode;
out vec4 fragColor;
void main() {
    vec4 sprite = texture(uSprites, vec2(vUv.x, vUv.y * uAtlasScale.x));
    // Glyphs are distance fields: 0.5 is the outline, wider smoothing when minified.
    float d = texture(uGlyphs, vec2(vUv.x, vUv.y * uAtlasScale.y)).r;
    float w = max(fwidth(d) * 0.7, 0.01);
    float glyph = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 c = vMode < 0.5 ? sprite : vec4(1.0, 1.0, 1.0, glyph);
    fragColor = c * vColor;
}
)";

// GLSL ES gives fragment shaders no default precision for float and gives sampler2DShadow none at
// all, so the ES header declares them; without that the shared bodies would not compile there.
// Desktop GLSL needs only the version line.
const char* Header(GLShaderSources::Dialect d) {
    return d == GLShaderSources::Dialect::Es300
               ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                 "sampler2D;\nprecision highp sampler2DShadow;\n"
               : "#version 330 core\n";
}

}  // namespace

// Turns the two flags into a variant, and Vertex and Fragment turn the variant back into the same
// flags: Surface(true, false) gives SurfaceShadowed, which is built with SHADOWS 1 and SPECULAR 0.
// A new variant has to be added in all three places.
GLShaderSources::Program GLShaderSources::Surface(bool shadowed, bool specular) {
    if (shadowed) return specular ? Program::SurfaceShadowedSpecular : Program::SurfaceShadowed;
    return specular ? Program::SurfaceSpecular : Program::Surface;
}

std::string GLShaderSources::Vertex(Program p, Dialect d) {
    std::string s = Header(d);
    switch (p) {
        case Program::Surface:
        case Program::SurfaceSpecular:
        case Program::SurfaceShadowed:
        case Program::SurfaceShadowedSpecular:
        // Water has no vertex body of its own: its fragment stage reads the same four varyings the
        // surface shader writes.
        case Program::Water: {
            const bool shadowed =
                p == Program::SurfaceShadowed || p == Program::SurfaceShadowedSpecular;
            // Written as 0 as well as 1, because GLSL does not treat an undefined name in #if as
            // 0, so leaving the line out could stop the shader from compiling.
            s += shadowed ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
            return s + kSurfaceVertex;
        }
        case Program::Decal:
            return s + kDecalVertex;
        case Program::Particles:
            return s + kParticlesVertex;
        case Program::ShadowCaster:
            return s + kShadowCasterVertex;
        case Program::Sky:
            return s + kSkyVertex;
        case Program::UI:
        case Program::Count:
            break;
    }
    // UI and Count both end up here, as would a program added to the enum without a case of its
    // own, so a forgotten case shows up as UI shader text rather than an empty string.
    return s + kUiVertex;
}

std::string GLShaderSources::Fragment(Program p, Dialect d) {
    std::string s = Header(d);
    switch (p) {
        case Program::Surface:
        case Program::SurfaceSpecular:
        case Program::SurfaceShadowed:
        case Program::SurfaceShadowedSpecular: {
            // Must match the test in Vertex: vShadow is declared under SHADOWS in both stages, and
            // a fragment stage that reads it from a vertex stage without it fails to link.
            const bool shadowed =
                p == Program::SurfaceShadowed || p == Program::SurfaceShadowedSpecular;
            const bool specular =
                p == Program::SurfaceSpecular || p == Program::SurfaceShadowedSpecular;
            s += shadowed ? "#define SHADOWS 1\n" : "#define SHADOWS 0\n";
            // Only the fragment body tests SPECULAR, so Vertex returns the same text for Surface
            // and SurfaceSpecular.
            s += specular ? "#define SPECULAR 1\n" : "#define SPECULAR 0\n";
            return s + kSurfaceFragment;
        }
        case Program::Water:
            return s + kWaterFragment;
        case Program::Decal:
            return s + kDecalFragment;
        case Program::Particles:
            return s + kParticlesFragment;
        case Program::ShadowCaster:
            return s + kShadowCasterFragment;
        case Program::Sky:
            return s + kSkyFragment;
        case Program::UI:
        case Program::Count:
            break;
    }
    return s + kUiFragment;
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
// Count gives "ui", in line with the text the other two functions return for it.
const char* GLShaderSources::Name(Program p) {
    switch (p) {
        case Program::Surface:
            return "surface";
        case Program::SurfaceSpecular:
            return "surface with highlights";
        case Program::SurfaceShadowed:
            return "shadowed surface";
        case Program::SurfaceShadowedSpecular:
            return "shadowed surface with highlights";
        case Program::Water:
            return "water";
        case Program::Decal:
            return "decal";
        case Program::Particles:
            return "particles";
        case Program::ShadowCaster:
            return "shadow caster";
        case Program::Sky:
            return "sky";
        case Program::UI:
        case Program::Count:
            break;
    }
    return "ui";
}

}  // namespace platform
