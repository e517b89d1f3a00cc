#pragma once
// An RGBA8 image kept on the CPU; the renderer uploads it on first use and again after Apply().
// Headless code makes, passes around and reads textures without any GPU.

#include <cstdint>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GpuTexture;

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  /// A transparent black image; sizes below 1 become 1.
  Texture(int width, int height);
  /// `rgba` holds width * height * 4 bytes, rows from the top; a wrong size gives a transparent image.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Reads a PNG (or any format stb_image knows). Null with `error` set when it cannot be read.
  static std::shared_ptr<Texture> Load(const std::string& path, std::string& error);
  /// Writes the pixels as a PNG file; false when the file cannot be written.
  bool SavePng(const std::string& path) const;
  /// A 1×1 texture of one colour (components 0..1).
  static std::shared_ptr<Texture> Solid(const glm::vec4& color);

  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  const std::vector<uint8_t>& GetPixels() const { return pixels; }
  /// Colour at (x, y), y from the top, components 0..1; outside the image gives transparent black.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& color);
  /// Replaces every pixel; false (and nothing changes) when the size does not match.
  bool SetPixels(std::vector<uint8_t> rgba);
  /// Direct access for writers that change a few rows in place (the glyph atlas); counts as a change.
  std::vector<uint8_t>& EditPixels() {
    ++version;
    return pixels;
  }
  /// Marks the pixels changed so the next draw uploads them again.
  void Apply() { ++version; }
  uint64_t GetVersion() const { return version; }
  /// True for a texture that a camera renders into (its pixels live on the GPU only).
  virtual bool IsRenderTarget() const { return false; }

  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;

 private:
  friend class Renderer;
  friend class GpuCache;
  int width;
  int height;
  std::vector<uint8_t> pixels;
  uint64_t version = 1;
  /// The uploaded copy, made by the renderer; its deleter knows whether the GL context still lives.
  mutable std::shared_ptr<GpuTexture> gpu;
};

}  // namespace engine
