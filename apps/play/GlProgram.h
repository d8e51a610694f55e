#pragma once
// A linked GLSL program with its uniforms looked up by name.
#include <glm/glm.hpp>
#include <string>

namespace dribbix::play {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; false with the compiler's message in error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const;
    void Set(const char* name, const glm::mat4& value) const;
    void Set(const char* name, const glm::mat3& value) const;
    void Set(const char* name, const glm::vec4& value) const;
    void Set(const char* name, const glm::vec3& value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, int value) const;

private:
    int Location(const char* name) const;
    unsigned program_ = 0;
};

} // namespace dribbix::play
