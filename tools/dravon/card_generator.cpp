/*
 * Builds a synthetic card as two CRLF-terminated texts, a parts list and a CAD export, from a
 * CardShape. Both makers lay out the devices with layoutDevices and a Random seeded from
 * shape.seed, so the two texts describe the same devices in the same order and the same shape
 * always gives the same output. The export then draws its pad nets, test points, vias and lines
 * from that generator in a fixed order, so any change to the number or order of random calls
 * changes every later value.
 */
#include "tools/dravon/card_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "dravon/card/cad_export_reader.h"

namespace dravon::tools {
namespace {

// Copper layers 1 to 4; parts sit on layer 1 or on the back, layer kLayers, which test points and
// vias also use.
constexpr int kLayers = 4;

// A small fixed generator, so that the same shape always gives the same card.
class Random {
 public:
  // The seed is multiplied and offset once; the unsigned arithmetic wraps modulo 2^32, here and in
  // next.
  explicit Random(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    // One linear congruential update per call; the low 8 bits are dropped, leaving 24-bit values.
    return state_ >> 8;
  }
  // Returns 0 for n of 0 or below, otherwise a value from 0 to n - 1.
  int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};

struct Device {
  std::string name;
  // firstPad indexes the export's pad list, and the device's pads are the padCount entries from
  // there.
  int x, y, layer, shape, firstPad, padCount;
  std::string partNumber, description;
};

struct Kind {
  char prefix;
  std::string_view partNumber;
  std::string_view description;
  int shape;  // body shape
  int pad;    // pad shape
};
// Body and pad shapes of each kind of part (shape keys of makeCadExport).
constexpr std::array<Kind, 4> kKinds = {{
    {'C', "1012-33", "CAP CER 100NF 50V X7R", 10, 1},
    {'J', "2204-10", "CONN HEADER 2X5 2.54MM", 11, 5},
    {'R', "1001-47", "RES 4K7 1% 0603", 10, 1},
    {'U', "3310-08", "IC MCU 32BIT QFP", 12, 6},
}};

// Truncates or pads with spaces to exactly `width` characters: fit("R12", 5) is "R12  ".
std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::vector<Device> layoutDevices(const CardShape& shape, Random& random) {
  std::vector<Device> devices;
  // With 10000 devices this gives 122 columns and 82 rows; on the large card a cell is 245 by 243
  // units.
  const int columns = std::max(1, static_cast<int>(std::sqrt(shape.devices * 1.5)));
  const int rows = std::max(1, (shape.devices + columns - 1) / columns);
  const int cellW = std::max(1, shape.width / columns);
  const int cellH = std::max(1, shape.height / rows);
  std::array<int, 4> counts{};
  int pad = 0;
  for (int i = 0; i < shape.devices; ++i) {
    // i % 7 == 3 gives U, else i % 11 == 5 gives J, else even indices give C and odd ones R, so
    // the first devices are C1, R1, C2, U1, C3, J1.
    const Kind& kind = kKinds[i % 7 == 3 ? 3 : (i % 11 == 5 ? 1 : (i % 2 == 0 ? 0 : 2))];
    const int k = static_cast<int>(&kind - kKinds.data());
    Device d;
    d.name.assign(1, kind.prefix).append(std::to_string(++counts[k]));
    // Each device sits at the centre of its cell, offset by 100 like the outline's corner.
    d.x = 100 + (i % columns) * cellW + cellW / 2;
    d.y = 100 + (i / columns) * cellH + cellH / 2;
    d.layer = random.below(5) == 0 ? kLayers : 1;  // a fifth of the parts on the back
    d.shape = kind.shape;
    d.partNumber = std::string(kind.partNumber);
    d.description = std::string(kind.description);
    const int share = shape.pads / std::max(1, shape.devices);
    // With the large card's share of 10 pads, a U gets 20 and every other kind 9; the last device
    // takes whatever remains of shape.pads, at least 2.
    d.padCount = std::max(2, kind.prefix == 'U' ? share * 2 : share - 1);
    if (i == shape.devices - 1) d.padCount = std::max(2, shape.pads - pad);
    d.firstPad = pad;
    pad += d.padCount;
    devices.push_back(std::move(d));
  }
  return devices;
}

std::string netName(int n, int nets) {
  // Nets 0 and 1 are checked first, so with one or two nets the last net keeps the GND or VCC_3V3
  // name; the others read like N1005 for net 5.
  if (n == 0) return "GND";
  if (n == 1) return "VCC_3V3";
  if (n == nets - 1) return "U1.NC.7";
  return std::string("N").append(std::to_string(1000 + n));
}

}  // namespace

// Fields not set here keep CardShape's defaults.
CardShape largeCard() {
  CardShape shape;
  shape.cardName = "LARGE BACKPLANE TEST CARD";
  shape.devices = 10000;
  shape.pads = 100000;
  shape.nets = 20000;
  shape.lines = 300000;
  shape.vias = 20000;
  shape.testPoints = 5000;
  shape.width = 30000;
  shape.height = 20000;
  return shape;
}

CardShape boundCard() {
  CardShape shape = largeCard();
  shape.cardName = "BOUND BACKPLANE TEST CARD";
  // The outline's margins make the image 60 x 58 units larger: 11560 x 7718 pixels, just below
  // the three images' budget at four bytes a pixel.
  shape.width = 11500;
  shape.height = 7660;
  return shape;
}

std::string makePartsList(const CardShape& shape) {
  Random random(shape.seed);
  const std::vector<Device> devices = layoutDevices(shape, random);
  std::string out;
  out += "PARTS LIST                                  DRAVON\r\n";
  out += "P/N:   " + fit(shape.partNumber, 7) + "\r\n";
  out += "EC:    " + fit(shape.ecLevel, 7) + "\r\n";
  out += "\r\n";
  out += "CARD NAME:     " + shape.cardName + "\r\n";
  out += "\r\n";
  out += " REF   PART NO DESCRIPTION\r\n";
  out += std::string(60, '-') + "\r\n";
  // The flag, name, part number and description fill 40 characters, so the quantity text is fitted
  // to 104 and each row's trailing number starts at column 144.
  for (std::size_t i = 0; i < devices.size(); ++i) {
    const Device& d = devices[i];
    const bool marked = i % 17 == 9;    // "$" in column 1
    const bool padOnly = i % 23 == 11;  // fitted later by hand
    std::string line = marked ? "$" : " ";
    line += fit(d.name, 5) + " ";
    line += fit(padOnly ? "PADONLY" : d.partNumber, 7) + " ";
    line += fit(d.description, 25);
    line += fit("  QTY 1  EA  REV A", 144 - line.size());
    line += std::to_string(10 + static_cast<int>(i % 80));
    out += line + "\r\n";
  }
  return out;
}

std::string makeCadExport(const CardShape& shape) {
  Random random(shape.seed);
  const std::vector<Device> devices = layoutDevices(shape, random);
  const int nets = std::max(1, shape.nets);
  std::string out;
  out.reserve((static_cast<std::size_t>(shape.pads) + static_cast<std::size_t>(shape.lines)) * 40);
  const auto add = [&out](const std::string& line) { out += line + "\r\n"; };
  const auto num = [](int v) { return std::to_string(v); };

  // Pad positions first: test points, vias and lines are placed on them.
  struct Pad {
    int x, y, net;
  };
  // The first pads take every net once, so the card has exactly `nets` nets.
  std::vector<Pad> pads;
  for (const Device& d : devices) {
    for (int p = 0; p < d.padCount; ++p) {
      // Pads alternate 40 units left and right of the device centre, and each pair steps 25 units
      // down, wrapping modulo 120 from 60 above the centre: pads 0 and 1 at y - 60, pads 2 and 3
      // at y - 35.
      const int side = p % 2 == 0 ? -1 : 1;
      const int n = static_cast<int>(pads.size());
      pads.push_back(
          {d.x + side * 40, d.y - 60 + (p / 2) * 25 % 120, n < nets ? n : random.below(nets)});
    }
  }

  add("$H DRAVON DEMO EXPORT 2.1");
  add("$D PCTESTPT");
  add(std::string(kTestPointFields));
  for (int t = 0; t < shape.testPoints; ++t) {
    // Test points, vias and lines each start from a random pad, taking its net and an offset from
    // its position.
    const Pad& p = pads[static_cast<std::size_t>(random.below(static_cast<int>(pads.size())))];
    add("TP" + num(t + 1) + "," + netName(p.net, nets) + "," + num(p.x + 15) + "," + num(p.y + 15) +
        "," + num(kLayers) + ",3,1,1,0,0;");
  }
  add("$D PCPAD");
  add(std::string(kPadFields));
  for (const Device& d : devices) {
    // The same pad shape keys that kKinds gives each prefix.
    const int padShape = d.name[0] == 'J' ? 5 : (d.name[0] == 'U' ? 6 : 1);
    for (int p = 0; p < d.padCount; ++p) {
      // Pads are read back in the order they were built, so firstPad plus the pad's number indexes
      // the right entry.
      const Pad& pad = pads.at(static_cast<std::size_t>(d.firstPad) + static_cast<std::size_t>(p));
      add(d.name + ",SYM" + d.name.substr(0, 1) + "," + netName(pad.net, nets) + ",0," +
          num(p + 1) + "," + num(pad.x) + "," + num(pad.y) + ",0,0," + num(padShape) + ",0,0;");
    }
  }
  add(std::string(kPadsEnd));
  add(std::string(kDeviceFields));
  for (const Device& d : devices) {
    add(d.name + "," + num(d.x) + "," + num(d.y) + "," + num(d.layer) + ",0,0,0," + num(d.shape) +
        ",0,0;");
  }
  add("TP1," + num(devices.empty() ? 0 : devices[0].x) + ",100,1,0,0,0,3,0,0;");  // skipped
  add(std::string(kDevicesEnd));
  add(std::string(kViaFields));
  for (int v = 0; v < shape.vias; ++v) {
    const Pad& p = pads[static_cast<std::size_t>(random.below(static_cast<int>(pads.size())))];
    add(netName(p.net, nets) + ",0,12,<(0," + num(p.x + 20) + "," + num(p.y - 20) + ",1," +
        num(kLayers) + ",4)>;");
  }
  add(std::string(kViasEnd));
  add(std::string(kLineFields));
  const int x0 = 100, y0 = 100, x1 = 100 + shape.width, y1 = 100 + shape.height;
  // The four outline edges close a rectangle from (100, 100) to (100 + width, 100 + height).
  add("OUTLINE,1,10,3,1,<(" + num(x0) + "," + num(y0) + "," + num(x1) + "," + num(y0) + ")>;");
  add("OUTLINE,1,10,3,1,<(" + num(x1) + "," + num(y0) + "," + num(x1) + "," + num(y1) + ")>;");
  add("OUTLINE,1,10,3,1,<(" + num(x1) + "," + num(y1) + "," + num(x0) + "," + num(y1) + ")>;");
  add("OUTLINE,1,10,3,1,<(" + num(x0) + "," + num(y1) + "," + num(x0) + "," + num(y0) + ")>;");
  for (int l = 0; l < shape.lines; ++l) {
    const Pad& a = pads[static_cast<std::size_t>(random.below(static_cast<int>(pads.size())))];
    const int dx = random.below(400) - 200;
    const int dy = random.below(400) - 200;
    // Line ends are clamped into the outline; the layer cycles from 1 to 4, and every third line
    // is 12 wide, the others 6.
    const int bx = std::clamp(a.x + dx, x0, x1);
    const int by = std::clamp(a.y + dy, y0, y1);
    add(netName(a.net, nets) + "," + num(1 + l % kLayers) + "," + num(l % 3 == 0 ? 12 : 6) +
        ",0,0,<(" + num(a.x) + "," + num(a.y) + "," + num(bx) + "," + num(by) + ")>;");
  }
  add(std::string(kLinesEnd));
  add(std::string(kShapeFields));
  // Keys 1, 5 and 6 are the pad shapes and 10 to 12 the body shapes that kKinds names.
  add("1,PAD_RECT_30X20,A1,1,0,<(30,20)>;");
  add("2,PAD_ROUND_24,A2,2,0,<(24,24)>;");
  add("3,TP_ROUND_20,A3,2,0,<(20,20)>;");
  add("4,VIA_PAD_24,A4,2,0,<(24,24)>;");
  add("5,PADSTACK_J,A5,-2,4,<(0,1),");  // a padstack spread over lines
  add("(0,0),(0,0),");
  add("(0,2)>;");
  add("6,PADSTACK_U,A6,-2,4,<(0,7),(0,0),(0,0),(0,7)>;");
  add("7,PAD_OFFSET,A7,-4,0,<(12,8),(-12,-8)>;");
  add("10,BODY_CHIP,B1,-4,0,<(30,20),(-30,-20)>;");
  add("11,BODY_HEADER,B2,-1,0,<(-60,-80),(0,0),(60,-80),(60,80),(-60,80)>;");
  add("12,BODY_QFP,B3,-1,0,<(-70,-70),(0,0),(70,-70),(70,70),(-70,70)>;");
  // No kind of part names key 20.
  add("20,UNUSED_RECT,U1,1,0,<(50,50)>;");
  return out;
}

}  // namespace dravon::tools
