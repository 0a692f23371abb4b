/*
 * Resets static members of the ads, analytics, level-timer, social and vibration classes one by
 * one; Runner::Init calls it before the first scene loads, so state left by an earlier run is gone
 * by then.
 */
#include "app/ProcessState.h"

#include "game/ads_analytics/LevelLengthTimer.h"
#include "game/ads_analytics/MyAdsManager.h"
#include "game/ads_analytics/MyAnalyticsManager.h"
#include "game/ads_analytics/MySocialAnalytics.h"
#include "game/app/AppAnalyticsInstaller.h"
#include "game/app/VibroSettings.h"

namespace ropeshot {

void ResetProcessState() {
    game::MyAdsManager::ResetForNewProcess();
    game::MyAnalyticsManager::ResetForNewProcess();
    game::LevelLengthTimer::Value = 0;
    game::MySocialAnalytics::savedMessage.clear();
    game::AppAnalyticsInstaller::AnalyticsInitialized = false;
    game::VibroSettings::ResetForNewProcess();
}

}  // namespace ropeshot
