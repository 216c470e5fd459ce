/*
 * Loads the image resolution from the settings' config section, replacing a missing or
 * non-positive value with the default, and stores a new one.
 */
#include "dravon/card/card_settings.h"

#include "dravon/card/card.h"

namespace dravon {

int32_t loadResolution(SettingsStore& settings) {
  const std::optional<int> stored = settings.readInt(kConfigSection, kResolutionValue);
  if (stored && *stored > 0) return *stored;
  // Writing the default back replaces a stored 0 or -2, so later loads read the default directly.
  settings.writeInt(kConfigSection, kResolutionValue, kDefaultResolution);
  return kDefaultResolution;
}

void storeResolution(SettingsStore& settings, int32_t resolution) {
  settings.writeInt(kConfigSection, kResolutionValue, resolution);
}

}  // namespace dravon
