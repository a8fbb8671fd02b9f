/*
 * Keeps the renderer's OpenGL calls in one table of function pointers, so drawing code reads like
 * plain GL while the addresses are found at run time. One macro list feeds both the struct's
 * members and the lookups in Load, so a call added to the list is declared and loaded together.
 * GL_GLES_PROTOTYPES is 0 before the GL header is included, which keeps the header's types and
 * constants but leaves out its function declarations. Load must succeed with a context current
 * before the listed pointers are called, and SdlWindow's destructor empties the table again.
 */
#pragma once
// GlApi: the OpenGL entry points the renderer uses, loaded at run time through
// SDL_GL_GetProcAddress so one code path serves desktop GL 3.3 core and GLES 3.0. Only calls
// of the ES 3.0 subset are listed. `gl` is the table of the current context.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace platform {

// X(name, type): every entry point, by its GL name and its PFN type.
#define SKILLET_GL_FUNCTIONS(X)                                                  \
    X(glActiveTexture, PFNGLACTIVETEXTUREPROC)                                   \
    X(glAttachShader, PFNGLATTACHSHADERPROC)                                     \
    X(glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)                         \
    X(glBindBuffer, PFNGLBINDBUFFERPROC)                                         \
    X(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                               \
    X(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                             \
    X(glBindTexture, PFNGLBINDTEXTUREPROC)                                       \
    X(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC)                               \
    X(glBlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)                           \
    X(glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                               \
    X(glBufferData, PFNGLBUFFERDATAPROC)                                         \
    X(glBufferSubData, PFNGLBUFFERSUBDATAPROC)                                   \
    X(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)                 \
    X(glClear, PFNGLCLEARPROC)                                                   \
    X(glClearColor, PFNGLCLEARCOLORPROC)                                         \
    X(glCompileShader, PFNGLCOMPILESHADERPROC)                                   \
    X(glCreateProgram, PFNGLCREATEPROGRAMPROC)                                   \
    X(glCreateShader, PFNGLCREATESHADERPROC)                                     \
    X(glCullFace, PFNGLCULLFACEPROC)                                             \
    X(glDeleteBuffers, PFNGLDELETEBUFFERSPROC)                                   \
    X(glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)                         \
    X(glDeleteProgram, PFNGLDELETEPROGRAMPROC)                                   \
    X(glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)                       \
    X(glDeleteShader, PFNGLDELETESHADERPROC)                                     \
    X(glDeleteTextures, PFNGLDELETETEXTURESPROC)                                 \
    X(glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)                         \
    X(glDepthFunc, PFNGLDEPTHFUNCPROC)                                           \
    X(glDepthMask, PFNGLDEPTHMASKPROC)                                           \
    X(glDisable, PFNGLDISABLEPROC)                                               \
    X(glDrawArrays, PFNGLDRAWARRAYSPROC)                                         \
    X(glDrawArraysInstanced, PFNGLDRAWARRAYSINSTANCEDPROC)                       \
    X(glDrawElementsInstanced, PFNGLDRAWELEMENTSINSTANCEDPROC)                   \
    X(glEnable, PFNGLENABLEPROC)                                                 \
    X(glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)               \
    X(glFinish, PFNGLFINISHPROC)                                                 \
    X(glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)               \
    X(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)                     \
    X(glFrontFace, PFNGLFRONTFACEPROC)                                           \
    X(glGenBuffers, PFNGLGENBUFFERSPROC)                                         \
    X(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                               \
    X(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                             \
    X(glGenTextures, PFNGLGENTEXTURESPROC)                                       \
    X(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                               \
    X(glGenerateMipmap, PFNGLGENERATEMIPMAPPROC)                                 \
    X(glGetError, PFNGLGETERRORPROC)                                             \
    X(glGetIntegerv, PFNGLGETINTEGERVPROC)                                       \
    X(glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)                           \
    X(glGetProgramiv, PFNGLGETPROGRAMIVPROC)                                     \
    X(glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                             \
    X(glGetShaderiv, PFNGLGETSHADERIVPROC)                                       \
    X(glGetString, PFNGLGETSTRINGPROC)                                           \
    X(glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)                         \
    X(glLinkProgram, PFNGLLINKPROGRAMPROC)                                       \
    X(glPixelStorei, PFNGLPIXELSTOREIPROC)                                       \
    X(glReadBuffer, PFNGLREADBUFFERPROC)                                         \
    X(glReadPixels, PFNGLREADPIXELSPROC)                                         \
    X(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)                       \
    X(glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    X(glScissor, PFNGLSCISSORPROC)                                               \
    X(glShaderSource, PFNGLSHADERSOURCEPROC)                                     \
    X(glTexImage2D, PFNGLTEXIMAGE2DPROC)                                         \
    X(glTexParameteri, PFNGLTEXPARAMETERIPROC)                                   \
    X(glTexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                                   \
    X(glUniform1f, PFNGLUNIFORM1FPROC)                                           \
    X(glUniform1i, PFNGLUNIFORM1IPROC)                                           \
    X(glUniform2fv, PFNGLUNIFORM2FVPROC)                                         \
    X(glUniform3fv, PFNGLUNIFORM3FVPROC)                                         \
    X(glUniform4fv, PFNGLUNIFORM4FVPROC)                                         \
    X(glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                             \
    X(glUseProgram, PFNGLUSEPROGRAMPROC)                                         \
    X(glVertexAttribDivisor, PFNGLVERTEXATTRIBDIVISORPROC)                       \
    X(glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)                       \
    X(glViewport, PFNGLVIEWPORTPROC)

// Holds addresses and a flag but owns no GL object, so a copy copies just those. The pointers
// start null, and assigning GlApi{} brings that state back. After Load returns true, the listed
// pointers are non-null. After false, those ahead of the missing one are set and the ones behind
// it keep their earlier values, so the table must not be used for drawing. glTexStorage2D may be
// null even after a successful Load, so a caller has to test it before the call.
struct GlApi {
// Turns a list entry into a member with the GL function's own name: X(glClear, PFNGLCLEARPROC)
// becomes PFNGLCLEARPROC glClear = nullptr. Load makes its lookup string from the same name, so an
// entry must spell the GL name exactly; a misspelt one still compiles as a member and is then
// looked up under the wrong name at run time. This helper is undefined after the struct's use of
// it, while the list macro stays defined because GlApi.cpp expands it again.
#define SKILLET_GL_MEMBER(name, type) type name = nullptr;
    // Declares the pointers in list order. A call that either profile may lack does not belong in
    // the list, because Load fails on an absent entry and SdlWindow::Open then returns null. Such
    // a call needs a member of its own and a separate lookup in Load, as glTexStorage2D has.
    // Through the table a call is written gl.glClear(mask), the same as a plain function, but
    // calling a pointer that is still null is undefined behaviour.
    SKILLET_GL_FUNCTIONS(SKILLET_GL_MEMBER)
#undef SKILLET_GL_MEMBER

    // True for a GLES context (shaders say "#version 300 es").
    bool es = false;
    // Immutable texture storage (GLES 3.0, desktop GL 4.2): null where the context lacks it.
    PFNGLTEXSTORAGE2DPROC glTexStorage2D = nullptr;

    // Loads every entry point of the current context; false and `*missing` names the first one
    // that is absent. The optional ones are left null where the context does not have them.
    bool Load(bool isEs, std::string* missing);
    // The shader version line for this context.
    const char* ShaderHeader() const;
};

// The table of the current GL context (one context per process).
extern GlApi gl;

}  // namespace platform
