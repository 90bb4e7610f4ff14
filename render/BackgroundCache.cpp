#include "render/BackgroundCache.h"

namespace orvalde {

BackgroundCache::BackgroundCache(GlFunctions& gl, const GlCapabilities& offered) : gl_(gl), es_(offered.dialect.es) {}

BackgroundCache::~BackgroundCache() {
    if (framebuffer_ != 0) gl_.glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) gl_.glDeleteTextures(1, &texture_);
}

bool BackgroundCache::BeginDrawing(const Key& key, int widthPx, int heightPx) {
    valid_ = false;
    // The kept frame is a texture: a frame larger than the context's textures is drawn as it is.
    if (maxTextureSize_ == 0) gl_.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    if (widthPx > maxTextureSize_ || heightPx > maxTextureSize_) return false;
    if (texture_ == 0) gl_.glGenTextures(1, &texture_);
    if (framebuffer_ == 0) gl_.glGenFramebuffers(1, &framebuffer_);
    if (widthPx != width_ || heightPx != height_) {
        gl_.glBindTexture(GL_TEXTURE_2D, texture_);
        // Unsized, and handed as BGRA: the driver then keeps a window's own pixel layout, which lets the
        // copy be a plain memory copy on a software rasteriser. OpenGL ES takes RGBA only.
        gl_.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, widthPx, heightPx, 0, es_ ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE,
                         nullptr);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl_.glBindTexture(GL_TEXTURE_2D, 0);
        width_ = widthPx;
        height_ = heightPx;
    }
    gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    gl_.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (gl_.glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    gl_.glClearColor(0.f, 0.f, 0.f, 1.f);
    gl_.glClear(GL_COLOR_BUFFER_BIT);
    key_ = key;
    valid_ = true;
    return true;
}

void BackgroundCache::EndDrawing(GLuint drawFramebuffer) { gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer); }

void BackgroundCache::CopyInto(GLuint drawFramebuffer, GLuint readFramebuffer) {
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    // The kept frame is upside down and this blit turns it over again: a window's rows run top down in
    // memory, so on a software rasteriser the two flips cancel into a straight copy.
    gl_.glBlitFramebuffer(0, height_, width_, 0, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
}

}  // namespace orvalde
