/*
 * Turns the events of a run into JSON lines on the stream given to the constructor. An event
 * method builds the tail of one object as text, each field led by its own comma, and hands it to
 * Line, which adds the frame, the event name and the closing brace. Coordinates and times pass
 * through Number, so equal values give equal text. The stream is only referenced, so it must
 * outlive the trace. Apart from the stream, the only state is the index of the next sample, which
 * SampleDue moves forward; Sample itself does not check it.
 */
#include "app/MatchTrace.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/JsonWriter.h"

namespace rr {

namespace {

// Gives a JSON array of three numbers: (1, -0.0001, 2.5) becomes [1.000,0.000,2.500]. A coordinate
// that is not finite becomes null, and the array keeps its three places.
std::string Vec(const glm::vec3& v) {
  // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "[" + a temporary.
  std::string text = "[";
  text += MatchTrace::Number(v.x);
  text += ",";
  text += MatchTrace::Number(v.y);
  text += ",";
  text += MatchTrace::Number(v.z);
  text += "]";
  return text;
}

const char* Who(bool isPlayer) { return isPlayer ? "\"player\"" : "\"ai\""; }

// Starts with a comma so that it can follow other fields, or be the whole tail as in ReplayEnd.
// When false it adds nothing, so a reader must take a missing "replay" as false.
const char* Replayed(bool replay) { return replay ? ",\"replay\":true" : ""; }

const char* Kind(bool isHoop) { return isHoop ? "\"hoop\"" : "\"character\""; }

}  // namespace

std::string MatchTrace::Number(double value) {
  // JSON has no notation for infinity or NaN.
  if (!std::isfinite(value)) return "null";
  // Room for the longest float in this format: 39 digits, a sign, the point and three decimals.
  char text[64];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s(text);
  // Rounding can leave a negative zero, which would differ from a positive one for no reason.
  if (s == "-0.000") s = "0.000";
  return s;
}

// `rest` must be empty or start with a comma, and hold complete JSON fields. `event` is written
// without escaping, so it has to be a plain word. The line ends with "\n" and not std::endl, so it
// is not flushed here.
void MatchTrace::Line(long long frame, std::string_view event, const std::string& rest) {
  out << "{\"frame\":" << frame << ",\"event\":\"" << event << "\"" << rest << "}\n";
}

namespace {

// Only a friendly match's lines carry the mark, so a tournament's trace reads as it always did.
const char* FriendlyMark(bool friendly) { return friendly ? ",\"friendly\":true" : ""; }

}  // namespace

void MatchTrace::Reset(long long frame, int round, bool friendly) {
  Line(frame, "reset", ",\"round\":" + std::to_string(round) + FriendlyMark(friendly));
}

void MatchTrace::Countdown(long long frame, int seconds) {
  Line(frame, "countdown", ",\"seconds\":" + std::to_string(seconds));
}

void MatchTrace::Start(long long frame) { Line(frame, "start", ""); }

// The presence of `matchFrame` is what marks a jump as replayed; there is no separate flag to keep
// in step with it.
void MatchTrace::Jump(long long frame, bool isPlayer, bool isRight, std::optional<long long> matchFrame) {
  std::string rest =
      std::string(",\"who\":") + Who(isPlayer) + ",\"side\":\"" + (isRight ? "right" : "left") + "\"";
  if (matchFrame) rest += ",\"matchFrame\":" + std::to_string(*matchFrame) + Replayed(true);
  Line(frame, "jump", rest);
}

void MatchTrace::Point(long long frame, bool isPlayer, int playerScore, int aiScore, float timeLeft,
                       const PointDetail* detail) {
  std::string rest = std::string(",\"who\":") + Who(isPlayer) + ",\"player\":" + std::to_string(playerScore) +
                     ",\"ai\":" + std::to_string(aiScore) + ",\"timeLeft\":" + Number(timeLeft);
  // Without `detail` the line ends after the time left. With it, the replay mark still depends on
  // `matchFrame`, so a point of the live match can carry its step and positions without being
  // marked.
  if (detail) {
    rest += ",\"step\":" + std::to_string(detail->step) + ",\"playerAt\":" + Vec(detail->playerAt) +
            ",\"aiAt\":" + Vec(detail->aiAt);
    if (detail->matchFrame) rest += ",\"matchFrame\":" + std::to_string(*detail->matchFrame) + Replayed(true);
  }
  Line(frame, "point", rest);
}

// `result` goes between quotation marks as it is, so it must hold no quotation mark, backslash or
// control character.
void MatchTrace::Finish(long long frame, std::string_view result, int playerScore, int aiScore,
                        float timeLeft, int tournamentStatus, bool friendly) {
  Line(frame, "finish",
       ",\"result\":\"" + std::string(result) + "\",\"player\":" + std::to_string(playerScore) +
           ",\"ai\":" + std::to_string(aiScore) + ",\"timeLeft\":" + Number(timeLeft) +
           ",\"tournamentStatus\":" + std::to_string(tournamentStatus) + FriendlyMark(friendly));
}

void MatchTrace::Diamond(long long frame, const glm::vec3& position, bool replay) {
  Line(frame, "diamond", ",\"at\":" + Vec(position) + Replayed(replay));
}

void MatchTrace::Pickup(long long frame, bool isPlayer, bool replay) {
  Line(frame, "pickup", std::string(",\"who\":") + Who(isPlayer) + Replayed(replay));
}

void MatchTrace::Ad(long long frame, std::string_view placement, bool result) {
  Line(frame, "ad",
       ",\"placement\":\"" + std::string(placement) + "\",\"result\":" + (result ? "true" : "false"));
}

void MatchTrace::Diamonds(long long frame, long long change, int balance) {
  Line(frame, "diamonds",
       ",\"change\":" + std::to_string(change) + ",\"balance\":" + std::to_string(balance));
}

void MatchTrace::Sample(long long frame, double gameTime, float timeLeft, const glm::vec3& player,
                        const glm::vec3& ai, bool replay) {
  Line(frame, "sample",
       ",\"time\":" + Number(gameTime) + ",\"timeLeft\":" + Number(timeLeft) + ",\"player\":" + Vec(player) +
           ",\"ai\":" + Vec(ai) + Replayed(replay));
}

void MatchTrace::ReplayStart(long long frame, long long from, long long to) {
  Line(frame, "replay-start",
       ",\"from\":" + std::to_string(from) + ",\"to\":" + std::to_string(to) + Replayed(true));
}

void MatchTrace::ReplayEnd(long long frame) { Line(frame, "replay-end", Replayed(true)); }

void MatchTrace::Menu(long long frame, std::string_view type, std::string_view arguments) {
  // Quote supplies the quotation marks itself, so none are written around its result.
  Line(frame, "menu",
       ",\"type\":" + engine::JsonWriter::Quote(type) + ",\"args\":" + engine::JsonWriter::Quote(arguments));
}

void MatchTrace::MenuReady(long long frame, std::string_view type,
                           const std::vector<std::pair<std::string, glm::vec2>>& buttons) {
  std::string list = "[";
  for (const auto& [name, pixel] : buttons) {
    // The opening bracket counts as one character, so a longer list already holds a button and
    // needs a comma. No buttons give "[]".
    if (list.size() > 1) list += ",";
    list += "{\"name\":" + engine::JsonWriter::Quote(name) + ",\"x\":" + Number(pixel.x) +
            ",\"y\":" + Number(pixel.y) + "}";
  }
  list += "]";
  Line(frame, "menu-ready", ",\"type\":" + engine::JsonWriter::Quote(type) + ",\"buttons\":" + list);
}

void MatchTrace::Button(long long frame, std::string_view screen, std::string_view name) {
  Line(frame, "button",
       ",\"screen\":" + engine::JsonWriter::Quote(screen) + ",\"name\":" + engine::JsonWriter::Quote(name));
}

void MatchTrace::Unlock(long long frame, bool isHoop, int index, int price) {
  Line(frame, "unlock",
       std::string(",\"kind\":") + Kind(isHoop) + ",\"index\":" + std::to_string(index) +
           ",\"price\":" + std::to_string(price));
}

void MatchTrace::Select(long long frame, bool isHoop, int index) {
  Line(frame, "select", std::string(",\"kind\":") + Kind(isHoop) + ",\"index\":" + std::to_string(index));
}

// Sample n is due from n / SAMPLES_PER_SECOND seconds on. A true result moves the mark, so ask
// once per frame and write the sample when told to. The mark follows game time over the whole run;
// Reset leaves it alone.
bool MatchTrace::SampleDue(double gameTime) {
  // A small tolerance keeps 0.1-second steps of float time from slipping a frame.
  if (gameTime * SAMPLES_PER_SECOND + 1e-6 < static_cast<double>(nextSample)) return false;
  // Counts from the current time and not from the last sample, so a long frame gives one sample
  // and no burst to catch up. At 0.57 s the product is 5.7, the floor 5 and the next sample 6, due
  // at 0.6 s.
  nextSample = static_cast<long long>(std::floor(gameTime * SAMPLES_PER_SECOND + 1e-6)) + 1;
  return true;
}

}  // namespace rr
