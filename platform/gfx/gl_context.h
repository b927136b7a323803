#pragma once
// The process's OpenGL ES 3 context for drawing the world: EGL without a window surface
// (Mesa's surfaceless platform, else the default display), so headless runs, tests and the
// desktop window draw the same way into framebuffer objects. Made once on first use; the
// window thread is the only one that draws.

#include <string>

namespace fw::gfx {

class GlContext {
  public:
    // The shared context made current, or null when none can be had (`why` says why, the same
    // text each later call). FW_RENDERER=software in the environment refuses on purpose.
    static GlContext* shared(std::string* why = nullptr);

    bool makeCurrent();  // Current on the calling thread.
    const std::string& description() const { return description_; }  // "OpenGL ES 3.2 ...".

    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

  private:
    GlContext() = default;
    bool open(std::string& why);

    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    std::string description_;
};

}  // namespace fw::gfx
