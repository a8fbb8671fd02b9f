#include "platform/sdl/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace platform {
namespace {

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    const GLuint shader = gl.glCreateShader(kind);
    const char* parts[2] = {gl.ShaderHeader(), source};
    gl.glShaderSource(shader, 2, parts, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::vector<char> info(2048, '\0');
    gl.glGetShaderInfoLog(shader, GLsizei(info.size()), nullptr, info.data());
    engine::Log::Error("[GlProgram] {0} shader of {1} does not compile: {2}",
                       kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, std::string(info.data()));
    gl.glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (m_program != 0 && gl.glDeleteProgram) gl.glDeleteProgram(m_program);
    m_program = 0;
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes) {
    Release();
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        if (vs) gl.glDeleteShader(vs);
        if (fs) gl.glDeleteShader(fs);
        return false;
    }
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, vs);
    gl.glAttachShader(program, fs);
    for (const auto& [location, attribute] : attributes) gl.glBindAttribLocation(program, location, attribute);
    gl.glLinkProgram(program);
    gl.glDeleteShader(vs);
    gl.glDeleteShader(fs);
    GLint ok = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> info(2048, '\0');
        gl.glGetProgramInfoLog(program, GLsizei(info.size()), nullptr, info.data());
        engine::Log::Error("[GlProgram] {0} does not link: {1}", name, std::string(info.data()));
        gl.glDeleteProgram(program);
        return false;
    }
    m_program = program;
    return true;
}

}  // namespace platform
