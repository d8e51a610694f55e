/*
 * Compiles a vertex and a fragment shader, links them into one OpenGL program and sets its
 * uniforms by name. Build gives each source the prologue of the running context's GLSL dialect,
 * and hands back the driver's log when a stage or the link fails. The Set overloads look the name
 * up on each call and write to whichever program is current, so Use has to come before them.
 */
#include "apps/play/GlProgram.h"

#include "apps/play/Gl.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <vector>

namespace dribbix::play {
namespace {

// Shaders and programs keep their logs the same way, behind different entry points.
std::string InfoLog(GLuint object, decltype(&glGetShaderiv) getParameter,
                    decltype(&glGetShaderInfoLog) getLog) {
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 means there is no log; one zeroed char still makes data() a valid empty
    // string.
    std::vector<char> log(size_t(std::max(length, 1)));
    getLog(object, length, nullptr, log.data());
    return log.data();
}

// The source with its #version line, if it has one, replaced by the context's dialect's prologue.
std::string InDialect(const char* source) {
    std::string text = source;
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text.compare(start, 8, "#version") == 0) {
        const size_t end = text.find('\n', start);
        // Everything up to the end of the #version line goes, leading blanks included, since the
        // prologue brings its own #version and that must come first in the text.
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    return GLSL_PROLOGUE + text;
}

// Returns 0 on failure, with the stage's name and log in error and the shader object already
// deleted.
GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const std::string text = InDialect(source);
    const char* lines = text.c_str();
    glShaderSource(shader, 1, &lines, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; they go away with the program, so
    // nothing else has to keep track of them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader link: " + InfoLog(program_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(program_);
        // Back to 0 so that the destructor does not delete the same program again.
        program_ = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const {
    glUseProgram(program_);
}
int GlProgram::Location(const char* name) const {
    // An unknown or optimised-out name gives -1, which the glUniform calls silently ignore.
    return glGetUniformLocation(program_, name);
}
void GlProgram::Set(const char* name, const glm::mat4& v) const {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::mat3& v) const {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec4& v) const {
    glUniform4fv(Location(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, const glm::vec3& v) const {
    glUniform3fv(Location(name), 1, glm::value_ptr(v));
}
void GlProgram::Set(const char* name, float v) const {
    glUniform1f(Location(name), v);
}

void GlProgram::Set(const char* name, int v) const {
    glUniform1i(Location(name), v);
}

} // namespace dribbix::play
