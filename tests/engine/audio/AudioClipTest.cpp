/*
 * Checks audio clips made in three ways: from ready samples, as a computed tone and from a
 * generator that runs later. Bad requests must give a null clip and exactly one logged error,
 * which a log capture opened for that case counts. For generated clips, the promised frame count
 * fixes the length up front; the first call for the samples runs the generator, and later or
 * concurrent calls share its result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioClip;

TEST(AudioClip, FromSamplesKeepsFormatAndLength) {
  // Samples are counted over both channels: 44100 values make 22050 stereo frames, which last one
  // second at 22050 Hz.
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
    // A new capture for each case starts its count at zero, so an error logged by one case cannot
    // satisfy the next.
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
  // Each cycle crosses from negative to non-negative once, so the crossings count the cycles. The
  // start from silence has no negative sample before it, which is why the count may be off by one.
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    if (i > 0 && s[i - 1] < 0 && s[i] >= 0) ++rising;
  }
  // Below −1 dBFS, yet loud.
  EXPECT_LT(peak, 32767.0 * std::pow(10.0, -1.0 / 20.0));
  // Together with the limit above, about 29203, this leaves a narrow band for the peak.
  EXPECT_GT(peak, 25000);
  // 440 Hz for half a second: 220 cycles.
  EXPECT_NEAR(rising, 220, 1);
  // Faded in and out, so no click at either end.
  EXPECT_LT(std::abs(s.front()), 100);
  EXPECT_LT(std::abs(s.back()), 100);
}

TEST(AudioClip, ToneRefusesImpossibleRequests) {
  // 30000 Hz lies above half the sample rate, 22050 Hz, and cannot be represented. NAN compares
  // false with everything, so a plain "too low or too high" test would let it through.
  const float cases[][2] = {{440.0f, 0.0f}, {440.0f, -1.0f}, {0.0f, 1.0f}, {30000.0f, 1.0f}, {NAN, 1.0f}};
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_EQ(AudioClip::Tone(c[0], c[1], 44100), nullptr) << c[0] << " Hz, " << c[1] << " s";
    EXPECT_EQ(log.Count("AudioClip"), 1);
  }
}

// A generator that counts its runs and makes `frames` mono frames of a ramp.
AudioClip::Generator CountingRamp(std::atomic<int>& runs, size_t samples) {
  // The counter is captured by reference and must outlive any call of the generator. It is atomic
  // because the generator may run on a reader's thread.
  return [&runs, samples] {
    ++runs;
    // The size counts samples over all channels, so a stereo clip of 44100 frames asks for 88200.
    std::vector<int16_t> out(samples);
    for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(i % 1000);
    return out;
  };
}

TEST(AudioClip, GeneratedClipKnowsItsLengthBeforeItsSamples) {
  std::atomic<int> runs = 0;
  auto clip = AudioClip::FromGenerator(22050, 1, 44100, "Lazy", CountingRamp(runs, 22050));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->GetFrameCount(), 22050);
  EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
  EXPECT_EQ(clip->GetName(), "Lazy");
  // Asking for name, frame count and length must not start the generator.
  EXPECT_EQ(runs, 0);
  ASSERT_EQ(clip->GetSamples().size(), 22050u);
  EXPECT_EQ(clip->GetSamples()[999], 999);
  // The ramp starts again every 1000 samples, so index 999 holds 999 and index 1000 holds 0.
  EXPECT_EQ(clip->GetSamples()[1000], 0);
  EXPECT_EQ(runs, 1);
}

// Four threads may ask for the samples before they exist. One must generate while the others wait
// for the full vector; a reader that saw it half made would miss the count of complete reads.
TEST(AudioClip, GeneratorRunsOnceForConcurrentReaders) {
  std::atomic<int> runs = 0;
  auto clip = AudioClip::FromGenerator(44100, 2, 44100, "Shared", CountingRamp(runs, 88200));
  ASSERT_TRUE(clip);
  std::vector<std::thread> readers;
  std::atomic<int> complete = 0;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] { complete += clip->GetSamples().size() == 88200u ? 1 : 0; });
  // The threads use the clip and the counters by reference, so they must end before the results
  // are checked.
  for (std::thread& t : readers) t.join();
  EXPECT_EQ(complete, 4);
  EXPECT_EQ(runs, 1);
}

TEST(AudioClip, GeneratorOfTheWrongLengthIsLoggedAndHeldToThePromise) {
  // One generator falls short of the promised 200 samples and one overshoots. Creation succeeds
  // for both, because the mismatch shows only once the generator has run.
  for (size_t made : {size_t(100), size_t(300)}) {
    engine::LogCapture log;
    std::atomic<int> runs = 0;
    auto clip = AudioClip::FromGenerator(200, 1, 44100, "Short", CountingRamp(runs, made));
    ASSERT_TRUE(clip);
    const auto& s = clip->GetSamples();
    EXPECT_EQ(log.Count("AudioClip 'Short': generator made"), 1) << made;
    ASSERT_EQ(s.size(), 200u) << made;
    // Sample 99 is the last one the short generator made, so it must survive the padding. Index
    // 150 then tells the cases apart: silence after 100 samples, the ramp's own 150 after 300.
    EXPECT_EQ(s[99], 99);
    // Padding is silence; a cut keeps the start.
    EXPECT_EQ(s[150], made > 200 ? 150 : 0);
  }
}

TEST(AudioClip, FromGeneratorRefusesWhatFromSamplesRefuses) {
  struct Bad {
    const char* what;
    int frames;
    int channels;
    int sampleRate;
  };
  const Bad cases[] = {
      {"no frames", 0, 1, 44100},
      {"negative frames", -5, 1, 44100},
      {"three channels", 100, 3, 44100},
      {"zero sample rate", 100, 1, 0},
      {"absurd sample rate", 100, 1, 10000000},
  };
  for (const Bad& c : cases) {
    engine::LogCapture log;
    std::atomic<int> runs = 0;
    EXPECT_EQ(AudioClip::FromGenerator(c.frames, c.channels, c.sampleRate, "Bad", CountingRamp(runs, 100)),
              nullptr)
        << c.what;
    EXPECT_EQ(log.Count("AudioClip 'Bad'"), 1) << c.what;
    // The numbers are checked at creation, before any work is spent on generating.
    EXPECT_EQ(runs, 0) << c.what;
  }
  engine::LogCapture log;
  // A missing generator is refused at once, not at the first read of the samples.
  EXPECT_EQ(AudioClip::FromGenerator(100, 1, 44100, "Bad", nullptr), nullptr);
  EXPECT_EQ(log.Count("AudioClip 'Bad'"), 1);
}

}  // namespace
