#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dravon/card/card_records.h"

namespace dravon {

// A parts list entry in the Component ID box: refDes, description, part number, p-number.
inline constexpr std::string_view kComponentTextFormat = "%s %s %s p%d";
// A pin: the found component's name, the pin number, the pad's net name.
inline constexpr std::string_view kPinTextFormat = "%s.%3d %s";

inline constexpr int kLayerSlots = 12;  // layers the view offers, 1 to 12
inline constexpr int32_t kDefaultResolution = 3;

// `name` padded with blanks or cut to exactly `width` characters.
std::string padName(std::string_view name, std::size_t width);

// The parts list's assembly flags by reference designator, the rule every load applies: a name
// missing from the list takes the first entry's flag (findListEntry falls back to entry 0), and
// a list without entries gives no flag. Reads `entries`, which must outlive it.
class AssemblyFlags {
 public:
  explicit AssemblyFlags(const std::vector<PartsListEntry>& entries);
  // `refDes` as the list holds it, exactly 5 characters.
  [[nodiscard]] int32_t of(std::string_view refDes) const;

 private:
  const std::vector<PartsListEntry>* entries_;
  std::unordered_map<std::string_view, int> first_;
};

// The card as read: its parts list and its geometry (the members of CardGeometry), which the
// open fills and nothing changes afterwards, and the resolution it is read and drawn at.
struct Card : CardGeometry {
  // Parts list.
  std::string name;  // a card is loaded exactly when this is not empty
  std::string partNumber;
  std::string ecLevel;
  std::vector<PartsListEntry> listEntries;

  // Card units per image pixel. The Resolution menu changes it at once: the next card is read
  // at it, and the readout and the shapes drawn over the shown card follow it.
  int32_t resolution = kDefaultResolution;
  // Which layers carry signal lines, filled by the cache reader; the view mirrors them.
  std::array<bool, kLayerSlots> layerPresent{};

  [[nodiscard]] bool isLoaded() const { return !name.empty(); }

  [[nodiscard]] int findShape(int32_t shapeIndex) const;
  [[nodiscard]] int findDevice(std::string_view name) const;
  // Falls back to 0, the first entry, which callers use without a test. A parts list without
  // entries has no entry 0: use notAssembledOf for the assembly flag.
  [[nodiscard]] int findListEntry(std::string_view name) const;
  [[nodiscard]] int findNet(std::string_view name) const;
  [[nodiscard]] int findPadNet(std::string_view componentName, int32_t pin) const;
  // The assembly flag of the entry findListEntry gives for `name`; 0 when the list is empty.
  [[nodiscard]] int32_t notAssembledOf(std::string_view name) const;
  // The net's name; empty for no net or one out of range.
  [[nodiscard]] std::string_view netName(int32_t net) const;

  // Marks the shape with that index, and the front and back members of a padstack, in `used`
  // (one flag per position of `shapes`); see PadstackResolver::markUsed.
  void markShapeUsed(int32_t shapeIndex, std::vector<bool>& used) const;

  // Empties the parts list entries and the records of the geometry; the name, part number, EC
  // level, resolution, rectangle, origin and layers stay.
  void clearModel();
  // Takes a geometry that a reader has read whole; the parts list stays.
  void takeGeometry(CardGeometry&& geometry);

  [[nodiscard]] std::string componentText(int entry) const;
  // The pin line of `pad` for the component named `component`.
  [[nodiscard]] std::string pinText(int pad, std::string_view component) const;
};

}  // namespace dravon
