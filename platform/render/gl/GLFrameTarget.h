#pragma once

#include "platform/render/gl/GLApi.h"

namespace platform {

/// The off-screen framebuffer every camera draws into, multisampled where asked and the
/// context offers it, and its single-sampled resolve: a colour texture plus a depth
/// texture. A second draw framebuffer has the same colour but no depth, for passes that read
/// the scene depth as a texture (decals) without a feedback loop.
class GLFrameTarget {
public:
    /// Samples asked for by default; fewer when the driver offers fewer.
    static constexpr int kWantedSamples = 4;

    /// (Re)creates the attachments at this size and `wantedSamples` per pixel (below 2: not
    /// multisampled; above the driver's maximum: its maximum); false when the driver refuses
    /// them.
    bool Resize(int width, int height, int wantedSamples = kWantedSamples);
    /// Frees the attachments (the context must be current).
    void Release();

    /// Drawn into: colour and depth.
    GLuint Framebuffer() const { return msaaFbo_ ? msaaFbo_ : fbo_; }
    /// Drawn into: the same colour only; DepthTexture() may be sampled while it is bound.
    GLuint ColourOnlyFramebuffer() const { return msaaFbo_ ? msaaColourOnlyFbo_ : colourOnlyFbo_; }
    /// Brings DepthTexture() up to date with what was drawn (a copy when multisampled).
    void ResolveDepth();
    /// Brings ColourTexture() up to date with what was drawn (a copy when multisampled).
    void ResolveColour();
    /// The single-sampled colour and depth textures, for reading back.
    GLuint ResolvedFramebuffer() const { return fbo_; }
    /// The resolved colour (RGBA8, linear filtering).
    GLuint ColourTexture() const { return colour_; }
    /// The resolved scene depth (24-bit, nearest filtering).
    GLuint DepthTexture() const { return depth_; }
    /// Samples per pixel drawn (1 when not multisampled).
    int Samples() const { return msaaFbo_ ? samples_ : 1; }
    /// Current size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool CreateMultisampled(int wantedSamples);
    void Blit(GLbitfield mask);

    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint colourOnlyFbo_ = 0;
    GLuint msaaFbo_ = 0;
    GLuint msaaColourOnlyFbo_ = 0;
    GLuint msaaColour_ = 0;
    GLuint msaaDepth_ = 0;
    int samples_ = 0;
    int wanted_ = kWantedSamples;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
