/*
 * Draws a frame into an offscreen framebuffer with OpenGL and copies its pixels out on request.
 * create() builds the programs, the particle quad and the shadow map; addMesh() and addTexture()
 * upload data and return the ids that draw items refer to. render() uploads the instances to one
 * shared buffer, then draws in a fixed order: shadow map, opaque meshes, sky, see-through meshes,
 * particles. The passes rely on GL state left by earlier ones, so moving a step can break a later
 * one. The GL context must be current for these calls and for the destructor.
 */
#include "platform/gfx/frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/gfx/shaders.h"

namespace fw::gfx {

namespace {

constexpr int kShadowSize = 1024;
constexpr GLsizei kInstanceStride = sizeof(Instance);
// The instance is read as four attributes of four floats. Padding or an added field would shift
// them, so a change here must be matched in pointInstances() and the vertex shader.
static_assert(sizeof(Instance) == 16 * sizeof(float));

GLint loc(GLuint program, const char* name) {
    // Gives -1 for a name the linked program does not use, and GL ignores uniform writes to
    // location -1.
    return glGetUniformLocation(program, name);
}

void setColor(GLuint program, const char* name, Color c) {
    // glUniform writes to the program in use, so glUseProgram(program) must come before this; the
    // same goes for setVec(). Alpha is not sent.
    glUniform3f(loc(program, name), c.r, c.g, c.b);
}

void setVec(GLuint program, const char* name, Vec3 v) {
    glUniform3f(loc(program, name), v.x, v.y, v.z);
}

// Points the per-instance attributes (4..7) of the bound VAO at `first` in the instance buffer.
void pointInstances(std::uint32_t first) {
    // glDrawElementsInstanced has no first-instance argument, so a batch's start is chosen by
    // moving the pointers. For first = 10 the base is 640 bytes, and attribute 5 starts at 656.
    auto base = static_cast<std::size_t>(first) * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i) {
        // The pointer captures whatever buffer is bound to GL_ARRAY_BUFFER now, so instanceVbo_
        // must be bound before the call.
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              reinterpret_cast<const void*>(base + i * 4 * sizeof(float)));
    }
}

Mat4 projectionOf(const ViewSetup& v, float aspect) {
    if (v.orthographic)
        return Mat4::orthographic(v.orthoSize * aspect, v.orthoSize, v.nearZ, v.farZ);
    // A perspective near plane at 0 would ruin the depth mapping, so it is held to at least 0.01.
    // The orthographic branch takes nearZ as it is.
    return Mat4::perspective(v.fovY, aspect, std::max(v.nearZ, 0.01f), v.farZ);
}

}  // namespace

std::unique_ptr<FrameRenderer> FrameRenderer::create(std::string& why) {
    std::unique_ptr<FrameRenderer> r(new FrameRenderer());
    // On failure the half-built renderer is destroyed on return, which frees what build() had made
    // so far.
    if (!r->build(why)) return nullptr;
    return r;
}

bool FrameRenderer::build(std::string& why) {
    lit_ = shaders::build(shaders::kLitVertex, shaders::kLitFragment, why);
    if (!lit_) return false;
    // Shares the lit vertex shader, so the shadow pass places vertices with the same code and
    // reads the same attributes.
    depth_ = shaders::build(shaders::kLitVertex, shaders::kDepthFragment, why);
    if (!depth_) return false;
    sky_ = shaders::build(shaders::kSkyVertex, shaders::kSkyFragment, why);
    if (!sky_) return false;
    sprite_ = shaders::build(shaders::kSpriteVertex, shaders::kSpriteFragment, why);
    if (!sprite_) return false;
    glGenBuffers(1, &instanceVbo_);
    // Gets no attributes: the sky is drawn as three vertices without a vertex buffer, and its own
    // VAO keeps mesh arrays out of that draw.
    glGenVertexArrays(1, &skyVao_);

    // Particles: one quad, drawn once per particle.
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    // Corners in order round the square, as the triangle fan in render() needs.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Attributes 4 and 5 are the first and second four floats of a Particle. The divisor of 1
    // advances them per particle instead of per corner. The VAO remembers particleVbo_, so
    // render() can refill that buffer without repeating this setup.
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    glVertexAttribDivisor(4, 1);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Particle),
                          reinterpret_cast<const void*>(4 * sizeof(float)));
    glVertexAttribDivisor(5, 1);
    glBindVertexArray(0);

    // The sun's depth map, compared in the lit shader.
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // With comparison on, linear filtering can blend the results of neighbouring texels, which
    // softens shadow edges. A lookup passes where the reference depth is at most the stored one,
    // so nothing nearer the sun covers that point.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // There is no colour attachment, so colour drawing and reading are switched off; some GL
    // versions would otherwise report the framebuffer as incomplete.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        why = "the shadow map framebuffer is incomplete";
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

FrameRenderer::~FrameRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (GpuTexture& t : textures_) glDeleteTextures(1, &t.id);
    for (GLuint p : {lit_, depth_, sky_, sprite_})
        if (p) glDeleteProgram(p);
    GLuint buffers[] = {instanceVbo_, particleQuad_, particleVbo_};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {particleVao_, skyVao_};
    glDeleteVertexArrays(2, vaos);
    // The targets exist only once ensureTarget() has run; GL ignores a delete of name 0.
    glDeleteFramebuffers(1, &fbo_);
    glDeleteFramebuffers(1, &resolveFbo_);
    glDeleteRenderbuffers(1, &resolveColor_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depthRb_);
}

MeshId FrameRenderer::addMesh(const MeshData& mesh, bool castsShadow) {
    GpuMesh g;
    g.castsShadow = castsShadow;
    g.indexCount = GLsizei(mesh.indices.size());
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // Float counts of the vertex attributes, in the order Vertex stores them: the byte offsets
    // come to 0, 12, 24 and 40. A change to Vertex must be repeated here and in the shaders.
    const GLint sizes[] = {3, 3, 4, 2};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
        offset += std::size_t(sizes[i]) * sizeof(float);
    }
    glGenBuffers(1, &g.ibo);
    // The index buffer binding is part of the VAO, so it is made while g.vao is bound and left in
    // place until the VAO is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Attributes 0 to 3 keep pointing at g.vbo; binding the shared instance buffer now affects
    // just the pointers set below. It needs no contents yet, since only offsets are recorded.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint i = 4; i < 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    pointInstances(0);
    glBindVertexArray(0);
    meshes_.push_back(g);
    // The size after the push, so the first mesh is 1 and 0 stays free for none. drawBatches()
    // subtracts 1 to index. Texture ids work the same way.
    return MeshId(meshes_.size());
}

TextureId FrameRenderer::addTexture(int width, int height, const std::vector<std::uint8_t>& rgba,
                                    float worldRepeat) {
    GpuTexture t;
    t.worldRepeat = worldRepeat;
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL reads width * height * 4 bytes, so rgba must hold at least that many.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    // The smaller levels are computed from level 0, so this follows the upload; the minifying
    // filter below samples them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    textures_.push_back(t);
    return TextureId(textures_.size());
}

void FrameRenderer::ensureTarget(int width, int height, int drawW, int drawH) {
    // Storage is reallocated only when a size changes. The object names are made once and reused,
    // as glRenderbufferStorage replaces the old storage.
    if (fbo_ && width == width_ && height == height_ && drawW == drawW_ && drawH == drawH_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depthRb_);
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolveColor_);
    }
    width_ = width;
    height_ = height;
    drawW_ = drawW;
    drawH_ = drawH;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, drawW, drawH);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawW, drawH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    // The second target has the full output size and no depth, because it only receives the colour
    // blit in read().
    glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
}

// Draws the batches of one kind for the shadow, opaque or see-through pass. The caller must
// already have the matching program in use, the depth and blend state set, and instanceVbo_ bound
// to GL_ARRAY_BUFFER, which pointInstances() reads from.
void FrameRenderer::drawBatches(const DrawList& list, bool shadowPass, bool transparent,
                                RenderStats& stats) {
    GLuint program = shadowPass ? depth_ : lit_;
    GLint textured = shadowPass ? -1 : loc(program, "uTextured");
    GLint worldUv = shadowPass ? -1 : loc(program, "uWorldUv");
    for (const Batch& b : list.batches()) {
        // Mesh ids that were never handed out are skipped instead of indexing past meshes_.
        if (b.transparent != transparent || b.mesh == 0 || b.mesh > meshes_.size()) continue;
        const GpuMesh& m = meshes_[b.mesh - 1];
        if (shadowPass && !m.castsShadow) continue;
        if (!shadowPass) {
            // An unknown texture id is drawn as untextured.
            const GpuTexture* t =
                b.texture && b.texture <= textures_.size() ? &textures_[b.texture - 1] : nullptr;
            // render() leaves unit 1 active after binding the shadow map; without this switch the
            // mesh texture would replace it.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, t ? t->id : 0);
            glUniform1f(textured, t ? 1.0f : 0.0f);
            glUniform1f(worldUv, t ? t->worldRepeat : 0.0f);
        }
        glBindVertexArray(m.vao);
        pointInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
        // Counted in the shadow pass too, so a mesh that casts a shadow adds to the totals twice.
        // A mesh of 36 indices drawn 10 times adds 120 triangles per pass.
        ++stats.drawCalls;
        stats.triangles += std::size_t(m.indexCount / 3) * b.count;
    }
}

RenderStats FrameRenderer::render(int width, int height, const ViewSetup& view,
                                  const LightSetup& light, DrawList& list,
                                  const std::vector<Particle>& particles, float resolution) {
    RenderStats stats;
    // Must come before the instances and batches are read, as it is what fills them.
    list.finish();
    stats.instances = list.instances().size();
    width = std::max(width, 1);
    height = std::max(height, 1);
    resolution = std::clamp(resolution, 0.25f, 1.0f);
    // The drawn size is rounded to the nearest pixel and kept at 1 or more: 1281 wide at 0.5 gives
    // 641, not 640.
    ensureTarget(width, height, std::max(1, int(float(width) * resolution + 0.5f)),
                 std::max(1, int(float(height) * resolution + 0.5f)));

    // Taken from the output size, not the drawn one, so rounding the latter does not change the
    // projection.
    float aspect = height > 0 ? float(width) / float(height) : 1;
    Mat4 viewM = Mat4::view(view.eye, view.rotation);
    viewProj_ = projectionOf(view, aspect) * viewM;

    // The sun's view: an orthographic box round the focus, looking along the light.
    Vec3 toSun = light.toSun.normalized();
    float r = light.shadowRadius;
    // The eye stands three radii from the focus and the far plane six, which puts the focus at
    // mid-depth: with a radius of 20 they are 60 and 120 away.
    Vec3 sunEye = light.shadowFocus + toSun * (r * 3);
    // With the sun within about 18 degrees of vertical, the y axis is nearly parallel to the view
    // direction and gives no stable orientation, so z serves as up.
    Vec3 up = std::fabs(toSun.y) > 0.95f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Mat4 lightVP =
        Mat4::orthographic(r, r, 0.1f, r * 6) * Mat4::view(sunEye, Quat::lookRotation(-toSun, up));

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Uploaded once for the three mesh passes. Respecifying the whole buffer lets the driver
    // supply new storage instead of waiting for draws that still read the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.instances().size() * sizeof(Instance)),
                 list.instances().data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less, so the sky at the far plane passes against the cleared depth
    // of 1.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    // 1. Shadow map.
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // glClear obeys the depth mask, so writes must be on before the clear. They stay on for the
    // clear of the main target.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(depth_);
    glUniformMatrix4fv(loc(depth_, "uViewProj"), 1, GL_FALSE, lightVP.data());
    // The shared vertex shader takes both matrices; in this pass both are the sun's.
    glUniformMatrix4fv(loc(depth_, "uLightViewProj"), 1, GL_FALSE, lightVP.data());
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the sun, so that lit surfaces do not shadow
    // themselves in speckles.
    glPolygonOffset(2, 4);
    drawBatches(list, true, false, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);

    // 2. The clear colour.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, drawW_, drawH_);
    glClearColor(light.clear.r, light.clear.g, light.clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // 3. Lit meshes: opaque, then see-through without depth writes.
    glUseProgram(lit_);
    glUniformMatrix4fv(loc(lit_, "uViewProj"), 1, GL_FALSE, viewProj_.data());
    glUniformMatrix4fv(loc(lit_, "uLightViewProj"), 1, GL_FALSE, lightVP.data());
    // Samplers take texture unit numbers: mesh textures on unit 0, the shadow map on unit 1.
    glUniform1i(loc(lit_, "uTex"), 0);
    glUniform1i(loc(lit_, "uShadow"), 1);
    setVec(lit_, "uToSun", toSun);
    setColor(lit_, "uSun", light.sun);
    setColor(lit_, "uAmbSky", light.ambientSky);
    setColor(lit_, "uAmbEquator", light.ambientEquator);
    setColor(lit_, "uAmbGround", light.ambientGround);
    setColor(lit_, "uFog", light.skyHorizon);
    // Keeps the range at least 1 wide: start and end both at 50 become 50 and 51, so the shader
    // does not get an empty or reversed range.
    glUniform2f(loc(lit_, "uFogRange"), light.fogStart, std::max(light.fogEnd, light.fogStart + 1));
    setVec(lit_, "uEye", view.eye);
    // A dusk level keeps its colours but not its gloom: open ground is lit to about the same
    // brightness whatever the sun's height, within limits.
    auto lum = [](Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    // Sunlight counts by its height and not at all below the horizon. With ambient 0.3, sun 1 and
    // toSun.y 1, daylight is 1.1 and exposure about 1.05; at toSun.y 0.5 it is 0.7, and 1.64 is
    // clamped to 1.6. The floor of 0.1 keeps the division away from zero.
    float daylight = lum(light.ambientSky) + lum(light.sun) * std::max(toSun.y, 0.0f) * 0.8f;
    glUniform1f(loc(lit_, "uExposure"), std::clamp(1.15f / std::max(daylight, 0.1f), 0.8f, 1.6f));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    drawBatches(list, false, false, stats);
    // The sky after the opaque meshes, at the far plane: only where nothing was drawn.
    if (light.sky) {
        glDepthMask(GL_FALSE);
        glUseProgram(sky_);
        // Lets the sky shader turn screen positions back into world directions.
        Mat4 inv = viewProj_.inverse();
        glUniformMatrix4fv(loc(sky_, "uInvViewProj"), 1, GL_FALSE, inv.data());
        setColor(sky_, "uZenith", light.skyZenith);
        setColor(sky_, "uHorizon", light.skyHorizon);
        Color g{light.skyHorizon.r * 0.55f, light.skyHorizon.g * 0.65f, light.skyHorizon.b * 0.45f,
                1};
        setColor(sky_, "uGround", g);
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats.drawCalls;
        ++stats.triangles;
        // The see-through draw below sets its texture uniforms on the program in use, so the lit
        // one has to be current again.
        glUseProgram(lit_);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Set here as well because the sky branch may not have run. Depth is still tested, so opaque
    // meshes hide what lies behind them.
    glDepthMask(GL_FALSE);
    drawBatches(list, false, true, stats);

    // 4. Particles, one instanced draw.
    if (!particles.empty()) {
        glUseProgram(sprite_);
        glUniformMatrix4fv(loc(sprite_, "uViewProj"), 1, GL_FALSE, viewProj_.data());
        // The camera's right and up axes in world space let the shader spread each quad to face
        // the viewer.
        setVec(sprite_, "uRight", view.rotation * Vec3{1, 0, 0});
        setVec(sprite_, "uUp", view.rotation * Vec3{0, 1, 0});
        glBindVertexArray(particleVao_);
        // Replaces instanceVbo_ as the bound array buffer, so a mesh pass placed after this would
        // have to bind that again.
        glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particles.size() * sizeof(Particle)),
                     particles.data(), GL_STREAM_DRAW);
        // Blending and the depth mask carry over from the see-through pass. Particles are drawn in
        // the order given, without sorting by distance.
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(particles.size()));
        ++stats.drawCalls;
        stats.triangles += particles.size() * 2;
        stats.particles = particles.size();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    drawn_ = true;
    return stats;
}

// Writes height_ rows of width_ * 4 bytes, top row first, starting pitch bytes apart. dst must
// have room for that at the size of the last render(). Before the first render it returns false
// and leaves dst untouched.
bool FrameRenderer::read(std::uint8_t* dst, int pitch) {
    if (!drawn_ || !fbo_) return false;
    bool scaled = drawW_ != width_ || drawH_ != height_;
    if (scaled) {
        // Scaled up here rather than after drawing: the blit reads the picture, so it waits
        // for the rasteriser, and a pipelined caller reads only once that is done anyway.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, drawW_, drawH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    // glReadPixels takes its pixels from the bound read framebuffer: the scaled copy if one was
    // made, otherwise the drawn picture itself.
    glBindFramebuffer(GL_FRAMEBUFFER, scaled ? resolveFbo_ : fbo_);
    const std::size_t row = std::size_t(width_) * 4;
    readBuffer_.resize(row * std::size_t(height_));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, readBuffer_.data());
    // GL's rows go bottom up.
    for (int y = 0; y < height_; ++y)
        std::memcpy(dst + std::size_t(y) * std::size_t(pitch),
                    readBuffer_.data() + std::size_t(height_ - 1 - y) * row, row);
    return true;
}

}  // namespace fw::gfx
