#pragma once
// The GLSL ES 3.0 programs of the GL backend: the mesh program in six variants (unlit, lit per pixel
// or per vertex; textured or not) and the quad program of sprites, glyphs, particles and the 2D overlay.

#include <GLES3/gl3.h>

namespace engine {

struct GlesShaders {
  struct LitProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProjection, uvTransform, texture, color, emission, lightDirection,
        lightColor, skyColor, groundColor, rimColor, rim, specular, shininess, cameraPosition;
  };
  struct QuadProgram {
    GLuint id = 0;
    GLint viewProjection, texture;
  };

  /// Compiles and links every program on the current context (a failure is logged, and the program
  /// draws nothing) and binds their samplers to texture unit 0.
  void Compile();
  void Delete();
  /// How a mesh program lights: not at all, every term per pixel, or every term per vertex.
  enum class Lighting { None, PerPixel, PerVertex };
  static constexpr int VARIANTS = 6;

  /// The mesh program for a material.
  const LitProgram& Lit(Lighting lighting, bool textured) const {
    return lit[int(lighting) * 2 + (textured ? 1 : 0)];
  }

  /// Indexed by lighting × 2 + (textured ? 1 : 0).
  LitProgram lit[VARIANTS];
  QuadProgram quad;
};

}  // namespace engine
