#pragma once

#include "render/GlDialect.h"
#include "render/GlFunctions.h"
#include "scene/Vec3.h"

namespace orvalde {

// How a surface takes its texture; the values are the shader's.
enum class TextureUse : GLint { None = 0, Decal = 1, Modulate = 2 };

// The one program that draws the scene: per-vertex lighting by one point light and the scene ambient,
// per-vertex sphere mapping, decal or modulated texturing, in the shading language of the dialect. Made and
// destroyed with the owning context current.
class SceneShader {
public:
    SceneShader(GlFunctions& gl, const GlDialect& dialect);
    ~SceneShader();
    SceneShader(const SceneShader&) = delete;
    SceneShader& operator=(const SceneShader&) = delete;

    // False when compiling or linking failed (the reason went to the log); such a program draws nothing.
    bool Ok() const { return program_ != 0; }
    void Use();

    // Matrices are column-major: 4x4 for projection and model-view, 3x3 for normals.
    void SetProjection(const float* matrix4);
    void SetModelView(const float* matrix4, const float* normalMatrix3);
    void SetBaseColor(Vec3f color);
    void SetAmbient(Vec3f color);
    // The point light, in eye space; attenuation is (constant, linear, quadratic).
    void SetLight(Vec3f eyePosition, Vec3f diffuse, Vec3f attenuation);
    void SetLightOn(bool on);
    void SetTexturing(TextureUse use, bool sphereMapped);

private:
    GlFunctions& gl_;
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLint modelView_ = -1;
    GLint normalMatrix_ = -1;
    GLint baseColor_ = -1;
    GLint ambient_ = -1;
    GLint lightOn_ = -1;
    GLint lightEye_ = -1;
    GLint lightDiffuse_ = -1;
    GLint attenuation_ = -1;
    GLint sphereMap_ = -1;
    GLint textureUse_ = -1;
};

}  // namespace orvalde
