/*
 * Builds an off-screen target in two layers: single-sampled colour and depth textures that later
 * passes can sample, and, where possible, multisampled renderbuffers that are drawn into instead.
 * Resize() must succeed with the textures and then merely tries the renderbuffers; a non-zero
 * msaaFbo_ is the one sign that they are in use. Draws go to Framebuffer(), and ResolveDepth() or
 * ResolveColour() has to run before the matching texture is read. All of it acts on the current GL
 * context.
 */
#include "platform/render/gl/GLFrameTarget.h"

#include <algorithm>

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

// Judges whichever framebuffer is bound at the moment, so bind and attach before asking.
bool Complete() {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool GLFrameTarget::Resize(int width, int height, int wantedSamples) {
    // Compares the count asked for, not samples_: with 8 wanted and a driver maximum of 4,
    // comparing samples_ would rebuild the target on every call. This early return leaves the
    // framebuffer binding as it was.
    if (width == width_ && height == height_ && wantedSamples == wanted_ && fbo_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    wanted_ = wantedSamples;
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is only level 0, and GL's default minifying filter expects mipmaps, which would make
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    depth_ = MakeDepthTexture(width, height);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
    const bool ok = Complete();

    glGenFramebuffers(1, &colourOnlyFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, colourOnlyFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    const bool copyOk = Complete();
    // Release() also zeroes fbo_, so repeating the same request tries again instead of taking the
    // early return.
    if (!ok || !copyOk) {
        Release();
        return false;
    }
    // Without multisampling the frame is still drawn, only with stair-stepped edges.
    if (!CreateMultisampled(wantedSamples)) {
        // CreateMultisampled() can give up at any step, so each id is checked. Zeroing msaaFbo_
        // sends Framebuffer() back to fbo_ and makes Samples() answer 1, whatever samples_ holds.
        for (GLuint* f : {&msaaFbo_, &msaaColourOnlyFbo_}) {
            if (*f) glDeleteFramebuffers(1, f);
            *f = 0;
        }
        for (GLuint* r : {&msaaColour_, &msaaDepth_}) {
            if (*r) glDeleteRenderbuffers(1, r);
            *r = 0;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, Framebuffer());
    return true;
}

bool GLFrameTarget::CreateMultisampled(int wantedSamples) {
    if (wantedSamples < 2) return false;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(wantedSamples, static_cast<int>(maxSamples));
    if (samples_ < 2) return false;
    glGenRenderbuffers(1, &msaaColour_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    glGenRenderbuffers(1, &msaaDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    // Same format as the depth texture: a resolving copy needs them equal.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_,
                                     height_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &msaaFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              msaaDepth_);
    if (!Complete()) return false;
    glGenFramebuffers(1, &msaaColourOnlyFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaColourOnlyFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColour_);
    // Completeness alone does not report a failed storage call such as running out of memory; the
    // error flag does.
    return Complete() && glGetError() == GL_NO_ERROR;
}

void GLFrameTarget::Blit(GLbitfield mask) {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Equal rectangles, because GLES cannot scale while resolving samples, and GL_NEAREST, because
    // depth accepts no other filter.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, mask, GL_NEAREST);
    // Drawing can go on after a resolve, but into colour and depth: a caller that was using
    // ColourOnlyFramebuffer() has to bind it again.
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
}

void GLFrameTarget::ResolveDepth() {
    Blit(GL_DEPTH_BUFFER_BIT);
}

void GLFrameTarget::ResolveColour() {
    Blit(GL_COLOR_BUFFER_BIT);
}

void GLFrameTarget::Release() {
    for (GLuint* f : {&fbo_, &colourOnlyFbo_, &msaaFbo_, &msaaColourOnlyFbo_}) {
        if (*f) glDeleteFramebuffers(1, f);
        *f = 0;
    }
    for (GLuint* t : {&colour_, &depth_}) {
        if (*t) glDeleteTextures(1, t);
        *t = 0;
    }
    for (GLuint* r : {&msaaColour_, &msaaDepth_}) {
        if (*r) glDeleteRenderbuffers(1, r);
        *r = 0;
    }
    width_ = height_ = 0;
    samples_ = 0;
}

}  // namespace platform
