#pragma once

#include <cstdint>
#include <string>

namespace platform {

/// GLSL of the built-in programs. Every body sticks to the subset shared by GLSL 3.30 core
/// and GLSL ES 3.00, so the same text runs on desktop and on phones; only the first lines
/// differ.
class GLShaderSources {
public:
    /// The surface program comes in variants by what it adds to Lambert shading: the sun's
    /// shadow map and a specular highlight. A software rasteriser runs every line of a
    /// shader for every fragment, a branch's skipped side included, so what a batch does
    /// not use is left out rather than switched off.
    enum class Program : int32_t {
        Surface,
        SurfaceSpecular,
        SurfaceShadowed,
        SurfaceShadowedSpecular,
        Water,
        Decal,
        Particles,
        UI,
        ShadowCaster,
        Sky,
        Count
    };
    enum class Dialect : int32_t { Desktop330, Es300 };

    /// Complete vertex shader text of `program` for `dialect`.
    static std::string Vertex(Program program, Dialect dialect);
    /// Complete fragment shader text of `program` for `dialect`.
    static std::string Fragment(Program program, Dialect dialect);
    /// The surface variant with or without the shadow map and the highlight.
    static Program Surface(bool shadowed, bool specular);
    /// Short name for logs ("surface", "water"...).
    static const char* Name(Program program);
};

}  // namespace platform
