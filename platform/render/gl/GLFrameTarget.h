#pragma once

#include "platform/render/gl/GLApi.h"

namespace platform {

/// The off-screen framebuffer every camera draws into (colour plus a depth texture), and a
/// second framebuffer with the same colour but no depth, for passes that read the scene
/// depth as a texture (decals) without a copy and without a feedback loop.
class GLFrameTarget {
public:
    /// (Re)creates the attachments at this size; false when the driver refuses them.
    bool Resize(int width, int height);
    /// Frees the attachments (the context must be current).
    void Release();

    /// Colour and depth.
    GLuint Framebuffer() const { return fbo_; }
    /// The same colour only; the depth texture may be sampled while it is bound.
    GLuint ColourOnlyFramebuffer() const { return colourOnlyFbo_; }
    /// The colour attachment (RGBA8, linear filtering).
    GLuint ColourTexture() const { return colour_; }
    /// The scene depth (24-bit, nearest filtering).
    GLuint DepthTexture() const { return depth_; }
    /// Current size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint colourOnlyFbo_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
