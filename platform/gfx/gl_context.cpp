/*
 * Finds an EGL display, makes an OpenGL ES 3 context on it and keeps the outcome, good or bad, for
 * the rest of the process. Callers come in through shared(), whose first call runs open(); later
 * calls make the stored context current again or repeat the stored failure text. open() fills
 * display_, context_ and surface_ in that order, and makeCurrent() reads all three, so it has to
 * come after them.
 */
#include "platform/gfx/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace fw::gfx {

namespace {

EGLDisplay surfacelessDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asked without a display, EGL lists its client extensions, or returns null if it cannot. The
    // list is checked as well as the pointer because eglGetProcAddress may return a non-null
    // pointer for a function that is not supported.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && ext &&
        std::string_view(ext).find("EGL_MESA_platform_surfaceless") != std::string_view::npos)
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return EGL_NO_DISPLAY;
}

}  // namespace

bool GlContext::open(std::string& why) {
    const char* forced = std::getenv("FW_RENDERER");
    if (forced && std::string_view(forced) == "software") {
        why = "FW_RENDERER=software";
        return false;
    }
    EGLDisplay display = surfacelessDisplay();
    EGLint major = 0, minor = 0;
    // A surfaceless display that exists but fails to initialise falls back to the default display,
    // just like a missing one.
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
            why = "no EGL display";
            return false;
        }
    }
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        why = "EGL has no OpenGL ES";
        return false;
    }
    // Pbuffer support has to be asked for: EGL looks for window configs by default, and the
    // fallback surface further down is a pbuffer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    eglChooseConfig(display, configAttribs, &config, 1, &count);
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    // Without a matching config the context is requested with none. No pbuffer is made in that
    // case, so the context must then become current without a surface.
    EGLContext context = eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR,
                                          EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        why = "no OpenGL ES 3 context";
        return false;
    }
    context_ = context;
    // Surfaceless when the display allows it; otherwise a 1 x 1 pbuffer to be current on. The
    // picture itself always goes to a framebuffer object.
    EGLSurface surface = EGL_NO_SURFACE;
    const char* ext = eglQueryString(display, EGL_EXTENSIONS);
    bool surfaceless =
        ext && std::string_view(ext).find("EGL_KHR_surfaceless_context") != std::string_view::npos;
    if (!surfaceless && count > 0) {
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, pbuffer);
    }
    surface_ = surface;
    if (!makeCurrent()) {
        why = "cannot make the OpenGL ES context current";
        return false;
    }
    // glGetString needs a current context, hence its place after makeCurrent().
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    description_ = std::string(version ? version : "OpenGL ES") + " (" +
                   (renderer ? renderer : "unknown") + ")";
    return true;
}

bool GlContext::makeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_),
                          static_cast<EGLSurface>(surface_),
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

GlContext* GlContext::shared(std::string* why) {
    // Kept for the whole process: drivers dislike contexts torn down during static destruction.
    static GlContext* instance = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        // Set before the attempt, so a failed open() is not repeated and its text stays in
        // `failure`.
        tried = true;
        std::unique_ptr<GlContext> c(new GlContext());
        if (c->open(failure)) instance = c.release();
    }
    if (instance) {
        if (!instance->makeCurrent()) {
            if (why) *why = "cannot make the OpenGL ES context current";
            return nullptr;
        }
        return instance;
    }
    if (why) *why = failure;
    return nullptr;
}

}  // namespace fw::gfx
