#include "render/SceneShader.h"

#include <QtGlobal>

#include <iterator>
#include <string>

namespace orvalde {

namespace {

// The shaders are written once, in the words of every dialect's shading language through the macros its
// preamble defines: VERTEX_IN, VERTEX_OUT, FRAGMENT_IN, TEXTURE2D and FRAG_COLOR.
const char* const kVertexSource = R"(
VERTEX_IN vec3 aPosition;
VERTEX_IN vec3 aNormal;
VERTEX_IN vec2 aTexCoord;

uniform mat4 uProjection;
uniform mat4 uModelView;
uniform mat3 uNormalMatrix;
uniform vec3 uBaseColor;
uniform vec3 uAmbient;
uniform bool uLightOn;
uniform vec3 uLightEye;
uniform vec3 uLightDiffuse;
uniform vec3 uAttenuation;
uniform bool uSphereMap;

VERTEX_OUT vec3 vColor;
VERTEX_OUT vec2 vTexCoord;

void main() {
    vec4 eye = uModelView * vec4(aPosition, 1.0);
    gl_Position = uProjection * eye;
    vec3 n = normalize(uNormalMatrix * aNormal);

    vec3 color = uBaseColor * uAmbient;
    if (uLightOn) {
        vec3 toLight = uLightEye - eye.xyz;
        float d = length(toLight);
        float attenuation = 1.0 / (uAttenuation.x + uAttenuation.y * d + uAttenuation.z * d * d);
        float facing = d > 0.0 ? max(dot(n, toLight / d), 0.0) : 0.0;
        color += uBaseColor * uLightDiffuse * (attenuation * facing);
    }
    vColor = min(color, vec3(1.0));

    if (uSphereMap) {
        // OpenGL's fixed-function sphere map, per vertex, from the eye-space position and normal.
        vec3 u = normalize(eye.xyz);
        vec3 r = u - 2.0 * n * dot(n, u);
        float m = 2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0));
        m = max(m, 1e-6);
        vTexCoord = vec2(r.x / m + 0.5, r.y / m + 0.5);
    } else {
        vTexCoord = aTexCoord;
    }
}
)";

const char* const kFragmentSource = R"(
FRAGMENT_IN vec3 vColor;
FRAGMENT_IN vec2 vTexCoord;

uniform int uTextureUse;
uniform sampler2D uTexture;

void main() {
    vec3 color = vColor;
    if (uTextureUse != 0) {
        vec4 texel = TEXTURE2D(uTexture, vTexCoord);
        color = uTextureUse == 1 ? mix(color, texel.rgb, texel.a) : color * texel.rgb;
    }
    FRAG_COLOR = vec4(color, 1.0);
}
)";

// The attributes' locations as GpuMesh sets them up, bound by name before linking: GLSL before 3.30 cannot
// place them itself.
constexpr const char* kAttributes[] = {"aPosition", "aNormal", "aTexCoord"};

// Texture coordinates across a large background need more than the medium precision of ES fragments, which
// an ES 2.0 fragment stage may lack.
constexpr const char* kHighPrecisionWhereOffered =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";

// GLSL 1.20 and ES 1.00 name inputs, outputs and texture reads as OpenGL 2 did; 1.30 and later as 3.0 does.
std::string Preamble(const GlDialect& dialect, GLenum stage) {
    const std::string version = dialect.ShadingLanguageVersion() + "\n";
    const bool modern = dialect.AtLeast(3, 0);
    if (stage == GL_VERTEX_SHADER) {
        return version + (modern ? "#define VERTEX_IN in\n#define VERTEX_OUT out\n"
                                 : "#define VERTEX_IN attribute\n#define VERTEX_OUT varying\n");
    }
    const std::string precision = dialect.es ? kHighPrecisionWhereOffered : "";
    if (modern) {
        return version + precision +
               "#define FRAGMENT_IN in\n#define TEXTURE2D texture\nout vec4 fragColor;\n#define FRAG_COLOR fragColor\n";
    }
    return version + precision +
           "#define FRAGMENT_IN varying\n#define TEXTURE2D texture2D\n#define FRAG_COLOR gl_FragColor\n";
}

GLuint Compile(GlFunctions& gl, const GlDialect& dialect, GLenum stage, const char* body) {
    const std::string preamble = Preamble(dialect, stage);
    const char* sources[] = {preamble.c_str(), body};
    const GLuint shader = gl.glCreateShader(stage);
    gl.glShaderSource(shader, 2, sources, nullptr);
    gl.glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(length > 0 ? length : 1), '\0');
    gl.glGetShaderInfoLog(shader, GLsizei(log.size()), nullptr, log.data());
    qWarning("scene shader does not compile: %s", log.c_str());
    gl.glDeleteShader(shader);
    return 0;
}

}  // namespace

SceneShader::SceneShader(GlFunctions& gl, const GlDialect& dialect) : gl_(gl) {
    const GLuint vertex = Compile(gl_, dialect, GL_VERTEX_SHADER, kVertexSource);
    const GLuint fragment = Compile(gl_, dialect, GL_FRAGMENT_SHADER, kFragmentSource);
    if (vertex == 0 || fragment == 0) {
        gl_.glDeleteShader(vertex);
        gl_.glDeleteShader(fragment);
        return;
    }
    program_ = gl_.glCreateProgram();
    gl_.glAttachShader(program_, vertex);
    gl_.glAttachShader(program_, fragment);
    for (GLuint location = 0; location < std::size(kAttributes); ++location) {
        gl_.glBindAttribLocation(program_, location, kAttributes[location]);
    }
    gl_.glLinkProgram(program_);
    gl_.glDeleteShader(vertex);
    gl_.glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    gl_.glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        gl_.glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::string log(size_t(length > 0 ? length : 1), '\0');
        gl_.glGetProgramInfoLog(program_, GLsizei(log.size()), nullptr, log.data());
        qWarning("scene shader does not link: %s", log.c_str());
        gl_.glDeleteProgram(program_);
        program_ = 0;
        return;
    }

    projection_ = gl_.glGetUniformLocation(program_, "uProjection");
    modelView_ = gl_.glGetUniformLocation(program_, "uModelView");
    normalMatrix_ = gl_.glGetUniformLocation(program_, "uNormalMatrix");
    baseColor_ = gl_.glGetUniformLocation(program_, "uBaseColor");
    ambient_ = gl_.glGetUniformLocation(program_, "uAmbient");
    lightOn_ = gl_.glGetUniformLocation(program_, "uLightOn");
    lightEye_ = gl_.glGetUniformLocation(program_, "uLightEye");
    lightDiffuse_ = gl_.glGetUniformLocation(program_, "uLightDiffuse");
    attenuation_ = gl_.glGetUniformLocation(program_, "uAttenuation");
    sphereMap_ = gl_.glGetUniformLocation(program_, "uSphereMap");
    textureUse_ = gl_.glGetUniformLocation(program_, "uTextureUse");
    gl_.glUseProgram(program_);
    gl_.glUniform1i(gl_.glGetUniformLocation(program_, "uTexture"), 0);
    gl_.glUseProgram(0);
}

SceneShader::~SceneShader() {
    if (program_ != 0) gl_.glDeleteProgram(program_);
}

void SceneShader::Use() { gl_.glUseProgram(program_); }

void SceneShader::SetProjection(const float* matrix4) { gl_.glUniformMatrix4fv(projection_, 1, GL_FALSE, matrix4); }

void SceneShader::SetModelView(const float* matrix4, const float* normalMatrix3) {
    gl_.glUniformMatrix4fv(modelView_, 1, GL_FALSE, matrix4);
    gl_.glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, normalMatrix3);
}

void SceneShader::SetBaseColor(Vec3f color) { gl_.glUniform3f(baseColor_, color.x, color.y, color.z); }

void SceneShader::SetAmbient(Vec3f color) { gl_.glUniform3f(ambient_, color.x, color.y, color.z); }

void SceneShader::SetLightOn(bool on) { gl_.glUniform1i(lightOn_, on ? 1 : 0); }

void SceneShader::SetLight(Vec3f eyePosition, Vec3f diffuse, Vec3f attenuation) {
    gl_.glUniform3f(lightEye_, eyePosition.x, eyePosition.y, eyePosition.z);
    gl_.glUniform3f(lightDiffuse_, diffuse.x, diffuse.y, diffuse.z);
    gl_.glUniform3f(attenuation_, attenuation.x, attenuation.y, attenuation.z);
}

void SceneShader::SetTexturing(TextureUse use, bool sphereMapped) {
    gl_.glUniform1i(textureUse_, static_cast<GLint>(use));
    gl_.glUniform1i(sphereMap_, sphereMapped ? 1 : 0);
}

}  // namespace orvalde
