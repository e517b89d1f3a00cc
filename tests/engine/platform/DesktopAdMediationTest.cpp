// The desktop rewarded video: what it reports for each availability, in game time, and what the
// view it draws on is told.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopAdMediation.h"
#include "engine/platform/RewardedVideoView.h"

namespace {

using engine::DesktopAdMediation;

// Every frame is this long, so the tests run on counted frames and not on the wall clock.
constexpr float FRAME = engine::Engine::HEADLESS_FRAME_TIME;

// Writes the view's calls and the service's reports into one journal.
class Journal : public engine::RewardedVideoView {
 public:
  std::vector<std::string> lines;
  // Kept from Open; calling it stands for the player pressing the close button.
  std::function<void()> closeButton;
  // Stays at -1 until the first Progress call.
  float lastProgress = -1;

  // The duration is cut to whole seconds, which gives the " 6" in the expected lines.
  void Open(const std::string& placement, float duration, std::function<void()> closeRequested) override {
    lines.push_back("view open " + placement + " " + std::to_string(static_cast<int>(duration)));
    closeButton = std::move(closeRequested);
  }
  // Kept out of the journal, which is compared line by line and would fill up with progress
  // entries.
  void Progress(float elapsed) override { lastProgress = elapsed; }
  void Close() override { lines.push_back("view close"); }

  // The callbacks are matched by position: opened, failed, rewarded, closed. They capture this, so
  // the journal has to outlive the service that holds them.
  engine::AdMediationListener Listener() {
    return {[this] { lines.push_back("opened"); },
            [this](const std::string& error) { lines.push_back("failed " + error); },
            [this](const std::string& placement) { lines.push_back("rewarded " + placement); },
            [this] { lines.push_back("closed"); }};
  }
};

class DesktopAdMediationTest : public testing::Test {
 protected:
  // Puts the view and the listener in place before Init, so both are there by the time a test asks
  // for a video.
  void Start(DesktopAdMediation::Availability availability) {
    ads.emplace(availability);
    engine.SetService<engine::RewardedVideoView>(&view);
    engine.AddSystem(&*ads);
    ads->SetListener(view.Listener());
    ads->Init("0123abcd", {engine::AdMediationService::REWARDED_VIDEO_UNIT});
  }
  // The engine holds a pointer into ads, so the system is taken out before the members are
  // destroyed.
  ~DesktopAdMediationTest() override {
    if (ads) engine.RemoveSystem(&*ads);
  }
  // Runs whole frames until the time is reached, so it can overshoot by part of a frame.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += FRAME) engine.Frame(FRAME);
  }

  engine::Engine engine{1};
  Journal view;
  // Optional because each test picks the availability, or builds the service without Start.
  std::optional<DesktopAdMediation> ads;
};

struct AvailabilityCase {
  const char* name;
  DesktopAdMediation::Availability availability;
  bool available;
  // The complete journal of one showing, in order; an extra line fails the case too.
  std::vector<std::string> journal;
};

class AvailabilityTable : public DesktopAdMediationTest,
                          public testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTable, AWholeVideoReportsAsAPhoneServiceWould) {
  const AvailabilityCase& c = GetParam();
  Start(c.availability);
  EXPECT_EQ(ads->IsRewardedVideoAvailable(), c.available);
  ads->ShowRewardedVideo("DiamondScreenRewardedAd");
  EXPECT_TRUE(view.lines.empty()) << "nothing is reported inside the call";
  // Long enough for the video and its end card to finish unaided, with a second to spare.
  Run(DesktopAdMediation::VIDEO_SECONDS + DesktopAdMediation::END_CARD_SECONDS + 1);
  EXPECT_EQ(view.lines, c.journal);
  EXPECT_FALSE(ads->IsShowing());
}

// In the Fail case a video counts as available and still fails when shown, without the view ever
// being opened.
INSTANTIATE_TEST_SUITE_P(
    Availabilities, AvailabilityTable,
    testing::Values(
        AvailabilityCase{"Available",
                         DesktopAdMediation::Availability::Available,
                         true,
                         {"view open DiamondScreenRewardedAd 6", "opened", "rewarded DiamondScreenRewardedAd",
                          "view close", "closed"}},
        AvailabilityCase{"None", DesktopAdMediation::Availability::None, false, {"failed no video loaded"}},
        AvailabilityCase{
            "Fail", DesktopAdMediation::Availability::Fail, true, {"failed the video could not be played"}}),
    [](const testing::TestParamInfo<AvailabilityCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopAdMediationTest, ClosingBeforeTheEndForfeitsTheReward) {
  Start(DesktopAdMediation::Availability::Available);
  ads->ShowRewardedVideo("OpenTrophyRewardedAd");
  Run(2);
  EXPECT_NEAR(view.lastProgress, 2, 0.05f);
  // Calling an empty std::function throws, so the test stops here if Open handed over no callback.
  ASSERT_TRUE(view.closeButton);
  view.closeButton();
  // Another full video length, to show that the forfeited reward does not turn up late.
  Run(DesktopAdMediation::VIDEO_SECONDS);
  EXPECT_EQ(view.lines,
            (std::vector<std::string>{"view open OpenTrophyRewardedAd 6", "opened", "view close", "closed"}));
}

TEST_F(DesktopAdMediationTest, TheRewardComesAfterTheWholeVideoInGameTimeAndClosingTheEndCardKeepsIt) {
  Start(DesktopAdMediation::Availability::Available);
  ads->ShowRewardedVideo("CustomizationScreenRewardedAd");
  engine.GetTime().SetTimeScale(0.5f);
  // At half speed six seconds of frames advance the video by three, too few for the reward.
  Run(DesktopAdMediation::VIDEO_SECONDS);
  EXPECT_EQ(view.lines.size(), 2u) << "half speed: half the video after its length in frames";
  engine.GetTime().SetTimeScale(1);
  // The other three seconds at full speed, plus a little for rounding to frames.
  Run(DesktopAdMediation::VIDEO_SECONDS / 2 + 0.1f);
  ASSERT_EQ(view.lines.size(), 3u);
  EXPECT_EQ(view.lines[2], "rewarded CustomizationScreenRewardedAd");
  view.closeButton();
  // The second press must change nothing: the journal holds one "view close" and one "closed". No
  // frame runs in between, so closing is reported inside the call.
  view.closeButton();
  EXPECT_EQ(view.lines,
            (std::vector<std::string>{"view open CustomizationScreenRewardedAd 6", "opened",
                                      "rewarded CustomizationScreenRewardedAd", "view close", "closed"}));
}

TEST_F(DesktopAdMediationTest, APausedAppHoldsTheVideo) {
  Start(DesktopAdMediation::Availability::Available);
  ads->ShowRewardedVideo("DiamondScreenRewardedAd");
  Run(1);
  ads->SetPaused(true);
  Run(DesktopAdMediation::VIDEO_SECONDS + 1);
  // Still just the open and "opened" lines, though more than a whole video has passed in frames.
  EXPECT_EQ(view.lines.size(), 2u);
  ads->SetPaused(false);
  Run(DesktopAdMediation::VIDEO_SECONDS);
  // One second before the pause and six after it make seven: past the reward at six, but still
  // within the end card, so nothing has closed yet.
  EXPECT_EQ(view.lines.size(), 3u);
}

TEST_F(DesktopAdMediationTest, WithoutInitNoVideoIsLoaded) {
  // Built by hand because Start would call Init.
  ads.emplace(DesktopAdMediation::Availability::Available);
  engine.AddSystem(&*ads);
  ads->SetListener(view.Listener());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  ads->ShowRewardedVideo("DiamondScreenRewardedAd");
  Run(0.1f);
  EXPECT_EQ(view.lines, (std::vector<std::string>{"failed service not initialised"}));
}

}  // namespace
