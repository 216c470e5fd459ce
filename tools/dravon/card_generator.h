#pragma once

#include <cstdint>
#include <string>

namespace dravon::tools {

// The size of a generated card of random parts and lines, for tests and benchmarks. Devices sit in
// a grid over the card, their pads around them, signal lines run between pads of one net on four
// layers.
struct CardShape {
  std::string cardName = "DEMO CONTROLLER CARD";
  std::string partNumber = "4711-02";
  std::string ecLevel = "E03";
  int devices = 24;
  int pads = 120;
  int nets = 40;
  int lines = 300;
  int vias = 30;
  int testPoints = 12;
  int width = 3000;  // card units, outline from (100, 100)
  int height = 2000;
  uint32_t seed = 1;
};

// The large card of the benchmarks (the demo card of samples/ is drawn by hand: demo_card.h).
CardShape largeCard();
// The large card's records on the largest card whose side images the program holds at
// resolution 1, where every card unit is a pixel.
CardShape boundCard();

// The parts list (header lines, then one part line per device in the column layout) and the
// CAD export (test points, pads, devices on front and back, vias, lines, outline, shapes).
std::string makePartsList(const CardShape& shape);
std::string makeCadExport(const CardShape& shape);

}  // namespace dravon::tools
