#pragma once
// The room's shaders, written once in the common ground of GLSL 3.30 core and GLSL ES 3.00: each source
// is its body, and a short prologue per dialect gives the version line, the precisions ES asks for and
// the program's switches (#define lines). Plain text, no GL: the browser build compiles the same sources.
#include <array>
#include <string>
#include <string_view>

namespace dribbix::play {

enum class GlslDialect { Core330, Es300 };

/// One program of the scene: its two bodies and the switches it is compiled with.
struct SceneProgramSource {
    std::string_view name;
    std::string_view vertex;
    std::string_view fragment;
    std::string_view defines; ///< "NAME NAME ...": each becomes "#define NAME 1"
};

/// Every program the scene draws with. The lit ones come in a variant with shadows, named "+shadows".
extern const std::array<SceneProgramSource, 11> SCENE_PROGRAMS;

/// The program of that name; nullptr for none.
const SceneProgramSource* SceneProgram(std::string_view name);

/// The full text one compiler is given: version, precisions, the switches, then the body.
std::string ShaderText(GlslDialect dialect, std::string_view defines, std::string_view body);

} // namespace dribbix::play
