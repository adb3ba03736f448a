/*
 * Turns a pair of shader bodies into a linked GL program. Build compiles both stages through
 * Compile, links them, and stores the program id only once linking has succeeded, so a non-zero id
 * means a usable program. Building, releasing and destroying a built program all need its GL
 * context to be current.
 */
#include "platform/render/gl_program.h"

#include <string>
#include <vector>

namespace engine {
namespace {

// The shaders are written in the common part of GLSL 3.30 and GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
const char* kVersionHeader =
    "#version 300 es\n"
    "precision highp float;\n";
#else
const char* kVersionHeader =
    "#version 330 core\n"
    "precision highp float;\n";
#endif

GLuint Compile(GLenum stage, const char* body, std::string& error) {
    GLuint shader = glCreateShader(stage);
    // GLSL wants the version directive ahead of any other code, so the header goes in as the first
    // of two strings that GL joins; a body must not bring its own.
    const char* parts[2] = {kVersionHeader, body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // Keeps at least one zero byte, so log.data() is a valid empty string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() { Release(); }

void GlProgram::Release() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

bool GlProgram::Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error) {
    // Dropping the old program first means a failed rebuild leaves id() at 0 rather than the
    // previous program.
    Release();
    std::string stageError;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, stageError);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentBody, stageError) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error = std::string(name) + ": " + stageError;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader still attached is only marked for deletion here and goes away with the program, so
    // both outcomes of the link free it.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        error = std::string(name) + ": link: " + log;
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    return true;
}

// GL silently ignores uniform writes to location -1, so a name the linker dropped does no harm.
GLint GlProgram::Uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

}  // namespace engine
