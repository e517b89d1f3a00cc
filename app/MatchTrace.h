#pragma once
// Writes a run as JSON lines: one object per match event and per screen event, and samples of both
// characters' root bones ten times a second of game time. Numbers have a fixed format, so the same run
// gives the same bytes. Lines of an instant replay carry "replay":true.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rr {

class MatchTrace {
 public:
  /// Samples per second of game time.
  static constexpr int SAMPLES_PER_SECOND = 10;

  /// What a point line adds while the match is kept for its replay: the fixed step the point came in
  /// and both characters' root bones then; a replayed point also names the match's frame it repeats.
  struct PointDetail {
    uint64_t step = 0;
    glm::vec3 playerAt{0, 0, 0};
    glm::vec3 aiAt{0, 0, 0};
    std::optional<long long> matchFrame;
  };

  explicit MatchTrace(std::ostream& out) : out(out) {}

  /// The arena was reset for a match of the tournament's `round`, or for a friendly match, whose lines
  /// say "friendly":true (its second player's side is "ai", as the computer's is in a tournament).
  void Reset(long long frame, int round, bool friendly);
  /// The countdown begins.
  void Countdown(long long frame, int seconds);
  /// Play begins: the countdown is over.
  void Start(long long frame);
  /// A jump; a replayed one names the match's frame it repeats.
  void Jump(long long frame, bool isPlayer, bool isRight, std::optional<long long> matchFrame = {});
  void Point(long long frame, bool isPlayer, int playerScore, int aiScore, float timeLeft,
             const PointDetail* detail = nullptr);
  void Finish(long long frame, std::string_view result, int playerScore, int aiScore, float timeLeft,
              int tournamentStatus, bool friendly);
  /// An arena diamond appeared at `position`, or was picked up (in the match, or in its replay).
  void Diamond(long long frame, const glm::vec3& position, bool replay = false);
  void Pickup(long long frame, bool isPlayer, bool replay = false);
  /// A rewarded video's result reached the screen that asked for it.
  void Ad(long long frame, std::string_view placement, bool result);
  /// The stored diamond balance changed by `change` to `balance`.
  void Diamonds(long long frame, long long change, int balance);
  void Sample(long long frame, double gameTime, float timeLeft, const glm::vec3& player, const glm::vec3& ai,
              bool replay = false);
  /// The instant replay begins, repeating the match's frames `from` to `to`, or is over.
  void ReplayStart(long long frame, long long from, long long to);
  void ReplayEnd(long long frame);
  /// A screen was opened with these arguments.
  void Menu(long long frame, std::string_view type, std::string_view arguments);
  /// A screen settled; its tappable buttons by node name with their centres in window pixels (top-left
  /// origin).
  void MenuReady(long long frame, std::string_view type,
                 const std::vector<std::pair<std::string, glm::vec2>>& buttons);
  /// A button of a screen was pressed.
  void Button(long long frame, std::string_view screen, std::string_view name);
  /// A random unlock of the customization screen: a hoop or a character, its catalog index and the
  /// price paid.
  void Unlock(long long frame, bool isHoop, int index, int price);
  /// A character or hoop was chosen to play with.
  void Select(long long frame, bool isHoop, int index);

  /// True when a sample is due at `gameTime` (and marks it taken).
  bool SampleDue(double gameTime);

  /// Fixed formatting: three decimals, no exponent, "-0.000" written as "0.000".
  static std::string Number(double value);

 private:
  void Line(long long frame, std::string_view event, const std::string& rest);

  std::ostream& out;
  long long nextSample = 0;
};

}  // namespace rr
