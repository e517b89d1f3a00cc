#pragma once
// Every key the game keeps in the key-value store: its name, type, default and what happens while it
// is absent. GameStateManager is the only component that touches the store: its own keys go through
// its setters, the keys other components own through its HasKey, GetInt and SetInt. No key is ever
// deleted.

#include <string>
#include <string_view>

#include "game/progression/Tournament.h"
#include "game/progression/TournamentStatus.h"

namespace game::StoreKeys {

/// What the game does while a key is absent from the store.
enum class WhenAbsent {
  /// The player state writes the default during its start-up load.
  WrittenAtStartUp,
  /// The default is used in memory; the key is written the first time the player changes the value.
  DefaultNotWritten,
  /// No default is written: the key's absence means something to its reader.
  StaysAbsent,
  /// Its owner writes the default the first time it checks the key.
  WrittenByFirstCheck,
};

/// A key of the player state's own, written only through its setters. A bool is stored as 1 or 0, and
/// only a stored 1 reads as true.
template <typename T>
struct StateKey {
  std::string_view name;
  T defaultValue;
  WhenAbsent whenAbsent;
};

/// A run of the player state's keys: the prefix followed by the index in decimal, 0 to count - 1.
template <typename T>
struct StateKeyArray {
  std::string_view prefix;
  int count;
  WhenAbsent whenAbsent;

  std::string At(int index) const { return std::string(prefix) + std::to_string(index); }
};

/// An integer key that another component owns; it reads and writes it through GameStateManager.
struct IntKey {
  std::string_view name;
  int defaultValue;
  WhenAbsent whenAbsent;
};

using enum WhenAbsent;

// The player state's own keys, all read by its start-up load.

/// Written by the name screen's OK.
inline constexpr StateKey<std::string_view> PLAYER_NAME{"playerName", "Me", WrittenAtStartUp};
/// Never raised: stored and loaded only.
inline constexpr StateKey<int> TROPHIES_WON_BRONZE{"trophiesWonBronze", 0, WrittenAtStartUp};
/// Never raised: stored and loaded only.
inline constexpr StateKey<int> TROPHIES_WON_SILVER{"trophiesWonSilver", 0, WrittenAtStartUp};
/// Raised by the trophy screen for a tournament of three wins; every screen shows it.
inline constexpr StateKey<int> TROPHIES_WON_GOLD{"trophiesWonGold", 0, WrittenAtStartUp};
/// Written by every AddDiamonds (rewards, purchases); no floor.
inline constexpr StateKey<int> CURRENT_DIAMONDS{"currentDiamonds", 0, WrittenAtStartUp};
/// Raised every time the trophy screen opens.
inline constexpr StateKey<int> NUM_TOURNAMENTS_PLAYED{"numTournamentsPlayed", 0, WrittenAtStartUp};
/// Written by the settings screen; read by the audio.
inline constexpr StateKey<bool> SOUNDS_ENABLED{"soundsEnabled", true, WrittenAtStartUp};
/// Written by the settings screen; read by the audio.
inline constexpr StateKey<bool> MUSIC_ENABLED{"musicEnabled", true, WrittenAtStartUp};
/// Written by the settings screen; read when the human scores.
inline constexpr StateKey<bool> VIBRATIONS_ENABLED{"vibrationsEnabled", true, WrittenAtStartUp};
/// Written by the settings screen; read when a match ends, for the instant replay of its deciding point.
/// Absent until the player first switches it, so a player who never does stores what they always did.
inline constexpr StateKey<bool> REPLAYS_ENABLED{"replaysEnabled", true, DefaultNotWritten};
/// Written by the settings screen; read by a point's hit-stop and camera shake and by the replay's
/// slow motion and close-up. Absent until the player first switches it.
inline constexpr StateKey<bool> REDUCE_MOTION{"reduceMotion", false, DefaultNotWritten};
/// Written when a character is chosen; read by the characters, the HUD and the tournament screen.
inline constexpr StateKey<int> CURRENT_PLAYER_SKIN{"currentPlayerSkin", 0, DefaultNotWritten};
/// Written when a hoop is chosen; read by the match controller.
inline constexpr StateKey<int> CURRENT_HOOP{"currentHoop", 0, DefaultNotWritten};
/// Written by the unlocks; read by the customization screen. Only FREE_ITEM is unlocked by default.
inline constexpr StateKeyArray<bool> CHARACTER_UNLOCKED_STATUSES{"characterUnlockedStatuses_", 16,
                                                                 WrittenAtStartUp};
/// Written by the unlocks; read by the customization screen. Only FREE_ITEM is unlocked by default.
inline constexpr StateKeyArray<bool> HOOP_UNLOCKED_STATUSES{"hoopUnlockedStatuses_", 12, WrittenAtStartUp};
/// The character and the hoop every player owns from the start.
inline constexpr int FREE_ITEM = 0;

// The current tournament: all twelve keys are written together whenever the record is stored (after
// every match start and end, and at a reset); the match controller and the tournament, trophy and HUD
// screens read the record.

/// Every tournament the game creates has this name.
inline constexpr StateKey<std::string_view> TOURNAMENT_NAME{"currentTournamentName", "TOURNAMENT",
                                                            WrittenAtStartUp};
/// Opponents by round; a fresh tournament draws three distinct names from the AI name list.
inline constexpr StateKeyArray<std::string> TOURNAMENT_AI_NAMES{"currentTournamentAINames_",
                                                                Tournament::NUM_ROUNDS, WrittenAtStartUp};
/// Opponents' characters by round; a fresh tournament draws each from its AI_SKIN_RANGES entry.
inline constexpr StateKeyArray<int> TOURNAMENT_AI_SKIN_INDICES{"currentTournamentAISkinIndices_",
                                                               Tournament::NUM_ROUNDS, WrittenAtStartUp};
/// A common, a rare and a legendary character: first index and one past the last, by round.
inline constexpr int AI_SKIN_RANGES[Tournament::NUM_ROUNDS][2] = {{0, 6}, {6, 12}, {12, 16}};
/// Per round 1 won (or drawn), -1 lost, 0 (the default) not played.
inline constexpr StateKeyArray<int> TOURNAMENT_WIN_STATUSES{"currentTournamentWinStatuses_",
                                                            Tournament::NUM_ROUNDS, WrittenAtStartUp};
/// Matches won so far, 0-3.
inline constexpr StateKey<int> TOURNAMENT_NUM_WINS{"currentTournamentNumWins", 0, WrittenAtStartUp};
/// A TournamentStatus as its integer value.
inline constexpr StateKey<int> TOURNAMENT_STATUS{
    "currentTournamentStatus", static_cast<int>(TournamentStatus::NotStarted), WrittenAtStartUp};
/// Advanced by the diamond reward screen each time it offers a multiplier; runs 1 to the five-fold rate.
inline constexpr StateKey<int> DIAMOND_5X_RATE_CURRENT_VALUE{"diamond5xRateCurrentValue", 1,
                                                             WrittenAtStartUp};

// Keys other components own.

/// Set to CUSTOMIZATION_TUTORIAL_PENDING by the tournament record when a final ends and the key is
/// absent, to CUSTOMIZATION_TUTORIAL_DISMISSED by the customization screen; read by the main menu and
/// the customization screen.
inline constexpr IntKey CUSTOMIZATION_TUTORIAL_STATUS{"CustomizationTutorialStatus", 0, StaysAbsent};
inline constexpr int CUSTOMIZATION_TUTORIAL_PENDING = 1;
inline constexpr int CUSTOMIZATION_TUTORIAL_DISMISSED = 100;
/// Finals played, raised by the tournament record at the end of every final; read by the tap hint.
inline constexpr IntKey TAP_LEFT_RIGHT_NUMBER{"TapLeftRightNumber", 0, StaysAbsent};
/// Raised by every check of the main menu's rating prompt after the first; the prompt opens on a
/// multiple of 5.
inline constexpr IntKey LAUNCH_NUMBER{"LaunchNumber", 4, WrittenByFirstCheck};
/// Set to 1 by the rating prompt's submit button; its presence stops the main menu's rating checks.
inline constexpr IntKey ALREADY_RATED{"AlreadyRated", 0, StaysAbsent};
/// Set to 0 when the main menu first opens the ad-consent screen; its absence makes the menu open it.
inline constexpr IntKey FIRST_AD_SHOWN{"FirstAdShown", 0, StaysAbsent};
/// The ad-consent choice, 0 or 1, written by the consent screen; read by the ad service's start-up,
/// which is its first check.
inline constexpr IntKey ADS_CONSENT{"AdsConsent", 0, WrittenByFirstCheck};
/// When the customization screen's rewarded-ad button was switched off, in whole seconds since
/// 30 November 2019 00:00 local time; read by that screen for its cooldown.
inline constexpr IntKey AD_BUTTON_LAST_DISABLED_TIME{"AdButtonLastDisabledTime", 0, WrittenByFirstCheck};

}  // namespace game::StoreKeys
