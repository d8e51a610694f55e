// Every program of the scene compiles and links as GLSL 3.30 core (the window) and as GLSL ES 3.00 (the
// browser), checked by the reference compiler, glslangValidator; skipped where it is not installed.
#include "apps/play/SceneShaders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using dribbix::play::GlslDialect;

std::string Validator() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && access((dir + "/glslangValidator").c_str(), X_OK) == 0)
            return dir + "/glslangValidator";
    return {};
}

TEST(SceneShaders, EveryProgramCompilesAndLinksInBothDialects) {
    const std::string validator = Validator();
    if (validator.empty()) GTEST_SKIP() << "glslangValidator is not installed";
    const fs::path dir = fs::temp_directory_path() / ("dribbix_shaders_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const auto& program : dribbix::play::SCENE_PROGRAMS)
        for (const GlslDialect dialect : {GlslDialect::Core330, GlslDialect::Es300}) {
            const std::string name =
                std::string(program.name) + (dialect == GlslDialect::Es300 ? "-es" : "-core");
            SCOPED_TRACE(name);
            // The validator tells the stage by the file's extension.
            const fs::path vertex = dir / (name + ".vert"), fragment = dir / (name + ".frag"),
                           log = dir / (name + ".log");
            std::ofstream(vertex) << dribbix::play::ShaderText(dialect, program.defines, program.vertex);
            std::ofstream(fragment) << dribbix::play::ShaderText(dialect, program.defines, program.fragment);
            const std::string command = "'" + validator + "' -l '" + vertex.string() + "' '" +
                                        fragment.string() + "' > '" + log.string() + "' 2>&1";
            const int status = std::system(command.c_str());
            std::ifstream in(log);
            const std::string output((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(status, 0) << output;
        }
    fs::remove_all(dir);
}

} // namespace
