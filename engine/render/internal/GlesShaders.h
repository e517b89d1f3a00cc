#pragma once
// The GLSL ES 3.0 programs of the GL backend: the mesh program in four variants (lit or not, textured
// or not) and the quad program of sprites, glyphs, particles and the 2D overlay.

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
  /// The mesh program for a material.
  const LitProgram& Lit(bool lighting, bool textured) const {
    return lit[(lighting ? 1 : 0) | (textured ? 2 : 0)];
  }

  /// Indexed by (lit ? 1 : 0) | (textured ? 2 : 0).
  LitProgram lit[4];
  QuadProgram quad;
};

}  // namespace engine
