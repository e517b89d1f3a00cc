#pragma once
// Reads the 16-bit WAV files that OpenAL Soft's wave writer produces, and measures them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

class WaveFile {
 public:
  /// The file's samples, or nothing if it is not a 16-bit PCM WAV file.
  static std::optional<WaveFile> Read(const std::string& path);

  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved

  int Frames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
  /// Largest absolute sample of one channel (−1: all channels).
  int Peak(int channel = -1) const;
  /// Seconds from the first to the last frame louder than `threshold` on any channel; 0 if none.
  double AudibleSeconds(int threshold = 200) const;
  /// Frequency of channel 0 over the audible span, from its rising zero crossings.
  double AudibleFrequency(int threshold = 200) const;
  /// Sum of squares of one channel.
  double Energy(int channel) const;
};

}  // namespace test
