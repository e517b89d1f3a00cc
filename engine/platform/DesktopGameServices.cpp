/*
 * Keeps leaderboard scores in a record file that is read again for every report, with no copy held
 * in memory. ReportScore needs an earlier successful Authenticate; it lists the file, adds the
 * score, ranks and trims the boards, and writes everything back. List parses and ranks the same
 * file without changing it, and FormatLines numbers its result.
 */
#include "engine/platform/DesktopGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/LogSafe.h"

namespace engine {

namespace {

constexpr const char* DESCRIPTION = "Rim Rivals leaderboard scores: leaderboard id, score, player";
// Must match the columns ReportScore writes, or its own lines would be read back as broken.
constexpr size_t FIELDS = 3;
constexpr const char* FALLBACK_PLAYER = "Player";

std::string AccountName() {
  passwd entry{};
  passwd* found = nullptr;
  std::vector<char> buffer(4096);
  // A zero result can still mean that no entry was found, hence the test of found. The name lies
  // in the local buffer and is copied into the returned string before that goes away.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      *found->pw_name)
    return found->pw_name;
  return FALLBACK_PLAYER;
}

std::optional<LeaderboardScore> FromRecord(const RecordFile::Record& record, std::string& problem) {
  const auto& f = record.fields;
  if (f.size() != FIELDS) {
    problem = fmt::format("line {}: expected {} fields, found {}", record.line, FIELDS, f.size());
    return std::nullopt;
  }
  LeaderboardScore s{f[0], 0, f[2]};
  const auto [end, ec] = std::from_chars(f[1].data(), f[1].data() + f[1].size(), s.score);
  // The end check refuses trailing text: "120x" parses as 120 but stops at the x. A score too
  // large for 64 bits sets ec. An empty player name is accepted.
  if (f[0].empty() || f[1].empty() || ec != std::errc() || end != f[1].data() + f[1].size()) {
    problem = fmt::format("line {}: expected a leaderboard id and a whole-number score", record.line);
    return std::nullopt;
  }
  return s;
}

// Best first on each leaderboard, the earlier of equal scores first; at most the kept number a board.
void Rank(std::vector<LeaderboardScore>& scores) {
  // Stable, so equal scores keep their order in the vector; a new score is appended last and
  // therefore ranks below older equal ones.
  std::stable_sort(scores.begin(), scores.end(), [](const LeaderboardScore& a, const LeaderboardScore& b) {
    if (a.leaderboardId != b.leaderboardId) return a.leaderboardId < b.leaderboardId;
    return a.score > b.score;
  });
  std::map<std::string, size_t> kept;
  std::erase_if(scores, [&](const LeaderboardScore& s) {
    // Counts per board in sorted order, so it must follow the sort: on a board of 101 scores the
    // last one counts 101 > 100 and is removed.
    return ++kept[s.leaderboardId] > DesktopGameServices::MAX_SCORES_PER_BOARD;
  });
}

}  // namespace

DesktopGameServices::DesktopGameServices(GameServicesDef d) : def(std::move(d)) {
  if (def.playerName.empty()) def.playerName = AccountName();
}

void DesktopGameServices::Authenticate(ResultHandler done) {
  // Each call sets the state afresh, and done runs before this returns.
  signedIn = def.available;
  if (done) done(signedIn);
}

DesktopGameServices::Listing DesktopGameServices::List(const std::filesystem::path& folder) {
  const RecordFile::Contents contents = RecordFile(folder / FILE_NAME, DESCRIPTION).Read();
  Listing listing;
  listing.readable = contents.readable;
  listing.why = contents.why;
  listing.problems = contents.problems;
  for (const auto& record : contents.records) {
    std::string problem;
    if (auto s = FromRecord(record, problem))
      listing.scores.push_back(std::move(*s));
    else
      listing.problems.push_back(std::move(problem));
  }
  // Lines in the file may be in any order, so they are ranked on reading as well.
  Rank(listing.scores);
  return listing;
}

std::vector<std::string> DesktopGameServices::FormatLines(const Listing& listing) {
  std::vector<std::string> lines;
  std::map<std::string, size_t> ranks;
  for (const auto& s : listing.scores) {
    lines.push_back(fmt::format("{}\t{}\t{}\t{}", LogSafe(s.leaderboardId, std::string::npos),
                                ++ranks[s.leaderboardId], s.score, LogSafe(s.player, std::string::npos)));
  }
  return lines;
}

void DesktopGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                      ResultHandler done) {
  auto finish = [&](bool ok) {
    if (done) done(ok);
  };
  if (!signedIn) {
    Log::Info("Leaderboard: score not reported: no player is signed in");
    return finish(false);
  }
  if (leaderboardId.empty()) {
    Log::Error("Leaderboard: score not reported: the leaderboard id is empty");
    return finish(false);
  }
  const RecordFile file(def.folder / FILE_NAME, DESCRIPTION);
  // Reading afresh brings in scores another run has written since the last report.
  Listing listing = List(def.folder);
  std::string why;
  if (!listing.readable) {
    Log::Error("Leaderboard: {} cannot be read ({}); it is left as it is and the score is not kept",
               file.GetPath().string(), listing.why);
    return finish(false);
  }
  if (!listing.problems.empty()) {
    Log::Error("Leaderboard: {} has {} broken line(s), the first {}; the other lines are kept",
               file.GetPath().string(), listing.problems.size(), listing.problems.front());
    // The rewrite below holds only the lines that parsed, so the broken file must be copied first;
    // if that fails, nothing is written.
    auto copy = file.KeepBrokenCopy(why);
    if (!copy) {
      Log::Error("Leaderboard: cannot keep a copy of {} ({}); the score is not kept", file.GetPath().string(),
                 why);
      return finish(false);
    }
    Log::Warn("Leaderboard: the broken file is kept as {}", copy->string());
  }
  listing.scores.push_back({leaderboardId, score, def.playerName});
  Rank(listing.scores);
  std::vector<std::vector<std::string>> records;
  for (const auto& s : listing.scores)
    records.push_back({s.leaderboardId, std::to_string(s.score), s.player});
  if (!file.Write(records, why)) {
    Log::Error("Leaderboard: {} cannot be written ({}); the score is not kept", file.GetPath().string(), why);
    return finish(false);
  }
  // True means the file was written, whatever rank the new score reached.
  finish(true);
}

}  // namespace engine
