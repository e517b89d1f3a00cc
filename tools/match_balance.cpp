// How fair scoring feels: headless matches of the real main scene against the opponent, played by
// simple tapping rhythms a new player might use and by the autoplay bot, over many seeds. Prints per
// bot how many of its matches score at all, its mean points and its record, then how long the
// opponent spends near the top of the arena and how many of the human's falls down through the ring
// end in a point.
//
//   match_balance [--seeds N] [--first-seed S] [--size WxH]... [--bot NAME]...
//
// Each match is the first of a fresh tournament, played to its end (score limit or timer).

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/MatchSession.h"
#include "content/models/Hoops.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/Scenes.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/RecordingMeasurementServices.h"
#include "engine/platform/RecordingPhoneServices.h"
#include "engine/storage/MemoryStore.h"
#include "game/match/GameplayManager.h"
#include "game/match/Player.h"

namespace {

using game::GameFinishedStatus;
using game::GameplayManager;

// ---- Bots ------------------------------------------------------------------------------------------

enum class Side { Right, Alternate, Random, TowardHoop, TowardHoopAlways };

/// A steady rhythm: bursts of taps every `gap` seconds from the start of play.
struct Rhythm {
  const char* name;
  float gap;
  int burst;
  float burstGap;
  Side side;
};

// The blind rhythms tap the right half (toward the hoop from where the human stands), side by side,
// or at random. "toward the hoop" taps the hoop's side of the pelvis and lets go above the ring;
// "toward, no let-go" keeps the beat there too.
const Rhythm RHYTHMS[] = {
    {"every 0.4 s", 0.4f, 1, 0, Side::Right},
    {"every 0.8 s", 0.8f, 1, 0, Side::Right},
    {"double taps", 0.9f, 2, 0.15f, Side::Right},
    {"alternating sides", 0.4f, 1, 0, Side::Alternate},
    {"mashing", 0.1f, 1, 0, Side::Random},
    {"toward the hoop", 0.4f, 1, 0, Side::TowardHoop},
    {"toward, no let-go", 0.4f, 1, 0, Side::TowardHoopAlways},
};
constexpr const char* AUTOPLAY = "autoplay bot";

class RhythmBot {
 public:
  RhythmBot(const Rhythm& rhythm, uint32_t seed) : rhythm(rhythm), generator(seed) {}

  /// At `playTime` seconds into play: whether to tap, and on which half.
  bool Decide(double playTime, const glm::vec3& pelvis, const glm::vec3& ring, bool& isRight) {
    if (playTime + 1e-6 < nextTap) return false;
    // Aiming at the hoop means letting go over it: the beat goes on, the tap is skipped.
    if (rhythm.side == Side::TowardHoop && pelvis.y > ring.y) {
      nextTap += rhythm.gap;
      burstStart = nextTap;
      return false;
    }
    switch (rhythm.side) {
      case Side::Right: isRight = true; break;
      case Side::Alternate: isRight = (taps % 2) == 0; break;
      case Side::Random: isRight = (generator() & 1u) != 0; break;
      case Side::TowardHoop:
      case Side::TowardHoopAlways: isRight = pelvis.x < ring.x; break;
    }
    ++taps;
    const int inBurst = taps % rhythm.burst;
    nextTap = inBurst == 0 ? burstStart + rhythm.gap : nextTap + rhythm.burstGap;
    if (inBurst == 0) burstStart = nextTap;
    return true;
  }

 private:
  const Rhythm& rhythm;
  std::mt19937 generator;
  double nextTap = 0;
  double burstStart = 0;
  int taps = 0;
};

// ---- One match --------------------------------------------------------------------------------------

struct MatchStats {
  int playerScore = 0;
  int aiScore = 0;
  GameFinishedStatus status = GameFinishedStatus::InProgress;
  int playFrames = 0;
  /// Frames of play with the opponent's pelvis within one unit of the top bound, within half a unit,
  /// and above y = 10.
  int aiNearTop = 0;
  int aiWithinHalf = 0;
  int aiAbove10 = 0;
  /// The human's pelvis going down through the ring's plane inside the opening, and how many of those
  /// were followed by the human's point within a second.
  int crossings = 0;
  int crossingsScored = 0;
};

constexpr double MATCH_TIME_CAP = 90;
constexpr double POINT_WINDOW = 1.0;

void Inject(engine::Engine& engine, bool isRight) {
  const auto& screen = engine.GetScreen();
  engine.GetInput().InjectTap({screen.GetWidth() * (isRight ? 0.75f : 0.25f), screen.GetHeight() * 0.5f});
}

MatchStats PlayMatch(const Rhythm* rhythm, uint32_t seed, int width, int height) {
  // The phone's services are recording doubles: a measuring run writes no files and logs nothing.
  engine::MemoryStore store;
  engine::RecordingMeasurementServices measurements;
  engine::RecordingPhoneServices phone;
  engine::PhysicsWorld physics;
  engine::AudioDevice audio({true, "", 32});
  rr::MatchToolsOptions tools;
  tools.startMatch = true;
  tools.autoplay = rhythm == nullptr;
  tools.seed = seed;
  rr::MatchSession session(tools);
  std::string error;
  session.Open(error);
  engine::Engine engine(seed);
  engine.SetHeadless(true);
  engine.GetScreen().Set(width, height, 0);
  engine.SetService<engine::KeyValueStore>(&store);
  measurements.Register(engine);
  phone.Register(engine);
  engine.AddSystemAndService(&physics);
  engine.AddSystemAndService(&audio);
  content::RegisterScenes(engine.GetScene());
  session.Install(engine.GetScene(), content::MAIN_SCENE, content::BuildMainScene);
  engine.GetScene().LoadSceneNow(content::MAIN_SCENE);

  MatchStats stats;
  std::optional<RhythmBot> bot;
  if (rhythm) bot.emplace(*rhythm, seed * 2654435761u);
  const float ringOpening = content::RING_RADIUS - content::RING_TUBE;
  std::vector<double> pendingCrossings;
  glm::vec3 lastPelvis{0};
  double playStart = -1;
  while (engine.GetTime().GetTime() < MATCH_TIME_CAP) {
    GameplayManager* match = GameplayManager::instance;
    const bool playing = match && match->GetGameplayStarted() && !match->GetGameFinished();
    const double now = engine.GetTime().GetTime();
    if (playing && playStart < 0) {
      playStart = now;
      lastPelvis = match->GetPlayerFbxRootPosition();
    }
    if (playing && bot) {
      bool isRight = false;
      if (bot->Decide(now - playStart, match->GetPlayerFbxRootPosition(), match->GetHoopFinalPosition(),
                      isRight))
        Inject(engine, isRight);
    }
    const int scoreBefore = match ? match->GetPlayerScore() : 0;
    engine.Frame(engine::Engine::HEADLESS_FRAME_TIME);
    match = GameplayManager::instance;
    if (!match) break;
    if (playing) {
      ++stats.playFrames;
      const glm::vec3 ai = match->GetAIFbxRootPosition();
      const float top = match->GetAIPlayer() ? match->GetAIPlayer()->GetMaxBounds().y : 12.0f;
      stats.aiNearTop += ai.y > top - 1.0f;
      stats.aiWithinHalf += ai.y > top - 0.5f;
      stats.aiAbove10 += ai.y > 10.0f;
      const glm::vec3 ring = match->GetHoopFinalPosition();
      const glm::vec3 pelvis = match->GetPlayerFbxRootPosition();
      if (lastPelvis.y > ring.y && pelvis.y <= ring.y && std::abs(pelvis.x - ring.x) < ringOpening) {
        ++stats.crossings;
        pendingCrossings.push_back(now);
      }
      lastPelvis = pelvis;
      if (match->GetPlayerScore() > scoreBefore) {
        for (double at : pendingCrossings) stats.crossingsScored += now - at <= POINT_WINDOW;
        pendingCrossings.clear();
      }
    }
    if (match->GetGameFinished()) break;
  }
  if (GameplayManager* match = GameplayManager::instance) {
    stats.playerScore = match->GetPlayerScore();
    stats.aiScore = match->GetAIScore();
    stats.status = match->GetGameFinishedStatus();
  }
  engine.GetScene().Clear();
  engine.RemoveSystem(&audio);
  engine.RemoveSystem(&physics);
  phone.Unregister(engine);
  measurements.Unregister(engine);
  return stats;
}

// ---- The table --------------------------------------------------------------------------------------

struct Totals {
  int matches = 0;
  int scored = 0;
  int points = 0;
  int aiPoints = 0;
  int won = 0;
  int drawn = 0;
  int lost = 0;
  long playFrames = 0;
  long aiNearTop = 0;
  long aiWithinHalf = 0;
  long aiAbove10 = 0;
  int crossings = 0;
  int crossingsScored = 0;

  void Add(const MatchStats& s) {
    ++matches;
    scored += s.playerScore > 0;
    points += s.playerScore;
    aiPoints += s.aiScore;
    won += s.status == GameFinishedStatus::Won;
    drawn += s.status == GameFinishedStatus::Draw;
    lost += s.status == GameFinishedStatus::Lost;
    playFrames += s.playFrames;
    aiNearTop += s.aiNearTop;
    aiWithinHalf += s.aiWithinHalf;
    aiAbove10 += s.aiAbove10;
    crossings += s.crossings;
    crossingsScored += s.crossingsScored;
  }
  void Add(const Totals& t) {
    matches += t.matches;
    scored += t.scored;
    points += t.points;
    aiPoints += t.aiPoints;
    won += t.won;
    drawn += t.drawn;
    lost += t.lost;
    playFrames += t.playFrames;
    aiNearTop += t.aiNearTop;
    aiWithinHalf += t.aiWithinHalf;
    aiAbove10 += t.aiAbove10;
    crossings += t.crossings;
    crossingsScored += t.crossingsScored;
  }
};

double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

void PrintRow(const std::string& name, const Totals& t) {
  const double matches = t.matches ? double(t.matches) : 1.0;
  std::printf("%-18s %7d %9.0f%% %8.2f %8.2f %5d %5d %5d %6d/%-4d %10.1f%%\n", name.c_str(), t.matches,
              Percent(t.scored, t.matches), t.points / matches, t.aiPoints / matches, t.won, t.drawn, t.lost,
              t.crossingsScored, t.crossings, Percent(double(t.aiNearTop), double(t.playFrames)));
}

bool ParseSize(const std::string& text, int& width, int& height) {
  return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Rhythm bots and the autoplay bot against the opponent, headless, over many seeds.",
               "match_balance"};
  int seeds = 40;
  uint32_t firstSeed = 1;
  std::vector<std::string> sizes;
  std::vector<std::string> only;
  app.add_option("--seeds", seeds, "Matches per bot and screen size")->check(CLI::PositiveNumber);
  app.add_option("--first-seed", firstSeed, "Seed of the first match");
  app.add_option("--size", sizes, "Screen sizes WxH (default 540x960)");
  app.add_option("--bot", only, "Only these bots, by name");
  CLI11_PARSE(app, argc, argv);
  if (sizes.empty()) sizes.push_back("540x960");
  engine::Log::SetConsoleLevel(engine::LogLevel::Warn);

  std::printf(
      "falls->pt: the human's pelvis going down through the ring's opening, and how many of those\n"
      "were followed by the human's point within a second. AI near top: the share of play with the\n"
      "opponent's pelvis within one unit of the top bound.\n");

  std::vector<std::pair<std::string, const Rhythm*>> bots;
  for (const Rhythm& r : RHYTHMS) bots.emplace_back(r.name, &r);
  bots.emplace_back(AUTOPLAY, nullptr);
  if (!only.empty()) {
    std::erase_if(bots,
                  [&](const auto& b) { return std::find(only.begin(), only.end(), b.first) == only.end(); });
    if (bots.empty()) {
      std::cerr << "match_balance: no bot of that name\n";
      return 2;
    }
  }

  for (const std::string& size : sizes) {
    int width = 0, height = 0;
    if (!ParseSize(size, width, height)) {
      std::cerr << "match_balance: --size wants WxH, not " << size << "\n";
      return 2;
    }
    std::printf("\nScreen %dx%d (aspect %.2f), seeds %u..%u\n", width, height, double(height) / width,
                firstSeed, firstSeed + uint32_t(seeds) - 1);
    std::printf("%-18s %7s %10s %8s %8s %5s %5s %5s %11s %11s\n", "bot", "matches", ">=1 point", "mean pts",
                "opp pts", "won", "drawn", "lost", "falls->pt", "AI near top");
    Totals all;
    for (const auto& [name, rhythm] : bots) {
      Totals t;
      for (int i = 0; i < seeds; ++i) t.Add(PlayMatch(rhythm, firstSeed + uint32_t(i), width, height));
      PrintRow(name, t);
      all.Add(t);
    }
    std::printf(
        "Opponent over all %d matches: pelvis within 1 unit of the top bound %.1f%% of play, within "
        "0.5 %.1f%%, above y = 10 %.1f%%\n",
        all.matches, Percent(double(all.aiNearTop), double(all.playFrames)),
        Percent(double(all.aiWithinHalf), double(all.playFrames)),
        Percent(double(all.aiAbove10), double(all.playFrames)));
  }
  return 0;
}
