/*
 * Shows a random word of praise that rises while fading in, then fades out. ShowWord moves the
 * idle state to rising, and Update carries it through fading back to idle, with one delay counter
 * timing both phases. A match reset hides the word and returns to idle from any phase.
 */
#include "game/match/Encourage.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/ReferenceMap.h"
#include "engine/render/TextMesh.h"
#include "game/ExecutionOrder.h"
#include "game/match/GameplayManager.h"

namespace game {

namespace {

// Local positions of the word: where it appears and where it rises to.
constexpr glm::vec3 START_POSITION{0, 1.5f, -8};
constexpr glm::vec3 TOP_POSITION{0, 4.5f, -8};
// Fractions per second of the remaining way to the target.
constexpr float RISE_RATE = 4;
constexpr float FADE_IN_RATE = 6;
constexpr float FADE_OUT_RATE = 3;
// Seconds of each of the two visible phases.
constexpr float PHASE_TIME = 2;

const std::vector<std::string> PRAISE_WORDS = {"BoooYAH!",  "Aweeesome!",  "Excellent!", "PRO!",
                                               "Good Job!", "Dunktastic!", "Slam!",      "Dunked!",
                                               "Wow!!",     "Incredible!"};

}  // namespace

int Encourage::ExecutionOrder() const { return ExecutionOrders::MATCH_COMPONENTS; }

void Encourage::Start() {
  if (GameplayManager* match = GameplayManager::instance)
    initConnection = match->GameplayInit().Connect([this](int value) { Init(value); });
  // Filled before ResetWord, which draws from this list.
  words = PRAISE_WORDS;
  ResetWord();
}

void Encourage::RemapReferences(engine::ReferenceMap& map) { map(word); }

void Encourage::ResetWord() {
  delay = 0;
  GetNode().SetLocalPosition(START_POSITION);
  if (engine::TextMesh* text = word.Get()) {
    if (!words.empty())
      text->text = words[size_t(engine::Engine::Get().GetRandom().Range(0, int(words.size())))];
    text->color = {1, 1, 1, 0};
  }
}

void Encourage::Init(int) {
  ResetWord();
  status = STATUS_IDLE;
}

void Encourage::ShowWord() {
  // A request during the roughly four seconds of a showing is dropped, so the running word is not
  // cut off. ResetWord is needed here because the last showing left the node at the top.
  if (status != STATUS_IDLE) return;
  ResetWord();
  status = STATUS_RISING;
}

void Encourage::Update() {
  if (status == STATUS_IDLE) return;
  const float dt = engine::Engine::Get().GetTime().GetDeltaTime();
  engine::TextMesh* text = word.Get();
  engine::Node& node = GetNode();
  if (status == STATUS_RISING) {
    // Each frame covers a share of the remaining way: at 60 frames a second 4/60, so the first
    // step goes from 1.5 to 1.7 and later ones shrink. The cap at 1 stops a frame longer than a
    // quarter second from overshooting.
    node.SetLocalPosition(glm::mix(node.GetLocalPosition(), TOP_POSITION, std::min(1.0f, dt * RISE_RATE)));
    if (text) text->color = glm::mix(text->color, glm::vec4(1, 1, 1, 1), std::min(1.0f, dt * FADE_IN_RATE));
    delay += dt;
    if (delay > PHASE_TIME) {
      status = STATUS_FADING;
      delay = 0;
    }
  } else {
    if (text) {
      const glm::vec4 clear{text->color.r, text->color.g, text->color.b, 0};
      text->color = glm::mix(text->color, clear, std::min(1.0f, dt * FADE_OUT_RATE));
    }
    delay += dt;
    if (delay > PHASE_TIME) {
      // Back to idle with the next word ready, invisible (the position stays where it rose to).
      delay = 0;
      if (text && !words.empty())
        text->text = words[size_t(engine::Engine::Get().GetRandom().Range(0, int(words.size())))];
      // The fade only approaches zero, with about 0.2% left after two seconds at 60 frames a
      // second, so alpha is cleared outright.
      if (text) text->color = {1, 1, 1, 0};
      status = STATUS_IDLE;
    }
  }
}

}  // namespace game
