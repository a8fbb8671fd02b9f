#pragma once
// GlProgram: one linked shader program made from a vertex and a fragment source (without the
// version line, which the context supplies), with attribute locations bound by name before
// linking. A failed compile or link logs one error line naming the program and leaves it empty.
// Start and Finish split Build: between them a driver that runs its work on a thread of its own
// compiles while the caller goes on, since only the status queries of Finish wait for it.

#include "platform/sdl/gl/GlApi.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::initializer_list<std::pair<GLuint, const char*>> attributes);
    // Hands the sources to the driver to compile and link.
    void Start(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::initializer_list<std::pair<GLuint, const char*>> attributes);
    // Whether the started program compiled and linked (one error line otherwise); asked once,
    // later calls answer the same.
    bool Finish();
    void Release();

    bool IsValid() const { return m_program != 0; }
    GLuint id() const { return m_program; }
    GLint Uniform(const char* name) const { return gl.glGetUniformLocation(m_program, name); }

private:
    GLuint m_program = 0;
    // Between Start and Finish.
    std::string m_name;
    GLuint m_pending = 0;
    GLuint m_vertex = 0;
    GLuint m_fragment = 0;
};

}  // namespace platform
