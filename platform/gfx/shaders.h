#pragma once
// GLSL ES 3.00 sources of the world's programs and the helper that builds them.

#include <GLES3/gl3.h>

#include <string>

namespace fw::gfx::shaders {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

// A linked program, or 0 with the compiler's or linker's message in `why`.
GLuint build(const char* vertex, const char* fragment, std::string& why);

}  // namespace fw::gfx::shaders
