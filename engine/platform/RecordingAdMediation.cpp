/*
 * Writes each command it receives as one line of text in `calls`, arguments after the name, and
 * plays the service's side through the Report methods. Those invoke the stored listener directly
 * and add nothing to `calls`; showing a video triggers no report by itself, so a test sends each
 * one, in the order it wants.
 */
#include "engine/platform/RecordingAdMediation.h"

namespace engine {

namespace {

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

void RecordingAdMediation::SetConsent(bool consent) {
  calls.push_back(std::string("SetConsent ") + Bool(consent));
}

void RecordingAdMediation::Init(const std::string& key, const std::vector<std::string>& adUnits) {
  appKey = key;
  std::string call = "Init";
  for (const std::string& unit : adUnits) call += " " + unit;
  calls.push_back(call);
}

void RecordingAdMediation::SetNetworkTracking(bool track) {
  calls.push_back(std::string("SetNetworkTracking ") + Bool(track));
}

void RecordingAdMediation::ShowRewardedVideo(const std::string& placement) {
  calls.push_back("ShowRewardedVideo " + placement);
}

void RecordingAdMediation::SetPaused(bool paused) {
  calls.push_back(std::string("SetPaused ") + Bool(paused));
}

void RecordingAdMediation::ReportOpened() {
  // A callback left unset is skipped, so a test may fill in only those it needs.
  if (listener.opened) listener.opened();
}

void RecordingAdMediation::ReportShowFailed(const std::string& error) {
  if (listener.showFailed) listener.showFailed(error);
}

void RecordingAdMediation::ReportRewarded(const std::string& placement) {
  if (listener.rewarded) listener.rewarded(placement);
}

void RecordingAdMediation::ReportClosed() {
  if (listener.closed) listener.closed();
}

int RecordingAdMediation::Count(const std::string& prefix) const {
  int n = 0;
  // Each match adds 1. The prefix "SetPaused" counts both values, "SetPaused true" only the
  // pauses.
  for (const std::string& call : calls) n += call.starts_with(prefix);
  return n;
}

}  // namespace engine
