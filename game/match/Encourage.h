#pragma once
// The praise word that rises and fades in when the human scores, holds, then fades out: about 4 s in
// all, and a point scored meanwhile shows no second word. A child "Encourage" of the match screen.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class TextMesh;
}

namespace game {

class Encourage : public engine::ComponentT<Encourage> {
 public:
  /// Idle (invisible), rising and fading in, fading out.
  static constexpr int STATUS_IDLE = 0;
  static constexpr int STATUS_RISING = 1;
  static constexpr int STATUS_FADING = 2;

  int status = STATUS_IDLE;
  /// The praise words, shown as they stand; filled when created.
  std::vector<std::string> words;
  /// Where the word is shown.
  engine::Ref<engine::TextMesh> word;
  /// Seconds spent in the current status.
  float delay = 0;

  int ExecutionOrder() const override;
  /// Fills the words, resets and subscribes to GameplayInit.
  void Start() override;
  void Update() override;
  void RemapReferences(engine::ReferenceMap& map) override;

  /// Back to idle, invisible at the start point with a new word; `value` is ignored.
  void Init(int value);
  /// Starts a word, unless one is on screen.
  void ShowWord();

 private:
  void ResetWord();

  engine::ScopedConnection initConnection;
};

}  // namespace game
