// A linked GLSL program. Sources are written once for GLSL 3.30 core and
// GLSL ES 3.00: the version line is prepended here, so shader bodies must use
// only what both dialects share (in/out, layout(location), texture()).
#pragma once
#include <string>

#include "platform/render/gl_api.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false and fills `error` with the
    // compiler's log (first lines), leaving the program empty.
    bool Build(const char* name, const char* vertexBody, const char* fragmentBody, std::string& error);
    void Release();
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const;

private:
    GLuint program_ = 0;
};

}  // namespace engine
