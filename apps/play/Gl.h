#pragma once
// The OpenGL entry points the window draws with: OpenGL 3.3 core from the system's libGL on the desktop,
// OpenGL ES 3.0 (WebGL2) in the browser. The shaders are written in GLSL 3.30; GlProgram gives each
// the version line of the context's dialect.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
// Desktop OpenGL switches that OpenGL ES does not need (never enabled there).
#define GL_PROGRAM_POINT_SIZE 0x8642
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
namespace dribbix::play {
inline constexpr bool GL_ES_CONTEXT = true;
/// The first lines of every shader: the dialect and, where the dialect needs one, the float precision.
inline constexpr const char* GLSL_PROLOGUE =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
} // namespace dribbix::play
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
namespace dribbix::play {
inline constexpr bool GL_ES_CONTEXT = false;
inline constexpr const char* GLSL_PROLOGUE = "#version 330 core\n";
} // namespace dribbix::play
#endif
