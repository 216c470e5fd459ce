#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dravon/card/settings_store.h"

namespace dravon {

inline constexpr std::string_view kSettingsOrganization = "Local AppWizard-Generated Applications";
inline constexpr std::string_view kSettingsApplication = "Dravon";
inline constexpr std::string_view kConfigSection = "config";
inline constexpr std::string_view kResolutionValue = "resolution";

// What the user is told, once a run, when a settings write does not reach the settings file.
inline constexpr std::string_view kSettingsNotSavedPrefix = "The settings could not be saved in ";
inline constexpr std::string_view kSettingsNotSavedSuffix = ": they hold until Dravon ends.";
std::string settingsNotSavedText(std::string_view file);

// The stored resolution. A missing value, 0, or a negative value (which would turn or empty
// the images) gives the default 3, which is written back at once.
int32_t loadResolution(SettingsStore& settings);
void storeResolution(SettingsStore& settings, int32_t resolution);

}  // namespace dravon
