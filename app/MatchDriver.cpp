/*
 * Connects a session's options, input record, bots and trace to the running scene; the session
 * owns those objects and the driver only borrows them. Awake subscribes to the game's signals, so
 * trace lines and the screen bot's tap plans come from events rather than polling. Update works in
 * the order record, replay, bots, because an injected input is meant for the following frame.
 * LateUpdate compares the match's state with what it remembered from the frame before and turns
 * the changes into single trace lines and finished counts. The planned tap and the set of settled
 * screens are the state shared between the signal handlers and the per-frame code.
 */
#include "app/MatchDriver.h"

#include "app/MatchSession.h"
#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ExecutionOrder.h"
#include "game/boot/GameController.h"
#include "game/match/DiamondSpawner.h"
#include "game/match/GameplayManager.h"
#include "game/match/MatchReplay.h"
#include "game/menus/BaseMenu.h"
#include "game/menus/CustomizationScreen.h"
#include "game/menus/MenuController.h"
#include "game/progression/GameStateManager.h"
#include "game/services/AdsManager.h"

namespace rr {

namespace {

// The one clock for trace lines and recorded inputs, so a line in either file can be matched to
// the other by frame number.
long long FrameCount() { return engine::Engine::Get().GetTime().GetFrameCount(); }

const char* ResultName(game::GameFinishedStatus status) {
  switch (status) {
    case game::GameFinishedStatus::InProgress: return "InProgress";
    case game::GameFinishedStatus::Won: return "Won";
    case game::GameFinishedStatus::Lost: return "Lost";
    case game::GameFinishedStatus::Draw: return "Draw";
  }
  // Reached only for a value outside the enumerators, since the switch returns for each of those
  // it names.
  return "Unknown";
}

// Where a bot's tap lands: the middle of the left or right half. In a friendly match each player
// has a half of the screen, the first the bottom one and the second the top one.
enum class Seat { Alone, First, Second };

// Counts y from the bottom, as InjectTap takes it. On a 1000 by 800 screen a right tap for the
// first seat lands at (750, 200) and for the second at (750, 600); a lone player's goes to (750,
// 400).
glm::vec2 TapPixel(bool isRight, Seat seat) {
  const auto& screen = engine::Engine::Get().GetScreen();
  const float height = seat == Seat::First ? 0.25f : seat == Seat::Second ? 0.75f : 0.5f;
  return {screen.GetWidth() * (isRight ? 0.75f : 0.25f), screen.GetHeight() * height};
}

}  // namespace

int MatchDriver::ExecutionOrder() const { return game::ExecutionOrders::MENU_STACK + 1; }

// Seconds a bot waits after a screen settles before it taps, as a player takes a look first.
constexpr double SCREEN_TAP_DELAY = 0.4;

// Connects in two groups: the screen bot's handlers need no trace, while everything after the
// early return does. The handlers hold plain pointers to the session's bot and trace, so those
// must stay alive for as long as the connections do.
void MatchDriver::Awake() {
  game::GameplayManager* match = game::GameplayManager::instance;
  game::CustomizationScreen* shop = nullptr;
  // The shop is found by its type, not by its place in the list. It stays null when there is no
  // menu controller or no such screen, and the shop handlers below are then left out.
  if (const game::MenuController* menus = game::MenuController::instance) {
    for (game::BaseMenu* menu : menus->menusList) {
      if (auto* found = dynamic_cast<game::CustomizationScreen*>(menu)) shop = found;
    }
  }
  if (ScreenBot* bot = session ? session->GetScreenBot() : nullptr; bot && shop) {
    connections.push_back(
        shop->ItemUnlocked().Connect([bot](bool isHoop, int index, int) { bot->Unlocked(isHoop, index); }));
    connections.push_back(
        shop->ItemSelected().Connect([bot](bool isHoop, int index) { bot->Selected(isHoop, index); }));
  }
  if (game::MenuController* menus = game::MenuController::instance;
      menus && session && session->GetScreenBot()) {
    // The screen is marked settled before the tap is planned. If PlanTap declines, because a popup
    // is on top or the bot finds nothing to press, the mark remains and WatchTop can try again
    // later.
    connections.push_back(menus->MenuReady().Connect(
        [this](game::MenuType type, const std::vector<game::MenuButtonSpot>& spots) {
          settledScreens.insert(type);
          PlanTap(type, spots);
        }));
    connections.push_back(menus->MenuShown().Connect([this, menus](game::MenuType type, const std::string&) {
      // A hidden screen that opens plays its entry animation again; one already shown does not.
      for (const game::BaseMenu* menu : menus->menusList) {
        // Relies on the signal arriving while a newly opened screen's node is still inactive. Once
        // the node is active the two cases look the same and the screen would keep its old settled
        // mark.
        if (menu->Type() == type && !menu->GetNode().IsActiveSelf()) settledScreens.erase(type);
      }
    }));
  }
  MatchTrace* trace = session ? session->GetTrace() : nullptr;
  // The bot's connections made above stay in force when there is no trace.
  if (!match || !trace) return;
  // The manager is looked up when the event comes, not captured, and the trace is reset with the
  // round and the kind of match that hold at that moment.
  connections.push_back(match->GameplayInit().Connect([trace](int) {
    if (auto* m = game::GameplayManager::instance)
      trace->Reset(FrameCount(), m->GetRoundNumber(), m->GetFriendlyMatch());
  }));
  connections.push_back(
      match->ShowStartTimer().Connect([trace](int seconds) { trace->Countdown(FrameCount(), seconds); }));
  connections.push_back(match->ScoreAdded().Connect([trace](bool isPlayer) {
    auto* m = game::GameplayManager::instance;
    if (!m) return;
    // A match kept for its replay says where its points came, for the replay's to be held against.
    const game::MatchReplay* replay = game::MatchReplay::instance;
    auto* physics = engine::Engine::Get().GetService<engine::PhysicsWorld>();
    if (replay && replay->IsRecording() && physics) {
      // The last field is empty because this point is scored live; points from a replay fill it
      // with the match frame they repeat. The detail is a local passed by address, so it is valid
      // only during the call.
      const MatchTrace::PointDetail detail{physics->GetStepCount(), m->GetPlayerFbxRootPosition(),
                                           m->GetAIFbxRootPosition(), std::nullopt};
      trace->Point(FrameCount(), isPlayer, m->GetPlayerScore(), m->GetAIScore(), m->GetTimer(), &detail);
    } else {
      trace->Point(FrameCount(), isPlayer, m->GetPlayerScore(), m->GetAIScore(), m->GetTimer());
    }
  }));
  if (game::MatchReplay* replay = game::MatchReplay::instance) {
    connections.push_back(replay->ReplayStarted().Connect(
        [trace](long long from, long long to) { trace->ReplayStart(FrameCount(), from, to); }));
    // These jumps carry the frame given by the replay besides the current one, unlike the live
    // jumps connected further down.
    connections.push_back(replay->ReplayJump().Connect([trace](bool isPlayer, bool isRight, long long frame) {
      trace->Jump(FrameCount(), isPlayer, isRight, frame);
    }));
    connections.push_back(replay->ReplayPoint().Connect([trace](const game::MatchReplay::Point& p) {
      const MatchTrace::PointDetail detail{p.step, p.playerRoot, p.aiRoot, p.matchFrame};
      trace->Point(FrameCount(), p.isPlayer, p.playerScore, p.aiScore, p.timeLeft, &detail);
    }));
    connections.push_back(replay->ReplayEnded().Connect([trace] { trace->ReplayEnd(FrameCount()); }));
  }
  connections.push_back(match->JumpRequested().Connect(
      [trace](bool isPlayer, bool isRight) { trace->Jump(FrameCount(), isPlayer, isRight); }));
  if (game::GameStateManager* state = game::GameStateManager::instance) {
    connections.push_back(state->DiamondBalanceChanged().Connect(
        [trace](int64_t change, int balance) { trace->Diamonds(FrameCount(), change, balance); }));
  }
  if (game::AdsManager* ads = game::AdsManager::instance) {
    // The placement is captured by value because the inner handler outlives this helper. The
    // helper itself uses the connection list by reference only while Awake runs.
    const auto watch = [&](engine::Sink<bool> sink, game::AdPlacement placement) {
      connections.push_back(sink.Connect([trace, placement](bool result) {
        trace->Ad(FrameCount(), game::AdPlacementName(placement), result);
      }));
    };
    watch(ads->DiamondsScreenAdFinished(), game::AdPlacement::DiamondScreenRewardedAd);
    watch(ads->TrophyScreenAdFinished(), game::AdPlacement::OpenTrophyRewardedAd);
    watch(ads->CustomizationScreenAdFinished(), game::AdPlacement::CustomizationScreenRewardedAd);
  }
  if (game::MenuController* menus = game::MenuController::instance) {
    connections.push_back(menus->MenuShown().Connect([trace](game::MenuType type, const std::string& args) {
      trace->Menu(FrameCount(), game::MenuTypeName(type), args);
    }));
    connections.push_back(menus->MenuReady().Connect(
        [trace](game::MenuType type, const std::vector<game::MenuButtonSpot>& spots) {
          std::vector<std::pair<std::string, glm::vec2>> buttons;
          // Positions go into the trace unchanged, counted from the top-left, which is also how
          // Record writes taps.
          for (const auto& spot : spots) buttons.emplace_back(spot.name, spot.pixel);
          trace->MenuReady(FrameCount(), game::MenuTypeName(type), buttons);
        }));
    connections.push_back(
        menus->ButtonPressed().Connect([trace](game::MenuType screen, const std::string& name) {
          trace->Button(FrameCount(), game::MenuTypeName(screen), name);
        }));
  }
  if (shop) {
    connections.push_back(shop->ItemUnlocked().Connect(
        [trace](bool isHoop, int index, int price) { trace->Unlock(FrameCount(), isHoop, index, price); }));
    connections.push_back(shop->ItemSelected().Connect(
        [trace](bool isHoop, int index) { trace->Select(FrameCount(), isHoop, index); }));
  }
  const engine::Node* managers = engine::Engine::Get().GetScene().Find("Managers");
  // Without the node or the spawner on it, diamonds are simply not traced.
  if (auto* s = managers ? managers->GetComponent<game::DiamondSpawner>() : nullptr) {
    // Whether a replay is driving is asked at the time of the event, so the trace can tell a
    // replay's diamonds from those of live play.
    connections.push_back(s->DiamondSpawned().Connect(
        [trace](glm::vec3 at) { trace->Diamond(FrameCount(), at, game::MatchReplay::IsDriving()); }));
    connections.push_back(s->DiamondPickedUp().Connect(
        [trace](bool isPlayer) { trace->Pickup(FrameCount(), isPlayer, game::MatchReplay::IsDriving()); }));
  }
}

// The order matters: the old menus are cleared first, and the HUD is shown after the match has
// started. Without a match manager nothing is touched, so the menus stay as they were.
void MatchDriver::StartMatch() {
  game::GameplayManager* match = game::GameplayManager::instance;
  if (!match) return;
  game::MenuController* menus = game::MenuController::instance;
  if (menus) menus->ClearMenusList();
  // A match begun from the initial state goes through the game controller if there is one;
  // otherwise the manager starts it directly.
  if (match->GetStartedFromInitial() && game::GameController::instance)
    game::GameController::instance->StartGameplay();
  else
    match->StartGameplay();
  if (menus) menus->ShowMenu(game::MenuType::GameplayHUD, "");
}

void MatchDriver::StartFriendlyMatch() {
  game::MenuController* menus = game::MenuController::instance;
  if (menus) menus->ClearMenusList();
  if (game::GameplayManager* match = game::GameplayManager::instance) match->StartFriendlyMatch();
  if (menus) menus->ShowMenu(game::MenuType::GameplayHUD, "");
}

// The requested screen is opened last, after any match start has cleared the menu list. A name
// that gives no screen type is skipped.
void MatchDriver::Start() {
  if (!session) return;
  if (session->GetOptions().startMatch) StartMatch();
  if (session->GetOptions().twoPlayers) StartFriendlyMatch();
  if (const auto& screen = session->GetOptions().openScreen) {
    const auto type = ScreenType(screen->first);
    if (type && game::MenuController::instance)
      game::MenuController::instance->ShowMenu(*type, screen->second);
  }
}

void MatchDriver::Update() {
  if (!session) return;
  Record();
  Replay();
  Autoplay();
}

// Within a frame the lines are taps, then keys in the order of RecordedKeys, then text, whatever
// order they were made in. The session writes the frame's time and screen lines at the start of
// the frame, so they come ahead of these.
void MatchDriver::Record() {
  std::ostream* out = session->GetRecordStream();
  if (!out) return;
  const engine::Input& input = engine::Engine::Get().GetInput();
  const long long frame = FrameCount();
  // Every press: two players may tap in the same frame.
  for (const glm::vec2 press : input.GetPointerPresses()) {
    InputRecord::Entry entry;
    entry.frame = frame;
    entry.kind = InputRecord::Entry::Kind::Tap;
    // Written from the top-left, as the trace gives button spots, so a script can copy them.
    entry.pixel = {press.x, static_cast<float>(engine::Engine::Get().GetScreen().GetHeight()) - press.y};
    InputRecord::WriteEntry(*out, entry);
  }
  for (engine::Key key : InputRecord::RecordedKeys()) {
    // The same key pressed on two devices in one frame gives two lines. Slot 15 is still written,
    // slot 16 is left out.
    for (const engine::Input::KeyPress& press : input.GetKeyPresses()) {
      // A controller's press keeps its slot: in a friendly match the slot says whose it is.
      if (press.key != key || press.source > InputRecord::MAX_CONTROLLER_SLOT) continue;
      InputRecord::Entry entry;
      entry.frame = frame;
      entry.kind = InputRecord::Entry::Kind::Key;
      entry.key = key;
      entry.source = press.source;
      InputRecord::WriteEntry(*out, entry);
    }
  }
  // A frame without typing gets no text line.
  if (!input.GetTypedText().empty()) {
    InputRecord::Entry entry;
    entry.frame = frame;
    entry.kind = InputRecord::Entry::Kind::Text;
    entry.text = input.GetTypedText();
    InputRecord::WriteEntry(*out, entry);
  }
}

// The index only moves forward, so each entry is injected once, and this depends on the entries
// being in frame order. At frame 41 the loop injects what is left up to frame 42 and stops at the
// first entry for 43.
void MatchDriver::Replay() {
  const InputRecord* record = session->GetReplay();
  if (!record) return;
  const auto& entries = record->GetEntries();
  // Injected now, seen by the next frame: the frame the input was recorded in.
  const long long next = FrameCount() + 1;
  engine::Input& input = engine::Engine::Get().GetInput();
  while (replayIndex < entries.size() && entries[replayIndex].frame <= next) {
    const InputRecord::Entry& entry = entries[replayIndex++];
    // A late input is still injected, since dropping it would take the run further from the
    // recorded one; the warning tells that the timing differs.
    if (entry.frame < next)
      engine::Log::Warn("Replay: input of frame {} arrives late, at frame {}", entry.frame, next);
    switch (entry.kind) {
      case InputRecord::Entry::Kind::Tap:
        // Undoes the flip made when recording: on a screen 800 high, a press at y 200 is written
        // as 600 and comes back as 200. A version 1 record passes through unchanged.
        input.InjectTap(record->ToEnginePixel(
            entry.pixel, static_cast<float>(engine::Engine::Get().GetScreen().GetHeight())));
        break;
      case InputRecord::Entry::Kind::Key: input.InjectKeyPress(entry.key, entry.source); break;
      case InputRecord::Entry::Kind::Text: input.InjectText(entry.text); break;
    }
  }
}

// Callers must have made sure there is a screen bot, as it is used here without a check. When the
// screen is covered or the bot chooses nothing, an earlier plan is kept; otherwise the new one
// replaces it.
void MatchDriver::PlanTap(game::MenuType screen, const std::vector<game::MenuButtonSpot>& buttons) {
  const game::MenuController* menus = game::MenuController::instance;
  if (!menus || !menus->IsOnTop(screen)) return;
  const auto choice = session->GetScreenBot()->Choose(screen, buttons);
  if (!choice) return;
  // Spots are in window pixels from the top-left; taps go in from the bottom-left.
  const float height = static_cast<float>(engine::Engine::Get().GetScreen().GetHeight());
  // A button 100 pixels from the top of an 800 pixel window, chosen at game time 10.0, gives a tap
  // at y 700 that is due at 10.4.
  plannedTap = PlannedTap{screen,
                          {choice->pixel.x, height - choice->pixel.y},
                          engine::Engine::Get().GetTime().GetTime() + SCREEN_TAP_DELAY};
}

// Seconds a settled screen may wait with nothing planned before the bot looks at it again.
constexpr double STALL_SECONDS = 6.0;

void MatchDriver::WatchTop() {
  const game::MenuController* menus = game::MenuController::instance;
  if (!menus || menus->GetCurrentMenus().empty()) return;
  const game::BaseMenu* top = menus->GetCurrentMenus().back();
  const double now = engine::Engine::Get().GetTime().GetTime();
  // Compares menu objects, so a popup that closes counts as a change for the screen beneath it.
  const bool changed = top != lastTop;
  if (changed) {
    lastTop = top;
    topSince = now;
  }
  // The new top is already remembered at this point, so a change seen while a tap is pending or
  // the screen is unsettled does not count as one next frame. Such a screen gets its look from
  // MenuReady or from the stall wait.
  if (plannedTap || !settledScreens.contains(top->Type())) return;
  if (changed || now - topSince > STALL_SECONDS) {
    // Restarting the clock at each look spaces the retries: a screen on top since 10.0 with
    // nothing planned is looked at again just after 16.0, then about six seconds later.
    topSince = now;
    PlanTap(top->Type(), game::MenuController::GetButtonSpots(*top));
  }
}

void MatchDriver::TapPlanned() {
  if (!plannedTap || engine::Engine::Get().GetTime().GetTime() < plannedTap->at) return;
  const PlannedTap tap = *plannedTap;
  // Cleared before the check below, so a tap that is called off is forgotten and not made later
  // when the screen returns.
  plannedTap.reset();
  // The screen may have moved on meanwhile (a popup over it, the next phase): then the tap is off.
  const game::MenuController* menus = game::MenuController::instance;
  if (menus && menus->IsOnTop(tap.screen)) engine::Engine::Get().GetInput().InjectTap(tap.pixel);
}

// The screen bot runs whether or not a match is on, while the tapping bots act only between the
// start and the finish of one.
void MatchDriver::Autoplay() {
  if (session->GetScreenBot()) {
    WatchTop();
    TapPlanned();
  }
  AutoPlayer* bot = session->GetAutoPlayer();
  game::GameplayManager* match = game::GameplayManager::instance;
  if (!bot || !match || !match->GetGameplayStarted() || match->GetGameFinished()) return;
  const engine::Node* hoop = match->GetSpawnedHoop();
  // Until a hoop has been spawned, the bots aim at the place where it will end up.
  const glm::vec3 ring = hoop ? hoop->GetPosition() : match->GetHoopFinalPosition();
  auto& engine = engine::Engine::Get();
  const bool friendly = match->GetFriendlyMatch();
  const float deltaTime = engine.GetTime().GetDeltaTime();
  const auto play = [&](AutoPlayer& player, const glm::vec3& root, Seat seat) {
    // Decide is called on every frame of play with the frame's duration, even when it answers with
    // no tap.
    const AutoPlayer::Tap tap = player.Decide(root, ring, deltaTime);
    if (tap != AutoPlayer::Tap::None)
      engine.GetInput().InjectTap(TapPixel(tap == AutoPlayer::Tap::Right, seat));
  };
  play(*bot, match->GetPlayerFbxRootPosition(), friendly ? Seat::First : Seat::Alone);
  // The second bot plays only a person's side; in a tournament the computer has the opponent.
  if (AutoPlayer* second = session->GetSecondAutoPlayer(); second && friendly)
    play(*second, match->GetAIFbxRootPosition(), Seat::Second);
}

void MatchDriver::CountTournaments() {
  const game::MenuController* menus = game::MenuController::instance;
  if (!menus) return;
  // The bots' friendly match is over once its end screen has led back to the main menu.
  const game::GameplayManager* match = game::GameplayManager::instance;
  if (session->PlaysFriendlyMatch() && match) {
    // The end screen alone is not enough, since the match that led to it must also be a friendly
    // one.
    if (menus->IsOnTop(game::MenuType::EndScreen) && match->GetFriendlyMatch()) sawFriendlyEnd = true;
    if (sawFriendlyEnd && menus->IsOnTop(game::MenuType::MainMenuScreen))
      session->CountFinishedFriendlyMatch();
  }
  // A tournament is over once its trophy screen has led back to the main menu, and the screen bot
  // has done its shopping there.
  if (menus->IsOnTop(game::MenuType::TrophyScreen)) sawTrophy = true;
  if (!sawTrophy || !menus->IsOnTop(game::MenuType::MainMenuScreen)) return;
  ScreenBot* bot = session->GetScreenBot();
  // The flag lets the bot be told once per tournament, although this code runs every frame while
  // the main menu is on top. Telling it comes before the shopping check, so shopping begun by that
  // call already delays the count.
  if (bot && !shopOpened) {
    shopOpened = true;
    bot->TournamentFinished();
  }
  // The trophy mark stays set here, so the following frames come back to this check until the
  // shopping is over.
  if (bot && bot->IsShopping()) return;
  // Both marks are cleared together with the count, so one visit to the trophy screen counts one
  // tournament and the next starts afresh.
  sawTrophy = false;
  shopOpened = false;
  session->CountFinishedTournament();
}

void MatchDriver::LateUpdate() {
  // Counting needs no trace, so it comes before the early return.
  if (session) CountTournaments();
  MatchTrace* trace = session ? session->GetTrace() : nullptr;
  game::GameplayManager* match = game::GameplayManager::instance;
  if (!trace || !match) return;
  const long long frame = FrameCount();
  const bool started = match->GetGameplayStarted();
  // Only the change from not started to started writes a line. The remembered value also follows
  // the flag back down, so a later match in the same run gets its own line.
  if (started && !wasStarted) trace->Start(frame);
  wasStarted = started;
  const bool finished = match->GetGameFinished();
  if (finished && !wasFinished) {
    // The tournament's status is written as its number, or -1 when there is no state manager to
    // ask.
    const int status =
        game::GameStateManager::instance
            ? static_cast<int>(game::GameStateManager::instance->GetCurrentTournament().GetStatus())
            : -1;
    trace->Finish(frame, ResultName(match->GetGameFinishedStatus()), match->GetPlayerScore(),
                  match->GetAIScore(), match->GetTimer(), status, match->GetFriendlyMatch());
  }
  wasFinished = finished;
  const double time = engine::Engine::Get().GetTime().GetTime();
  if (trace->SampleDue(time))
    trace->Sample(frame, time, match->GetTimer(), match->GetPlayerFbxRootPosition(),
                  match->GetAIFbxRootPosition(), game::MatchReplay::IsDriving());
}

}  // namespace rr
