// Compiling and linking the shader pair.
#include "engine/drawing/gles/ShaderProgram.hpp"

#include <GLES2/gl2.h>

#include <vector>

namespace engine::gles {

namespace {

// Builds a GL program from one shared vertex shader and one of two fragment shaders, then feeds it
// its uniforms. A successful create() stores the program and its uniform locations; use() makes it
// current and sets the transform and texture units, and setWeight() follows for the mixing kind.
// Compile and link failures come back as text in the caller's error string, with no program kept.
constexpr const char* kVertexSource = R"(
uniform mat3 u_transform;
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = a_color;
    gl_Position = vec4((u_transform * vec3(a_position, 1.0)).xy, 0.0, 1.0);
}
)";

// Texture coordinates of a large sheet need more than half floats to land on the right texel.
constexpr const char* kFragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Two pictures of the same size, texel for pixel: (1 - w) of the first and w of the second,
// rounded once.
constexpr const char* kMixSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
uniform sampler2D u_other;
uniform float u_weight;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = mix(texture2D(u_texture, v_texCoord), texture2D(u_other, v_texCoord), u_weight);
}
)";

// Shaders and programs have separate query calls, so the flag must match the object's kind. The
// reported length counts the terminating zero; when it is 0, the one zeroed byte still yields a
// valid empty string.
std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
    }
    return text.data();
}

// Returns 0 on failure, a name GL never gives a real shader. The log is read before the shader is
// deleted, since it goes with it.
GLuint compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

bool ShaderProgram::create(std::string& error, Kind kind) {
    // Dropping the old program first means that a failed create() leaves program_ at 0 rather than
    // at the previous program.
    destroy();
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource, error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, kind == Kind::Mix ? kMixSource : kFragmentSource, error);
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect only at the next link, so they must be bound before
    // glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // Flagged for deletion; they go with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "shader program does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    transform_ = glGetUniformLocation(program, "u_transform");
    sampler_ = glGetUniformLocation(program, "u_texture");
    // Only the mixing shader declares u_other and u_weight; for the other kind both lookups give
    // -1.
    other_ = glGetUniformLocation(program, "u_other");
    weight_ = glGetUniformLocation(program, "u_weight");
    return true;
}

void ShaderProgram::destroy() {
    if (program_ != 0) {
        glDeleteProgram(program_);
        program_ = 0;
    }
}

void ShaderProgram::use(const AffineTransform& t) const {
    glUseProgram(program_);
    // Column-major 3 x 3: the affine transform with its implicit last row (0, 0, 1).
    const GLfloat matrix[9] = {t.a, t.b, 0.0f, t.c, t.d, 0.0f, t.tx, t.ty, 1.0f};
    // GLES2 accepts only GL_FALSE for the transpose argument, so the array itself is laid out by
    // columns: x becomes a * x + c * y + tx.
    glUniformMatrix3fv(transform_, 1, GL_FALSE, matrix);
    glUniform1i(sampler_, 0);
    // Samplers hold texture unit numbers, not texture names: the first picture must be bound on
    // unit 0 and, when mixing, the second on unit 1.
    if (other_ >= 0) {
        glUniform1i(other_, 1);
    }
}

// glUniform1f writes to the current program, so use() has to come first. A weight of 0.25 shows
// three quarters of the first picture; at location -1 GL ignores the call.
void ShaderProgram::setWeight(float weight) const {
    glUniform1f(weight_, weight);
}

} // namespace engine::gles
