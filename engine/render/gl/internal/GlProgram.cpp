/*
 * Compiles two shaders, links them and owns the resulting program id. The destructor does not run
 * when a constructor throws, so each failure path deletes what was made before it throws. Id 0
 * means no program, and both the destructor and move assignment skip it.
 */
#include "engine/render/gl/internal/GlProgram.h"

#include <stdexcept>
#include <utility>

namespace Engine::Internal {

namespace {

// On success the caller owns the shader. On failure the log is read first, because deleting the
// shader would take it away.
GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        // The size includes the terminator, so a longer log is cut to 1023 characters.
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("the ") + name +
                                 (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader did not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader is a bare id that nothing else would free if the fragment shader
        // fails.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Detached, the shader objects go at once: attached, they would live as long as the program,
    // and with them the driver's copy of their compiled code, which the linked program no longer
    // needs.
    glDetachShader(_id, vs);
    glDetachShader(_id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(_id, sizeof(log), nullptr, log);
        glDeleteProgram(_id);
        _id = 0;
        throw std::runtime_error(std::string("the ") + name + " shaders did not link: " + log);
    }
}

GlProgram::~GlProgram() {
    if (_id != 0) {
        glDeleteProgram(_id);
    }
}

// The old program is deleted before the new id is taken, so self-assignment must be caught first.
// Leaving 0 in other keeps its destructor from deleting the moved program.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id != 0) {
            glDeleteProgram(_id);
        }
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

}  // namespace Engine::Internal
