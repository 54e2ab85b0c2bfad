#pragma once

#include <epoxy/gl.h>

namespace platform {

/// The off-screen framebuffer every camera draws into (colour plus a depth texture), and a
/// second depth texture the scene depth is copied to for passes that read it (decals).
class GLFrameTarget {
public:
    /// (Re)creates the attachments at this size; false when the driver refuses them.
    bool Resize(int width, int height);
    /// Copies the depth attachment into DepthCopy() (and rebinds the main framebuffer).
    void CopyDepth();
    void Release();

    GLuint Framebuffer() const { return fbo_; }
    GLuint DepthCopy() const { return depthCopy_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint copyFbo_ = 0;
    GLuint depthCopy_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace platform
