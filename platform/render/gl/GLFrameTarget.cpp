#include "platform/render/gl/GLFrameTarget.h"

namespace platform {

namespace {

GLuint MakeDepthTexture(int w, int h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL,
                 GL_UNSIGNED_INT_24_8, nullptr);
    // Depth textures filter with NEAREST only on GLES 3.0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

bool GLFrameTarget::Resize(int width, int height) {
    if (width == width_ && height == height_ && fbo_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    depth_ = MakeDepthTexture(width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenFramebuffers(1, &colourOnlyFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, colourOnlyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    const bool copyOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (!ok || !copyOk) {
        Release();
        return false;
    }
    return true;
}

void GLFrameTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colourOnlyFbo_) glDeleteFramebuffers(1, &colourOnlyFbo_);
    if (colour_) glDeleteTextures(1, &colour_);
    if (depth_) glDeleteTextures(1, &depth_);
    fbo_ = colourOnlyFbo_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace platform
