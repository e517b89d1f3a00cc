/*
 * Checks sound clips built from given samples and from a generated sine-like tone, all in memory
 * and without an audio device. Refused input has to give a null clip and exactly one log line, so
 * those tests capture the log around each call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;

TEST(AudioClip, FromSamplesKeepsFormatAndLength) {
  // Samples count both channels: 44100 / 2 = 22050 frames, which at 22050 Hz last one second.
  auto clip = AudioClip::FromSamples(std::vector<int16_t>(44100, 0), 2, 22050, "Jump");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetName(), "Jump");
  EXPECT_EQ(clip->GetChannels(), 2);
  EXPECT_EQ(clip->GetSampleRate(), 22050);
  EXPECT_EQ(clip->GetFrameCount(), 22050);
  EXPECT_FLOAT_EQ(clip->GetLength(), 1.0f);
}

struct BadClip {
  const char* what;
  size_t samples;
  int channels;
  int sampleRate;
};

TEST(AudioClip, RefusesMalformedDataWithAnError) {
  const BadClip cases[] = {
      {"no samples", 0, 1, 44100},
      {"three channels", 300, 3, 44100},
      {"zero channels", 300, 0, 44100},
      {"half a stereo frame", 301, 2, 44100},
      {"zero sample rate", 300, 1, 0},
      {"negative sample rate", 300, 1, -44100},
      {"absurd sample rate", 300, 1, 10000000},
  };
  for (const BadClip& c : cases) {
    // A new capture for each case starts the count at zero.
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::FromSamples(std::vector<int16_t>(c.samples, 1), c.channels, c.sampleRate, "Bad"),
              nullptr)
        << c.what;
    EXPECT_EQ(log.Count("AudioClip 'Bad'"), 1) << c.what;
  }
}

TEST(AudioClip, ToneHasItsFrequencyLengthAndHeadroom) {
  auto tone = AudioClip::Tone(440.0f, 0.5f, 44100);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->GetChannels(), 1);
  EXPECT_EQ(tone->GetFrameCount(), 22050);
  const auto& s = tone->GetSamples();
  int peak = 0;
  int rising = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    // One step from negative to non-negative happens per cycle, so this counts cycles.
    if (i > 0 && s[i - 1] < 0 && s[i] >= 0) ++rising;
  }
  // Below −1 dBFS, yet loud.
  EXPECT_LT(peak, 32767.0 * std::pow(10.0, -1.0 / 20.0));
  // With the limit above, the peak must lie between 25000 and about 29203.
  EXPECT_GT(peak, 25000);
  // 440 Hz for half a second: 220 cycles.
  EXPECT_NEAR(rising, 220, 1);
  // Faded in and out, so no click at either end.
  EXPECT_LT(std::abs(s.front()), 100);
  EXPECT_LT(std::abs(s.back()), 100);
}

TEST(AudioClip, ToneRefusesImpossibleRequests) {
  // 30000 Hz is refused because 44100 samples a second can carry at most 22050 Hz.
  const float cases[][2] = {{440.0f, 0.0f}, {440.0f, -1.0f}, {0.0f, 1.0f}, {30000.0f, 1.0f}, {NAN, 1.0f}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Tone(c[0], c[1], 44100), nullptr) << c[0] << " Hz, " << c[1] << " s";
    EXPECT_EQ(log.Count("AudioClip"), 1);
  }
}

}  // namespace
