/*
 * Compiles a vertex and a fragment shader, links them and keeps only the linked program. A failure
 * at any stage deletes what that build had made and leaves the driver's log in `error`, so there
 * is nothing for the caller to free.
 */
#include "platform/desktop/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <cstring>

namespace {
#ifdef __EMSCRIPTEN__
// The shaders are written for desktop OpenGL 3.3; WebGL 2 takes the same language as OpenGL ES 3.0,
// which names its version differently and wants the precision of floats said once.
constexpr const char* kDesktopVersion = "#version 330 core";
constexpr const char* kBrowserHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#endif

// Gives 0 on failure, with the log cut to what fits in 1024 bytes.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
#ifdef __EMSCRIPTEN__
    if (std::strncmp(source, kDesktopVersion, std::strlen(kDesktopVersion)) == 0) {
        // The version line must come first, so it is replaced and not preceded: GL joins the two
        // strings, the second starting just after the old version text.
        const char* parts[] = {kBrowserHeader, source + std::strlen(kDesktopVersion)};
        glShaderSource(shader, 2, parts, nullptr);
    } else {
        glShaderSource(shader, 1, &source, nullptr);
    }
#else
    glShaderSource(shader, 1, &source, nullptr);
#endif
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(id_);
    // Back to 0, so the destructor does not delete the program again.
    id_ = 0;
    return false;
}

// Gives -1 for a name the linked program does not use; GL ignores values set at -1.
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(id_, name); }
