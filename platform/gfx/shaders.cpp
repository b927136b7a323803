/*
 * Holds the GLSL sources for lit meshes, depth-only drawing, the sky and round sprites, and turns
 * a vertex and fragment pair into a linked program. Stages meet through outputs and inputs of the
 * same name, and attribute locations are fixed in the text, so vertex buffers must follow them;
 * locations 4 and 5 mean different things for meshes and sprites. Spare fourth components carry
 * extras: the lit shader takes flash from iPos.w and gloss from iScale.w. The sky needs no buffer,
 * as vertex ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle covering the screen.
 */
#include "platform/gfx/shaders.h"

#include <vector>

namespace fw::gfx::shaders {

// Instances carry position, rotation and scale rather than matrices: 16 floats a copy, and the
// normal needs no inverse (it is divided by the scale before the rotation).
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iPos;
layout(location = 5) in vec4 iRot;
layout(location = 6) in vec4 iScale;
layout(location = 7) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
out vec4 vLight;
out float vFlash;
out float vGloss;
vec3 turn(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main() {
    vec3 s = iScale.xyz;
    vec3 safe = mix(vec3(1e-4), s, step(vec3(1e-4), abs(s)));
    vec3 p = iPos.xyz + turn(iRot, aPos * s);
    vNormal = turn(iRot, aNormal / safe);
    vWorld = p;
    vColor = vec4(aColor.a > 0.5 ? aColor.rgb * iTint.rgb : aColor.rgb, iTint.a);
    vUv = aUv;
    vLight = uLightViewProj * vec4(p, 1.0);
    vFlash = iPos.w;
    vGloss = iScale.w;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Normals facing away from the eye are flipped, so both sides of a thin surface are lit. Points
// outside the shadow map's sides or beyond its far end keep lit = 1, which means full sun; the
// bias stops surfaces shadowing themselves through rounding. Shadow removes sunlight and the
// glossy highlight but leaves the ambient part. Fog comes last and stops at 90 %: with a range of
// 60 to 260, a point 160 away is halfway and takes 45 % fog colour. Alpha passes through unfogged.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
in vec4 vLight;
in float vFlash;
in float vGloss;
uniform sampler2D uTex;
uniform sampler2DShadow uShadow;
uniform float uTextured;
uniform float uWorldUv;
uniform vec3 uToSun;
uniform vec3 uSun;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uFog;
uniform vec2 uFogRange;
uniform vec3 uEye;
uniform float uExposure;
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;
    vec4 base = vColor;
    if (uTextured > 0.5) {
        vec2 uv = uWorldUv > 0.0 ? vWorld.xz * uWorldUv : vUv;
        base.rgb *= texture(uTex, uv).rgb;
    }
    float lit = 1.0;
    vec3 lc = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (lc.x > 0.0 && lc.x < 1.0 && lc.y > 0.0 && lc.y < 1.0 && lc.z < 1.0) {
        float bias = 0.0015;
        // One tap: the depth texture's linear filter compares four texels and blends them.
        lit = texture(uShadow, vec3(lc.xy, lc.z - bias));
    }
    float ndl = max(dot(n, uToSun), 0.0);
    vec3 amb = n.y > 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    vec3 c = base.rgb * (amb + uSun * ndl * lit * 0.8) * uExposure;
    if (vGloss > 0.0) {
        vec3 h = normalize(uToSun + toEye);
        c += vGloss * (0.55 * pow(max(dot(n, h), 0.0), 16.0) * uSun * lit + vec3(0.05, 0.09, 0.12));
    }
    c = mix(c, vec3(1.0, 1.0, 0.85), vFlash * 0.65);
    float f = clamp((distance(uEye, vWorld) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    oColor = vec4(mix(c, uFog, f * 0.9), base.a);
}
)";

// Depth is written from gl_Position without any help from this stage, but an ES 3.0 program needs
// a fragment shader to link.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// The view ray's near and far points are linear in the screen position, so the vertex shader
// computes them at the triangle's corners and the rasteriser interpolates them.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vNear;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vNear = uInvViewProj * vec4(p, -1.0, 1.0);
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The divide by w waits until here because only the undivided points interpolate linearly. The
// exponent below 1 brings the zenith colour in quickly: at dir.y = 0.25 it already has about 47 %.
// Below the horizon the ground colour is complete at dir.y = -1/6.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec4 vNear;
in vec4 vFar;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 oColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
    vec3 c = dir.y > 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.55))
                         : mix(uHorizon, uGround, clamp(-dir.y * 6.0, 0.0, 1.0));
    oColor = vec4(c, 1.0);
}
)";

// Spans the quad along uRight and uUp so it can face the camera. Corners run from -1 to 1, hence
// the half size: a sprite of size 2 reaches 1 unit each way from its centre.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 4) in vec4 iPosSize;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 p = iPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (iPosSize.w * 0.5);
    vCorner = aCorner;
    vColor = iColor;
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts the quad to a disc with a soft rim: full alpha up to 0.55 of the radius, half at 0.775,
// none at 1.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 oColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0) discard;
    oColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

namespace {

// Returns 0 on failure, a name GL never gives a shader, and touches `why` only then. The log
// buffer starts zeroed and GL cuts longer logs to fit, so it always ends in a null.
GLuint compile(GLenum kind, const char* source, std::string& why) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(2048);
        glGetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
        why = std::string("shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Needs a current context. The caller owns the returned program; 0 means failure, with everything
// made on the way deleted.
GLuint build(const char* vertex, const char* fragment, std::string& why) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, why);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, why);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here and vanish with the program, so no path below has to
    // free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Stages that compile alone can still fail together, for instance when an input's type differs
    // from the matching output.
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> log(2048);
        glGetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
        why = std::string("program: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace fw::gfx::shaders
