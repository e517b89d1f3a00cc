#include "app/MatchSession.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "app/InputFile.h"
#include "app/MatchDriver.h"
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
    if (!ReadInputFile(*options.replay, INPUT_FILE_CAP, text, error)) {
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
