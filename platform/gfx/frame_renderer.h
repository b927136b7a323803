#pragma once
// The world's 3D pass on OpenGL ES 3: meshes and textures uploaded once, then per frame a
// shadow map from the sun, the sky, the opaque batches, see-through batches and particles into
// a framebuffer object with a depth buffer, read back as RGBA rows. Every draw goes through a
// DrawList, so sorting and batching happen in one place; stats() counts what reached GL.

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/draw_list.h"
#include "platform/gfx/mat4.h"
#include "platform/gfx/mesh_data.h"

namespace fw::gfx {

struct Particle {
    float pos[3];
    float size;  // Across, world units.
    float color[4];
};

struct ViewSetup {
    Vec3 eye;
    Quat rotation;  // The camera looks along rotation * +z.
    bool orthographic = false;
    float fovY = 60;      // Degrees.
    float orthoSize = 5;  // Half height.
    float nearZ = 0.3f, farZ = 1000;
};

struct LightSetup {
    Vec3 toSun{0.3f, 0.9f, -0.3f};  // Unit vector towards the sun.
    Color sun{1, 1, 1, 1};          // Colour times intensity.
    Color ambientSky{0.5f, 0.5f, 0.5f, 1};
    Color ambientEquator{0.4f, 0.4f, 0.4f, 1};
    Color ambientGround{0.2f, 0.2f, 0.2f, 1};
    Color skyZenith{0.35f, 0.55f, 0.85f, 1};
    Color skyHorizon{0.75f, 0.82f, 0.9f, 1};  // Also the fog's colour.
    float fogStart = 60, fogEnd = 260;
    bool sky = true;  // Sky gradient; otherwise `clear`.
    Color clear{0, 0, 0, 1};
    Vec3 shadowFocus{};  // Centre of the shadowed area.
    float shadowRadius = 40;
};

struct RenderStats {
    int drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t instances = 0;
    std::size_t particles = 0;
};

class FrameRenderer {
  public:
    // Needs a current GL ES 3 context (GlContext::shared()); null with `why` when the shaders
    // do not build.
    static std::unique_ptr<FrameRenderer> create(std::string& why);
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Uploads a mesh; `castsShadow` puts it into the shadow pass.
    MeshId addMesh(const MeshData& mesh, bool castsShadow);
    // Uploads RGBA8 pixels, repeating and mipmapped. `worldRepeat` > 0: meshes drawn with it take
    // their texture coordinates from world x/z times that (ground that goes on and on).
    TextureId addTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                         float worldRepeat = 0);

    // Draws `list` (finished here) and `particles` into a `width` x `height` picture. Below a
    // `resolution` of 1 the scene is drawn at that fraction of the size and scaled up with a
    // linear filter (a slow rasteriser keeps its frame rate).
    RenderStats render(int width, int height, const ViewSetup& view, const LightSetup& light,
                       DrawList& list, const std::vector<Particle>& particles,
                       float resolution = 1);
    // The last picture, top row first, `pitch` bytes a row. False when nothing was drawn.
    bool read(std::uint8_t* dst, int pitch);
    int width() const { return width_; }
    int height() const { return height_; }
    // World to clip space of the last frame (tests project points with it).
    const Mat4& viewProjection() const { return viewProj_; }

  private:
    FrameRenderer() = default;
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        bool castsShadow = false;
    };
    struct GpuTexture {
        GLuint id = 0;
        float worldRepeat = 0;
    };
    bool build(std::string& why);
    void ensureTarget(int width, int height, int drawW, int drawH);
    void drawBatches(const DrawList& list, bool shadowPass, bool transparent, RenderStats& stats);

    std::vector<GpuMesh> meshes_;  // MeshId - 1.
    std::vector<GpuTexture> textures_;
    GLuint lit_ = 0, depth_ = 0, sky_ = 0, sprite_ = 0;
    GLuint instanceVbo_ = 0, particleVao_ = 0, particleQuad_ = 0, particleVbo_ = 0, skyVao_ = 0;
    GLuint fbo_ = 0, color_ = 0, depthRb_ = 0;  // Drawn into.
    GLuint resolveFbo_ = 0, resolveColor_ = 0;  // Scaled up into, below full size.
    int drawW_ = 0, drawH_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    int width_ = 0, height_ = 0;
    bool drawn_ = false;
    Mat4 viewProj_;
    std::vector<std::uint8_t> readBuffer_;
};

}  // namespace fw::gfx
