#include "app/MatchSession.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

#include "app/InputFile.h"
#include "app/MatchDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace rr {

namespace fs = std::filesystem;

namespace {

// Turns the run's seed into the second bot's.
constexpr uint32_t SECOND_BOT_SALT = 0x27d4eb2fu;

}  // namespace

MatchSession::MatchSession(MatchToolsOptions o) : options(std::move(o)) {}

MatchSession::~MatchSession() {
  std::string ignored;
  Flush(ignored);
}

bool MatchSession::Open(std::string& error) {
  if (options.replay) {
    std::string text;
    // A record holds a line for every frame: it may grow past the cap of other input files.
    if (!ReadInputFile(*options.replay, InputRecord::MAX_BYTES, text, error)) {
      error = "--replay: " + error;
      return false;
    }
    std::istringstream in(text);
    std::string why;
    replay = InputRecord::Parse(in, why);
    if (!replay) {
      error = "--replay: " + options.replay->string() + ": " + why;
      return false;
    }
  }
  if (options.trace) {
    traceFile.emplace(*options.trace, std::ios::binary | std::ios::trunc);
    if (!*traceFile) {
      error = "--trace: cannot write " + options.trace->string();
      return false;
    }
    trace = std::make_unique<MatchTrace>(*traceFile);
  }
  if (options.record) {
    recordFile.emplace(*options.record, std::ios::binary | std::ios::trunc);
    if (!*recordFile) {
      error = "--record: cannot write " + options.record->string();
      return false;
    }
    InputRecord::WriteHeader(*recordFile);
    if (!recordFile->flush()) {
      error = "--record: cannot write " + options.record->string() + ": " + std::strerror(errno);
      return false;
    }
  }
  if (options.autoplay) autoPlayer.emplace(options.seed);
  // Its own stream: the two bots must not mirror each other's taps.
  if (options.autoplayBoth) secondAutoPlayer.emplace(options.seed ^ SECOND_BOT_SALT);
  // --start-match keeps its single match; otherwise the bot plays on through the screens.
  if (options.autoplay && !options.startMatch)
    screenBot.emplace(options.seed,
                      PlaysFriendlyMatch() ? ScreenBot::Play::FriendlyMatch : ScreenBot::Play::Tournaments);
  return true;
}

bool MatchSession::IsActive() const {
  return options.startMatch || options.autoplay || options.twoPlayers || options.trace || options.record ||
         options.replay || options.tournaments || options.openScreen;
}

void MatchSession::Install(engine::Scene& scene, const std::string& sceneName,
                           std::function<void(engine::Scene&)> builder) {
  scene.RegisterScene(sceneName, [this, builder = std::move(builder)](engine::Scene& s) {
    builder(s);
    s.CreateNode("MatchDriver")->AddComponent<MatchDriver>(this);
  });
}

float MatchSession::BeginFrame(engine::Engine& engine, float measuredSeconds) {
  const long long frame = engine.GetTime().GetFrameCount() + 1;
  // What the record holds is what the frame used, so it never holds what it could not replay.
  float seconds = std::clamp(measuredSeconds, 0.0f, InputRecord::MAX_FRAME_TIME);
  engine::Screen& screen = engine.GetScreen();
  if (replay) {
    if (const auto recorded = replay->GetFrameTime(frame)) {
      seconds = *recorded;
    } else if (replay->GetTimedFrames() > 0 && !toldReplayTimesEnd) {
      toldReplayTimesEnd = true;
      engine::Log::Info("Replay: the recorded frame times end after frame {}; later frames take {} s",
                        replay->GetTimedFrames(), seconds);
    }
    const auto& screens = replay->GetScreens();
    while (replayScreenIndex < screens.size() && screens[replayScreenIndex].frame <= frame) {
      const InputRecord::Screen& s = screens[replayScreenIndex++];
      // A window's own size rules where there is one: taps then land where they were recorded.
      if (engine.IsHeadless()) {
        screen.Set(s.width, s.height, s.dpi);
      } else if ((s.width != screen.GetWidth() || s.height != screen.GetHeight()) && !toldScreenDiffers) {
        toldScreenDiffers = true;
        engine::Log::Warn("Replay: recorded on a {}x{} screen, played on {}x{}: the run may differ", s.width,
                          s.height, screen.GetWidth(), screen.GetHeight());
      }
    }
  }
  if (recordFile) {
    InputRecord::WriteFrameTime(*recordFile, frame, seconds);
    const InputRecord::Screen now{frame, screen.GetWidth(), screen.GetHeight(), screen.GetDpi()};
    if (!recordedScreen || recordedScreen->width != now.width || recordedScreen->height != now.height ||
        recordedScreen->dpi != now.dpi) {
      InputRecord::WriteScreen(*recordFile, now);
      recordedScreen = now;
    }
  }
  return seconds;
}

bool MatchSession::Flush(std::string& error) {
  auto written = [&](std::optional<std::ofstream>& file, const char* option,
                     const std::optional<fs::path>& name) {
    if (!file) return true;
    errno = 0;
    if (file->flush()) return true;
    // The reason is known only when this flush is what failed; an earlier write may have.
    error = std::string(option) + ": writing " + name->string() + " failed" +
            (errno ? ": " + std::string(std::strerror(errno)) : "");
    return false;
  };
  return written(traceFile, "--trace", options.trace) && written(recordFile, "--record", options.record);
}

}  // namespace rr
