#include "app/MatchSession.h"

#include "app/MatchDriver.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace rr {

MatchSession::MatchSession(MatchToolsOptions o) : options(std::move(o)) {}

MatchSession::~MatchSession() { Flush(); }

bool MatchSession::Open(std::string& error) {
  if (options.replay) {
    std::ifstream in(*options.replay, std::ios::binary);
    if (!in) {
      error = "--replay: cannot read " + options.replay->string();
      return false;
    }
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
  }
  if (options.autoplay) autoPlayer.emplace(options.seed);
  // --start-match keeps its single match; otherwise the bot plays on through the screens.
  if (options.autoplay && !options.startMatch) screenBot.emplace(options.seed);
  return true;
}

bool MatchSession::IsActive() const {
  return options.startMatch || options.autoplay || options.trace || options.record || options.replay ||
         options.tournaments || options.openScreen;
}

void MatchSession::Install(engine::Scene& scene, const std::string& sceneName,
                           std::function<void(engine::Scene&)> builder) {
  scene.RegisterScene(sceneName, [this, builder = std::move(builder)](engine::Scene& s) {
    builder(s);
    s.CreateNode("MatchDriver")->AddComponent<MatchDriver>(this);
  });
}

void MatchSession::Flush() {
  if (traceFile) traceFile->flush();
  if (recordFile) recordFile->flush();
}

}  // namespace rr
