/*
 * Loads a RIFF/WAVE file into memory, keeps its interleaved 16-bit samples and measures them. Read
 * walks the chunks, taking the layout from the format chunk and the samples from the data chunk.
 * The measurements then work on those fields: some scan single samples, others count frames, where
 * one frame holds a sample for each channel. They divide by the channel count or sample rate, so
 * they need a wave that Read has filled.
 */
#include "tests/engine/audio/WaveFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace test {

namespace {

// Copies the bytes because the offset need not be aligned for the type. The value comes out in
// host byte order, which matches the file on little-endian machines.
uint32_t U32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
uint16_t U16(const std::vector<char>& b, size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

}  // namespace

std::optional<WaveFile> WaveFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return std::nullopt;
  WaveFile wave;
  int bits = 0;
  // Chunks follow the 12-byte header, each with a 4-byte id and a 4-byte size, so a step needs 8
  // bytes left.
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32(b, at + 4);
    const size_t body = at + 8;
    // Cuts the body at the end of the file, so a data chunk claiming more than was written yields
    // the samples that are there.
    const size_t end = std::min(b.size(), body + size);
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      wave.channels = U16(b, body + 2);
      wave.sampleRate = static_cast<int>(U32(b, body + 4));
      bits = U16(b, body + 14);
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      wave.samples.resize((end - body) / 2);
      std::memcpy(wave.samples.data(), b.data() + body, wave.samples.size() * 2);
    }
    // RIFF pads odd-sized chunks to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    at = body + size + (size & 1);
  }
  if (bits != 16 || wave.channels == 0) return std::nullopt;
  return wave;
}

int WaveFile::Peak(int channel) const {
  int peak = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (channel >= 0 && static_cast<int>(i % channels) != channel) continue;
    // Widened to int first, since the absolute value of -32768 does not fit in 16 bits.
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  }
  return peak;
}

double WaveFile::AudibleSeconds(int threshold) const {
  int first = -1;
  int last = -1;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::abs(static_cast<int>(samples[i])) <= threshold) continue;
    const int frame = static_cast<int>(i) / channels;
    if (first < 0) first = frame;
    last = frame;
  }
  // Both end frames count: first 10 and last 19 make 10 frames.
  return first < 0 ? 0.0 : static_cast<double>(last - first + 1) / sampleRate;
}

double WaveFile::AudibleFrequency(int threshold) const {
  int firstCrossing = -1;
  int lastCrossing = -1;
  int crossings = 0;
  for (int f = 1; f < Frames(); ++f) {
    const int prev = samples[static_cast<size_t>((f - 1) * channels)];
    const int cur = samples[static_cast<size_t>(f * channels)];
    // The minimum jump, 50 at the default threshold, keeps faint wobble around zero from counting
    // as a crossing.
    if (prev < 0 && cur >= 0 && std::abs(cur - prev) > threshold / 4) {
      if (firstCrossing < 0) firstCrossing = f;
      lastCrossing = f;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // N crossings enclose N - 1 periods: 45 crossings spread over 4410 frames at 44100 Hz give 44 *
  // 44100 / 4410 = 440 Hz.
  return (crossings - 1) * static_cast<double>(sampleRate) / (lastCrossing - firstCrossing);
}

double WaveFile::Energy(int channel) const {
  double sum = 0.0;
  for (size_t i = static_cast<size_t>(channel); i < samples.size(); i += static_cast<size_t>(channels)) {
    sum += static_cast<double>(samples[i]) * samples[i];
  }
  return sum;
}

}  // namespace test
