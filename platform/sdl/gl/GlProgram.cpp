/*
 * Builds a shader program in two halves, so that the driver can work between them. Start parks the
 * new object names in the pending members; Finish asks for the results and moves the program's
 * name to m_program only on success, which is what IsValid and id report. Start drops any earlier
 * program first, so nothing is usable until Finish returns true.
 */
#include "platform/sdl/gl/GlProgram.h"

#include "engine/core/Log.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Whether `shader` compiled; one error line naming it otherwise.
bool Compiled(const std::string& name, GLenum kind, GLuint shader) {
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    // GL cuts a longer log to this size and ends it with a null, where the std::string built from
    // data() stops.
    std::vector<char> info(2048, '\0');
    gl.glGetShaderInfoLog(shader, GLsizei(info.size()), nullptr, info.data());
    engine::Log::Error("[GlProgram] {0} shader of {1} does not compile: {2}",
                       kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, std::string(info.data()));
    return false;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

void GlProgram::Release() {
    if (!gl.glDeleteProgram) return;
    if (m_program != 0) gl.glDeleteProgram(m_program);
    // Nonzero only when a Start was not followed by Finish; the two shaders below are held for the
    // same span.
    if (m_pending != 0) gl.glDeleteProgram(m_pending);
    if (m_vertex != 0) gl.glDeleteShader(m_vertex);
    if (m_fragment != 0) gl.glDeleteShader(m_fragment);
    m_program = m_pending = m_vertex = m_fragment = 0;
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes) {
    Start(name, vertexSource, fragmentSource, attributes);
    return Finish();
}

void GlProgram::Start(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::initializer_list<std::pair<GLuint, const char*>> attributes) {
    Release();
    // Kept because the error lines are written in Finish, when the caller's string may be gone.
    m_name = name;
    // The objects and their sources first: making an object or giving a source waits for a
    // driver that runs its work on a thread of its own, so both go before any compiling. The
    // compiling and linking after them are queued, and the caller goes on.
    m_vertex = gl.glCreateShader(GL_VERTEX_SHADER);
    m_fragment = gl.glCreateShader(GL_FRAGMENT_SHADER);
    m_pending = gl.glCreateProgram();
    const std::pair<GLuint, const char*> stages[] = {{m_vertex, vertexSource}, {m_fragment, fragmentSource}};
    for (const auto& [shader, source] : stages) {
        // GL joins the two strings into one source. The header goes first, as a version line has
        // to precede the rest of the shader; null lengths mean both strings are null-terminated.
        const char* parts[2] = {gl.ShaderHeader(), source};
        gl.glShaderSource(shader, 2, parts, nullptr);
    }
    for (const auto& [shader, source] : stages) {
        gl.glCompileShader(shader);
        gl.glAttachShader(m_pending, shader);
    }
    // Bound locations take effect at the next link, so this has to come before glLinkProgram.
    for (const auto& [location, attribute] : attributes) gl.glBindAttribLocation(m_pending, location, attribute);
    gl.glLinkProgram(m_pending);
}

bool GlProgram::Finish() {
    // With nothing pending this repeats the last outcome: false before any Start or after a
    // failure, true after a success.
    if (m_pending == 0) return m_program != 0;
    const GLuint program = std::exchange(m_pending, 0);
    // The && stops at the first stage that failed, so a broken vertex shader logs one line and the
    // fragment shader is not asked.
    const bool compiled =
        Compiled(m_name, GL_VERTEX_SHADER, m_vertex) && Compiled(m_name, GL_FRAGMENT_SHADER, m_fragment);
    // Deleting an attached shader only marks it: GL frees it once the program that holds it is
    // deleted. The compile logs have been read by now.
    gl.glDeleteShader(m_vertex);
    gl.glDeleteShader(m_fragment);
    m_vertex = m_fragment = 0;
    GLint ok = GL_FALSE;
    if (compiled) gl.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (compiled && ok != GL_TRUE) {
        std::vector<char> info(2048, '\0');
        gl.glGetProgramInfoLog(program, GLsizei(info.size()), nullptr, info.data());
        engine::Log::Error("[GlProgram] {0} does not link: {1}", m_name, std::string(info.data()));
    }
    // Also catches a failed compile, since ok then keeps its initial GL_FALSE and no link error is
    // logged on top.
    if (ok != GL_TRUE) {
        gl.glDeleteProgram(program);
        return false;
    }
    m_program = program;
    return true;
}

}  // namespace platform
