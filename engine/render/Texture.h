#pragma once
// An RGBA8 image kept on the CPU; the renderer uploads it on first use and again after Apply().
// Headless code makes, passes around and reads textures without any GPU. A lazy texture makes its
// pixels on first use, so a picture nobody looks at is never lazy.

#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct GpuTexture;

enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture {
 public:
  /// Makes width * height * 4 bytes of RGBA, rows from the top.
  using Painter = std::function<std::vector<uint8_t>()>;

  /// A transparent black image; sizes below 1 become 1.
  Texture(int width, int height);
  /// `rgba` holds width * height * 4 bytes, rows from the top; a wrong size gives a transparent image.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  /// Pixels that `paint` makes on the first read (or upload), once, even from several threads; a
  /// wrong size gives a transparent image.
  Texture(int width, int height, Painter paint);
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
  const std::vector<uint8_t>& GetPixels() const {
    if (lazy) Paint();
    return pixels;
  }
  /// Colour at (x, y), y from the top, components 0..1; outside the image gives transparent black.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& color);
  /// Replaces every pixel; false (and nothing changes) when the size does not match.
  bool SetPixels(std::vector<uint8_t> rgba);
  /// Direct access for writers that change a few rows in place (the glyph atlas); counts as a change.
  std::vector<uint8_t>& EditPixels() {
    if (lazy) Paint();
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
  friend class GpuCache;
  /// Runs the painter once; the first version already covers its pixels.
  void Paint() const;
  int width;
  int height;
  // A lazy texture's pixels are filled by `painter` under `paintOnce`.
  mutable std::vector<uint8_t> pixels;
  mutable Painter painter;
  mutable std::once_flag paintOnce;
  const bool lazy = false;
  uint64_t version = 1;
  /// The uploaded copy, made by the renderer; its deleter knows whether the GL context still lives.
  mutable std::shared_ptr<GpuTexture> gpu;
};

}  // namespace engine
