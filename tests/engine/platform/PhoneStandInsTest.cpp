// The desktop stand-ins for local notifications, push messaging and game services: what they keep in
// the data folder, how they survive restarts, and what they do with broken or unusable files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/DesktopGameServices.h"
#include "engine/platform/DesktopLocalNotifications.h"
#include "engine/platform/DesktopPushMessaging.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopGameServices;
using engine::DesktopLocalNotifications;
using engine::DesktopPushMessaging;
using engine::LocalNotification;

// The parse result is dereferenced unchecked, so pass only text that ParseIso8601 accepts.
engine::LocalDateTime Due(const char* iso) { return *engine::LocalDateTime::ParseIso8601(iso); }

LocalNotification Reminder(int id, const char* due, std::string title = "Keep on dunking!",
                           std::string text = "Come back") {
  return {id, Due(due), std::move(title), std::move(text)};
}

// A fresh data folder per test, removed afterwards.
class PhoneStandInsTest : public testing::Test {
 protected:
  // The process id and test name keep parallel runs apart, and leftovers are removed first. The
  // folder itself is not made here, so a test starts without one unless it or the service creates
  // it.
  PhoneStandInsTest() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(testing::TempDir()) / ("rr-phone-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(folder);
  }
  ~PhoneStandInsTest() override {
    // With an error code remove_all reports failure instead of throwing, and an exception leaving
    // a destructor would end the whole test program.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  void WriteFile(const char* name, const std::string& text) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a service opens the file.
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  std::string ReadFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Matches by prefix, whatever follows ".broken-". The iterator throws if the folder does not
  // exist, so call this only once something has been written there.
  std::vector<fs::path> BrokenCopies(const char* name) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().starts_with(std::string(name) + ".broken-"))
        found.push_back(entry.path());
    }
    return found;
  }
  // Goes through the static List, which takes just the folder, so it shows what is on disk and not
  // what a service object holds in memory.
  std::vector<std::string> Listed() const {
    std::vector<std::string> lines;
    for (const auto& n : DesktopLocalNotifications::List(folder).notifications)
      lines.push_back(DesktopLocalNotifications::FormatLine(n));
    return lines;
  }

  fs::path folder;
  // Lives as long as the test, so it gathers lines from all the services a test creates, one after
  // another.
  engine::LogCapture log;
};

TEST_F(PhoneStandInsTest, ASecondSchedulingUnderAnIdReplacesTheFirstAndSurvivesARestart) {
  {
    // The inner scope destroys this service before the second one is built, which stands for a
    // restart.
    DesktopLocalNotifications first(folder);
    EXPECT_TRUE(first.Initialize());
    first.Schedule(Reminder(1, "2025-06-12T12:00:00"));
    first.Schedule(Reminder(3, "2025-06-11T09:00:00", "Daily Reward", "Day 1"));
  }
  DesktopLocalNotifications second(folder);
  EXPECT_TRUE(second.Initialize());
  EXPECT_EQ(second.GetScheduled().size(), 2u) << "what the first run scheduled is back";
  second.Schedule(Reminder(1, "2025-06-13T12:00:00"));
  // Id 1 comes first though it is due two days after id 3, so the listing does not go by due time.
  // Its new date shows that the second Schedule replaced the stored entry.
  EXPECT_EQ(Listed(), (std::vector<std::string>{"1\t2025-06-13T12:00:00\tKeep on dunking!\tCome back",
                                                "3\t2025-06-11T09:00:00\tDaily Reward\tDay 1"}));
}

TEST_F(PhoneStandInsTest, TwoRunsOnOneFolderKeepEachOthersNotifications) {
  DesktopLocalNotifications a(folder);
  DesktopLocalNotifications b(folder);
  a.Initialize();
  b.Initialize();
  a.Schedule(Reminder(1, "2025-06-12T12:00:00"));
  // b was initialized before a scheduled anything, so the listing reaches two only if b's write
  // takes in what a has put in the file meanwhile.
  b.Schedule(Reminder(3, "2025-06-11T09:00:00"));
  EXPECT_EQ(DesktopLocalNotifications::List(folder).notifications.size(), 2u);
}

TEST_F(PhoneStandInsTest, TextWithTabsLineBreaksAndBackslashesComesBackWhole) {
  const std::string title = "Tab\there";
  // Holds a real line break and carriage return as well as a backslash followed by the letter t,
  // which must not come back as a tab.
  const std::string text = "two\nlines \\ and \r a\\tbackslash-t, Don\u2019t";
  {
    DesktopLocalNotifications service(folder);
    service.Schedule(Reminder(7, "2025-06-12T12:00:00", title, text));
  }
  const auto listing = DesktopLocalNotifications::List(folder);
  ASSERT_EQ(listing.notifications.size(), 1u);
  EXPECT_EQ(listing.notifications[0].title, title);
  EXPECT_EQ(listing.notifications[0].text, text);
  // Listed, a notification stays on one line whatever its text holds.
  const std::string line = DesktopLocalNotifications::FormatLine(listing.notifications[0]);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  // Control characters and backslashes appear as \xNN: the tab is \x09, the line break \x0a, and a
  // typed backslash \x5c, so a typed "\t" reads \x5ct and cannot be taken for a real tab. The
  // curly apostrophe is not ASCII and passes unchanged.
  EXPECT_EQ(
      line,
      "7\t2025-06-12T12:00:00\tTab\\x09here\ttwo\\x0alines \\x5c and \\x0d a\\x5ctbackslash-t, Don\u2019t");
}

TEST_F(PhoneStandInsTest, BrokenLinesAreReportedTheGoodOnesKeptAndTheOldFileCopiedAside) {
  const std::string broken =
      "# Rim Rivals scheduled notifications\n"
      "1\t2025-06-12T12:00:00\tKeep on dunking!\tCome back\n"
      "x\t2025-06-12T12:00:00\tBad id\tText\n"
      "3\tsoon\tBad time\tText\n"
      "4\tonly two fields\n"
      "5\t2025-06-12T12:00:00\tBad escape \\q\tText\n";
  WriteFile(DesktopLocalNotifications::FILE_NAME, broken);
  // The '#' line is no problem and the first entry is good. The other four fail on a non-numeric
  // id, an unreadable time, a missing field and the unknown escape \q.
  EXPECT_EQ(DesktopLocalNotifications::List(folder).problems.size(), 4u);

  DesktopLocalNotifications service(folder);
  EXPECT_TRUE(service.Initialize()) << "the service still works with the good lines";
  EXPECT_TRUE(log.Contains("has 4 broken line(s)"));
  service.Schedule(Reminder(2, "2025-06-20T08:00:00"));

  // The good id 1 from the old file and the new id 2.
  EXPECT_EQ(Listed().size(), 2u);
  EXPECT_TRUE(DesktopLocalNotifications::List(folder).problems.empty()) << "the file is whole again";
  const auto copies = BrokenCopies(DesktopLocalNotifications::FILE_NAME);
  // One copy, though the broken file was read more than once before Schedule rewrote it.
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadFile(copies[0]), broken) << "nothing the player had is lost";
}

TEST_F(PhoneStandInsTest, AFileThatCannotBeReadIsNeverOverwritten) {
  // A folder where the file should be: it exists, and reading it fails.
  fs::create_directories(folder / DesktopLocalNotifications::FILE_NAME / "inside");
  DesktopLocalNotifications service(folder);
  EXPECT_FALSE(service.Initialize());
  service.Schedule(Reminder(1, "2025-06-12T12:00:00"));
  EXPECT_EQ(service.GetScheduled().size(), 1u) << "kept for this session";
  // The inner folder is a marker: it would be gone if the service had cleared the path to write
  // its own file.
  EXPECT_TRUE(fs::exists(folder / DesktopLocalNotifications::FILE_NAME / "inside"));
  // Unlike a missing file, which lists as readable and empty, one that exists but fails to read is
  // flagged.
  EXPECT_FALSE(DesktopLocalNotifications::List(folder).readable);
  EXPECT_TRUE(log.Contains("cannot be read"));
}

TEST_F(PhoneStandInsTest, AFolderThatCannotBeMadeKeepsNotificationsForTheSessionOnly) {
  WriteFile("plain-file", "not a folder");
  // A path that runs through a plain file cannot be created whatever rights the user has, so the
  // test also holds when run as root.
  DesktopLocalNotifications service(folder / "plain-file" / "save");
  EXPECT_FALSE(service.Initialize());
  service.Schedule(Reminder(1, "2025-06-12T12:00:00"));
  EXPECT_EQ(service.GetScheduled().size(), 1u);
  EXPECT_TRUE(log.Contains("cannot create the folder"));
}

TEST_F(PhoneStandInsTest, AnImpossibleDueTimeIsRefused) {
  DesktopLocalNotifications service(folder);
  LocalNotification n = Reminder(1, "2025-06-12T12:00:00");
  // Changed after parsing, so the date does not pass through ParseIso8601 and Schedule itself has
  // to refuse it.
  n.due.day = 31;  // 31 June
  service.Schedule(n);
  EXPECT_TRUE(service.GetScheduled().empty());
  EXPECT_TRUE(log.Contains("no real date and time"));
}

TEST_F(PhoneStandInsTest, ListingAMissingFileChangesNothingOnDisk) {
  const auto listing = DesktopLocalNotifications::List(folder);
  EXPECT_TRUE(listing.readable);
  EXPECT_TRUE(listing.notifications.empty());
  EXPECT_TRUE(DesktopGameServices::List(folder).scores.empty());
  // Holds because the fixture leaves the folder unmade; both List calls must only look, without
  // creating it.
  EXPECT_FALSE(fs::exists(folder));
}

// Push messaging ----------------------------------------------------------------------------------

// Records the tokens and the data of the messages a stand-in hands out.
struct PushListener {
  // Both handlers capture this, so a listener must stay where it was built and must not be copied
  // or moved.
  explicit PushListener(DesktopPushMessaging& push)
      : tokenConnection(push.TokenReceived().Connect([this](const std::string& t) { tokens.push_back(t); })),
        messageConnection(push.MessageReceived().Connect(
            [this](const engine::PushMessage& m) { messages.push_back(m.data); })) {}
  // Declared before the connections on purpose: members are built in this order and destroyed in
  // reverse, so the vectors exist for as long as the handlers can write to them.
  std::vector<std::string> tokens;
  std::vector<engine::PushData> messages;
  engine::ScopedConnection tokenConnection;
  engine::ScopedConnection messageConnection;
};

TEST_F(PhoneStandInsTest, TheTokenIsMadeOnceKeptPrivateAndNeverLogged) {
  std::string token;
  {
    DesktopPushMessaging push(folder);
    PushListener listener(push);
    push.DeliverPending();
    // A second delivery in the same run must not hand the token out again.
    push.DeliverPending();
    ASSERT_EQ(listener.tokens.size(), 1u) << "one token a run";
    token = listener.tokens[0];
  }
  // The token is text with two characters for each byte.
  EXPECT_EQ(token.size(), 2 * DesktopPushMessaging::TOKEN_BYTES);
  // The struct keyword is needed because the function stat hides the type of the same name.
  struct stat info {};
  ASSERT_EQ(stat((folder / DesktopPushMessaging::TOKEN_FILE_NAME).c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions; 0600 is read and write for the
  // owner, nothing for group and others.
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "only the player's account reads it";

  DesktopPushMessaging again(folder);
  PushListener listener(again);
  again.DeliverPending();
  ASSERT_EQ(listener.tokens.size(), 1u);
  EXPECT_EQ(listener.tokens[0], token) << "the second start keeps the first start's token";
  // The log was not cleared between the two runs, so this covers making the token as well as
  // loading it.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

TEST_F(PhoneStandInsTest, ABrokenTokenFileIsCopiedAsideAndReplaced) {
  WriteFile(DesktopPushMessaging::TOKEN_FILE_NAME, "# token\nnot-a-token\n");
  DesktopPushMessaging push(folder);
  PushListener listener(push);
  push.DeliverPending();
  ASSERT_EQ(listener.tokens.size(), 1u);
  EXPECT_EQ(listener.tokens[0].size(), 2 * DesktopPushMessaging::TOKEN_BYTES);
  EXPECT_EQ(BrokenCopies(DesktopPushMessaging::TOKEN_FILE_NAME).size(), 1u);
  // The token handed out must be the one now stored, or the next start would report a different
  // one.
  EXPECT_NE(ReadFile(folder / DesktopPushMessaging::TOKEN_FILE_NAME).find(listener.tokens[0]),
            std::string::npos);
}

TEST_F(PhoneStandInsTest, AMessageWaitsForItsFirstListenerAndIsLoggedEscaped) {
  DesktopPushMessaging push(folder);
  push.Queue({{{"hackerupdate", "1"}, {"note", "line\nFAKE LOG LINE"}}});
  // With no listener connected, delivery has to leave the message queued rather than drop it.
  push.DeliverPending();
  EXPECT_FALSE(log.Contains("Push message delivered")) << "nobody listens yet";

  PushListener listener(push);
  push.DeliverPending();
  push.DeliverPending();
  ASSERT_EQ(listener.messages.size(), 1u) << "delivered once";
  // The listener gets the raw line break, while the log below shows it as \x0a; escaping belongs
  // to the log text alone.
  EXPECT_EQ(listener.messages[0], (engine::PushData{{"hackerupdate", "1"}, {"note", "line\nFAKE LOG LINE"}}))
      << "the data reaches the game as it came";
  EXPECT_TRUE(log.Contains("Push message delivered: hackerupdate=1, note=line\\x0aFAKE LOG LINE"));
  for (const auto& line : log.Lines()) EXPECT_EQ(line.find('\n'), std::string::npos);
}

// Game services -----------------------------------------------------------------------------------

struct Outcome {
  // Counted apart from success, because a handler that was never called would otherwise look like
  // one called with false.
  int calls = 0;
  bool success = false;
  engine::GameServicesClient::ResultHandler Handler() {
    // Captures this, so the Outcome must outlive the call that holds its handler.
    return [this](bool ok) {
      ++calls;
      success = ok;
    };
  }
};

TEST_F(PhoneStandInsTest, SignInFollowsTheSwitchAndNothingIsReportedWithoutIt) {
  for (bool available : {true, false}) {
    SCOPED_TRACE(available ? "on" : "off");
    // Cleared each round so that the empty-log check judges this round alone.
    log.Clear();
    DesktopGameServices services({.folder = folder, .available = available, .playerName = "Local"});
    Outcome signIn;
    services.Authenticate(signIn.Handler());
    // Checked right after the call, so the handler has to run before Authenticate returns.
    EXPECT_EQ(signIn.calls, 1);
    EXPECT_EQ(signIn.success, available);
    EXPECT_TRUE(log.Lines().empty()) << "the game logs the outcome, the client does not";
    Outcome report;
    services.ReportScore(10, "scores", report.Handler());
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.success, available);
  }
  // Both rounds share the folder: the one score is from the signed-in round, so the other wrote
  // nothing.
  EXPECT_EQ(DesktopGameServices::List(folder).scores.size(), 1u);
}

TEST_F(PhoneStandInsTest, ScoresAreKeptRankedPerLeaderboardAcrossRuns) {
  {
    DesktopGameServices first({.folder = folder, .available = true, .playerName = "Ana"});
    // An empty handler is allowed where the outcome does not matter.
    first.Authenticate({});
    for (std::int64_t score : {30, 70, 50}) first.ReportScore(score, "scores", {});
    first.ReportScore(5, "dunks", {});
  }
  DesktopGameServices second({.folder = folder, .available = true, .playerName = "Bo"});
  second.Authenticate({});
  Outcome report;
  // 2^40 is 1099511627776, too large for 32 bits, so a narrowed score would show in the listing.
  second.ReportScore(std::int64_t{1} << 40, "scores", report.Handler());
  EXPECT_TRUE(report.success);
  // Boards come in name order and ranks restart at 1 on each. The scores reported as 30, 70, 50
  // are listed from the highest down, each with the name of the player who made it.
  EXPECT_EQ(DesktopGameServices::FormatLines(DesktopGameServices::List(folder)),
            (std::vector<std::string>{"dunks\t1\t5\tAna", "scores\t1\t1099511627776\tBo",
                                      "scores\t2\t70\tAna", "scores\t3\t50\tAna", "scores\t4\t30\tAna"}));
}

TEST_F(PhoneStandInsTest, EachLeaderboardKeepsOnlyItsBestScores) {
  DesktopGameServices services({.folder = folder, .available = true, .playerName = "Ana"});
  services.Authenticate({});
  const int reports = static_cast<int>(DesktopGameServices::MAX_SCORES_PER_BOARD) + 5;
  // Scores run from 0 to the limit plus 4, so the five lowest, 0 to 4, drop out and 5 is the last
  // one kept.
  for (int i = 0; i < reports; ++i) services.ReportScore(i, "scores", {});
  const auto scores = DesktopGameServices::List(folder).scores;
  ASSERT_EQ(scores.size(), DesktopGameServices::MAX_SCORES_PER_BOARD);
  EXPECT_EQ(scores.front().score, reports - 1);
  EXPECT_EQ(scores.back().score, 5);
}

TEST_F(PhoneStandInsTest, AScoreThatCannotBeKeptIsReportedAsFailed) {
  DesktopGameServices services({.folder = folder, .available = true, .playerName = "Ana"});
  services.Authenticate({});
  Outcome emptyId;
  // Signed in already, so the empty leaderboard id is the only reason left to fail.
  services.ReportScore(1, "", emptyId.Handler());
  EXPECT_FALSE(emptyId.success);

  // A folder in place of the score file makes reading fail, and the report must then fail without
  // touching it.
  fs::create_directories(folder / DesktopGameServices::FILE_NAME / "inside");
  Outcome unreadable;
  services.ReportScore(1, "scores", unreadable.Handler());
  EXPECT_EQ(unreadable.calls, 1);
  EXPECT_FALSE(unreadable.success);
  EXPECT_TRUE(fs::exists(folder / DesktopGameServices::FILE_NAME / "inside")) << "left as it is";
}

TEST_F(PhoneStandInsTest, ABrokenLeaderboardLineIsCopiedAsideAndTheRestKept) {
  const std::string broken = "# scores\nscores\t12\tAna\nscores\ttwelve\tAna\n";
  WriteFile(DesktopGameServices::FILE_NAME, broken);
  DesktopGameServices services({.folder = folder, .available = true, .playerName = "Bo"});
  services.Authenticate({});
  Outcome report;
  services.ReportScore(20, "scores", report.Handler());
  EXPECT_TRUE(report.success);
  // The good score of 12 survives and ranks below the new 20; only the line with "twelve" is
  // dropped.
  EXPECT_EQ(DesktopGameServices::FormatLines(DesktopGameServices::List(folder)),
            (std::vector<std::string>{"scores\t1\t20\tBo", "scores\t2\t12\tAna"}));
  const auto copies = BrokenCopies(DesktopGameServices::FILE_NAME);
  ASSERT_EQ(copies.size(), 1u);
  // The copy must match the old file byte for byte, header and bad line included.
  EXPECT_EQ(ReadFile(copies[0]), broken);
}

}  // namespace
