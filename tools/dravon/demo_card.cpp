/*
 * Builds the demo card in memory and returns its files. A fixed parts table gives each pad's net
 * and position. A fixed link table is then routed by Router into straight and 45-degree segments
 * plus vias, and every ground and supply pad gets a stub via, with those vias joined on the net's
 * plane layer. Test points go on new vias at the middle of each tested net's longest trace, so
 * they must be placed after all routing is done. The pin map, the router's segments and vias and
 * the test points are written into the CAD export, while the parts table alone gives the parts
 * list and each data sheet becomes a PDF plus PDL lines.
 */
#include "tools/dravon/demo_card.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace dravon::tools {
namespace {

// Card units: about 0.05 mm each. The outline runs from (100, 100) to (3100, 2100), y up.
constexpr int kLeft = 100, kBottom = 100, kRight = 3100, kTop = 2100;
// kBack is both the back layer and the highest layer number, and every via is written as spanning
// layer 1 to kBack.
constexpr int kBack = 4;  // four layers: 1 front, 2 ground, 3 supply, 4 back
constexpr int kGroundLayer = 2, kSupplyLayer = 3;
// These widths are in card units: signal links use kSignalWidth, pad-to-via power stubs use
// kStubWidth, and the traces that join power vias on a plane use kPlaneWidth.
constexpr int kSignalWidth = 10, kStubWidth = 16, kPlaneWidth = 24;
// kViaShape is an SHPNDX of the aperture table written at the end, where row 4 is VIA_ROUND_28.
constexpr int kViaShape = 4, kViaHole = 14;
// A power via sits this far from its pad, moving outward from the part centre, or inward when the
// pin's insideVia is set.
constexpr int kStub = 60;  // from a power pad to its via

struct P {
  int x, y;
};

// The dx and dy fields are the offset from the part centre. The shape field is the SHPNDX of the
// pad's row in the PCAPERT table, so shape 1 is written as PAD_0603_H.
struct PadSpot {
  int dx, dy, shape;
  bool through;  // a plated hole: on every layer, needs no via
};

// The body field is the SHPNDX of the body aperture. Body 12 also makes a part's power vias go
// inward (see the Pin construction in makeDemoCard).
struct Footprint {
  std::vector<PadSpot> pads;
  int body;
};

Footprint chipH() {
  return {{{-36, 0, 1, false}, {36, 0, 1, false}}, 10};
}
Footprint chipV() {
  return {{{0, 36, 21, false}, {0, -36, 21, false}}, 22};
}
Footprint chip0805V() {
  return {{{0, 44, 23, false}, {0, -44, 23, false}}, 24};
}

// Pins 1 to 4 run down the left column and pins 5 to 8 run up the right column. Setting turned
// negates every offset, turning the part half round, so pin 1 moves from (-120, 75) to (120, -75).
Footprint soic8(bool turned) {
  Footprint f{{}, 14};
  const int s = turned ? -1 : 1;
  for (int i = 0; i < 4; ++i) f.pads.push_back({-120 * s, (75 - 50 * i) * s, 2, false});
  for (int i = 0; i < 4; ++i) f.pads.push_back({120 * s, (-75 + 50 * i) * s, 2, false});
  return f;
}

// Pin 1 at the top of the left side, counted anticlockwise, six a side.
Footprint qfp24() {
  Footprint f{{}, 12};
  // With six pins a side, i = 0..5 puts pins 1 to 6 at y 150 down to -150 on the left. Pin 7 is
  // then at (-150, -220) on the bottom side.
  for (int i = 0; i < 6; ++i) f.pads.push_back({-220, 150 - 60 * i, 6, false});
  for (int i = 0; i < 6; ++i) f.pads.push_back({-150 + 60 * i, -220, 7, false});
  for (int i = 0; i < 6; ++i) f.pads.push_back({220, -150 + 60 * i, 6, false});
  for (int i = 0; i < 6; ++i) f.pads.push_back({150 - 60 * i, 220, 7, false});
  return f;
}

// Turned half round: the three pins above the body, the tab below.
Footprint sot223Turned() {
  return {{{90, 130, 17, false}, {0, 130, 17, false}, {-90, 130, 17, false}, {0, -130, 16, false}},
          15};
}

Footprint terminal4() {
  Footprint f{{}, 18};
  // The pads sit at y 300, 100, -100 and -300. They are plated holes, so their pins get layer 0.
  for (int i = 0; i < 4; ++i) f.pads.push_back({0, 300 - 200 * i, 13, true});
  return f;
}

// Odd pins on the upper row, even pins below them.
Footprint header2x5() {
  Footprint f{{}, 11};
  // i / 2 picks the column and i % 2 picks the row. So i = 0 gives pin 1 at (-200, 50), i = 1
  // gives pin 2 at (-200, -50), and i = 9 gives pin 10 at (200, -50).
  for (int i = 0; i < 10; ++i)
    f.pads.push_back({-200 + 100 * (i / 2), i % 2 == 0 ? 50 : -50, 5, true});
  return f;
}

// The nets list needs at least one entry per footprint pad, because makeDemoCard reads it with
// at(i), which throws when the list is too short. Net names such as "U1.NC.11" give unconnected
// pins a net of their own.
struct Part {
  std::string ref;
  int x, y, layer;
  Footprint footprint;
  std::vector<std::string> nets;  // by pin, from pin 1
  std::string partNumber;         // "PADONLY" for a part whose pads stay empty
  std::string description;
  bool marked = false;  // "$": not assembled
  int sheet = 1;        // schematic sheet, the small number at the end of the line
};

const std::string kDecoupling = "CAP CER 100NF 50V X7R 0603";
const std::string kBulk = "CAP CER 10UF 25V X5R 0805";
const std::string kPullUp = "RES 10K 1% 0603";
const std::string kBias = "RES 680R 1% 0603";

// The order of this list is the order of the PCPAD and PCDEVICE records and of the lines in the
// parts list.
std::vector<Part> parts() {
  const std::string vcc = "VCC_3V3", gnd = "GND";
  return {
      {"J1",
       300,
       1200,
       1,
       terminal4(),
       {"RS485_A", "RS485_B", gnd, "VIN_5V"},
       "2204-04",
       "CONN TERM BLOCK 4P 5.08MM",
       false,
       1},
      {"U2",
       700,
       500,
       1,
       sot223Turned(),
       {gnd, vcc, "VIN_5V", vcc},
       "3120-33",
       "IC REG LDO 3V3 1A SOT223",
       false,
       1},
      {"C9", 470, 720, 1, chip0805V(), {"VIN_5V", gnd}, "1022-10", kBulk, false, 1},
      {"C10", 940, 560, 1, chip0805V(), {vcc, gnd}, "1022-10", kBulk, false, 1},
      {"U3",
       800,
       1450,
       1,
       soic8(true),
       {"UART_RX", "RS485_DE", "RS485_DE", "UART_TX", gnd, "RS485_A", "RS485_B", vcc},
       "3405-85",
       "IC TXRX RS485 3V3 SOIC8",
       false,
       2},
      {"R5",
       450,
       1400,
       1,
       chipV(),
       {"RS485_A", "RS485_B"},
       "1001-12",
       "RES 120R 1% 0603",
       false,
       2},
      {"R6", 520, 1600, 1, chipV(), {vcc, "RS485_A"}, "PADONLY", kBias, false, 2},
      {"R7", 560, 1200, 1, chipV(), {"RS485_B", gnd}, "1001-68", kBias, true, 2},
      {"C6", 800, 1650, 1, chipV(), {vcc, gnd}, "1012-33", kDecoupling, false, 2},
      {"U1",
       1600,
       1100,
       1,
       qfp24(),
       {vcc,       gnd,     "UART_TX",  "RS485_DE", "UART_RX", gnd,        vcc,        "I2C_SDA",
        "I2C_SCL", gnd,     "U1.NC.11", "U1.NC.12", vcc,       "SWO",      gnd,        "U1.NC.16",
        "SWCLK",   "SWDIO", vcc,        gnd,        "BOOT0",   "U1.NC.22", "U1.NC.23", "NRST"},
       "3310-24",
       "IC MCU ARM 32BIT QFP24",
       false,
       3},
      {"C1", 1820, 1450, 1, chipH(), {vcc, gnd}, "1012-33", kDecoupling, false, 3},
      {"C2", 2000, 850, 1, chipV(), {vcc, gnd}, "1012-33", kDecoupling, false, 3},
      {"C3", 1300, 760, 1, chipH(), {vcc, gnd}, "1012-33", kDecoupling, false, 3},
      {"C4", 1200, 900, 1, chipV(), {vcc, gnd}, "1012-33", kDecoupling, false, 3},
      {"C5", 1600, 1720, 1, chipH(), {vcc, gnd}, "1012-33", kDecoupling, false, 3},
      {"R1", 1450, 1560, 1, chipV(), {vcc, "NRST"}, "1001-10", kPullUp, false, 3},
      {"C8", 1330, 1560, 1, chipV(), {gnd, "NRST"}, "1012-33", kDecoupling, false, 3},
      {"R4", 1630, 1560, 1, chipV(), {gnd, "BOOT0"}, "1001-10", kPullUp, false, 3},
      {"J2",
       2500,
       1300,
       1,
       header2x5(),
       {vcc, "SWDIO", gnd, "SWCLK", gnd, "SWO", "J2.NC.7", "J2.NC.8", gnd, "NRST"},
       "2210-10",
       "CONN HEADER 2X5 1.27MM SWD",
       false,
       3},
      {"U4",
       1540,
       500,
       kBack,
       soic8(false),
       {gnd, gnd, gnd, gnd, "I2C_SDA", "I2C_SCL", gnd, vcc},
       "3520-64",
       "IC EEPROM 64KBIT I2C SOIC8",
       false,
       4},
      {"R2", 1854, 425, kBack, chipH(), {"I2C_SDA", vcc}, "1001-10", kPullUp, false, 4},
      {"R3", 1854, 475, kBack, chipH(), {"I2C_SCL", vcc}, "1001-10", kPullUp, false, 4},
      {"C7", 1900, 650, kBack, chipV(), {vcc, gnd}, "1012-33", kDecoupling, false, 4},
  };
}

// A signal connection between two pins ("U1.3"). The route runs on `layer`; an end on a pad of
// another layer gets a via at the given point. Waypoints bend the route around obstacles.
struct Link {
  Link(std::string from, std::string to, int onLayer = 1, std::optional<P> viaAtA = {},
       std::optional<P> viaAtB = {}, std::vector<P> bends = {})
      : a(std::move(from)),
        b(std::move(to)),
        layer(onLayer),
        viaA(viaAtA),
        viaB(viaAtB),
        through(std::move(bends)) {}
  std::string a, b;
  int layer;
  std::optional<P> viaA, viaB;
  std::vector<P> through;
};

// Each entry routes a single pin pair, so a pin wired to several pins appears in several links:
// R5.1 joins J1.1, U3.6 and R6.2 as a star. The I2C links run on the front from U1 to a via beside
// the back pads, and the U4 links then continue on the back.
std::vector<Link> links() {
  return {
      {"J1.1", "R5.1"},
      {"R5.1", "U3.6"},
      {"R6.2", "R5.1"},
      {"J1.2", "R5.2"},
      {"R5.2", "U3.7"},
      {"R5.2", "R7.1"},
      {"J1.4", "C9.1"},
      {"C9.1", "U2.3"},
      {"U3.4", "U1.3"},
      {"U3.3", "U1.4"},
      {"U3.3", "U3.2"},
      {"U3.1", "U1.5"},
      {"U1.24", "R1.2"},
      {"R1.2", "C8.2"},
      {"R1.2", "J2.10", kBack, P{1510, 1524}, std::nullopt, {{2820, 1524}, {2820, 1330}}},
      {"U1.21", "R4.2"},
      {"U1.18", "J2.2"},
      {"U1.17", "J2.4"},
      {"U1.14", "J2.6"},
      {"U1.8", "U4.5", 1, std::nullopt, P{1720, 425}},
      {"U4.5", "R2.1", kBack},
      {"U1.9", "U4.6", 1, std::nullopt, P{1720, 475}},
      {"U4.6", "R3.1", kBack},
  };
}

// Power pads whose via cannot go straight out from the part.
const std::map<std::string, P> kPowerViaAt = {{"U3.8", {680, 1315}}};

// Test points sit on the back, for the fixture's nails, each on a via of its net: on the middle of
// the net's longest front trace, or of its longest plane trace for ground and supply.
constexpr std::array<std::string_view, 13> kTestedNets = {
    "GND",      "VCC_3V3", "VIN_5V",  "RS485_A", "RS485_B", "UART_TX", "UART_RX",
    "RS485_DE", "NRST",    "I2C_SDA", "I2C_SCL", "SWDIO",   "SWCLK"};

// The layer field is 0 for a through-hole pad. The centre and insideVia fields are used only to
// choose where a power pad's stub via goes.
struct Pin {
  std::string net;
  P at;
  int layer;  // 0 = through hole
  P centre;   // of its part
  bool insideVia;
};

struct Segment {
  std::string net;
  int layer, width;
  P a, b;
};

struct Via {
  std::string net;
  P at;
};

std::string num(int v) {
  return std::to_string(v);
}

// The result is cut or space-padded to exactly width characters, so fit("R5", 5) gives "R5"
// followed by three spaces.
std::string fit(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Segments and vias build up in call order and are written out in that order, with no merging or
// deduplication.
class Router {
 public:
  std::vector<Segment> segments;
  std::vector<Via> vias;

  // Straight along the longer axis, then 45 degrees into the end.
  void route(const std::string& net, int layer, int width, P from, P to) {
    // For example, a route from (0, 0) to (100, 30) has diagonal 30 and |dx| > |dy|, so the bend
    // is (70, 0). That gives the segments (0, 0)-(70, 0) and (70, 0)-(100, 30).
    const int dx = to.x - from.x, dy = to.y - from.y;
    const int diagonal = std::min(std::abs(dx), std::abs(dy));
    P bend = from;
    if (std::abs(dx) > std::abs(dy)) {
      bend.x = to.x - (dx > 0 ? diagonal : -diagonal);
    } else {
      bend.y = to.y - (dy > 0 ? diagonal : -diagonal);
    }
    // Zero-length pieces are dropped. When |dx| == |dy| the bend equals from and only the diagonal
    // is emitted, and when from == to nothing is emitted.
    if (bend.x != from.x || bend.y != from.y) segments.push_back({net, layer, width, from, bend});
    if (bend.x != to.x || bend.y != to.y) segments.push_back({net, layer, width, bend, to});
  }
  void via(const std::string& net, P at) { vias.push_back({net, at}); }
};

}  // namespace

std::string makePdf(const std::vector<std::string>& lines) {
  std::string content = "BT\n/F1 22 Tf\n72 760 Td\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string text;
    for (char c : lines[i]) {
      // Parentheses and backslashes delimit or escape PDF string literals, so each one is prefixed
      // with a backslash.
      if (c == '(' || c == ')' || c == '\\') text += '\\';
      text += c;
    }
    if (i == 1) content += "/F1 12 Tf\n0 -14 Td\n";
    content += "(" + text + ") Tj\n0 -18 Td\n";
  }
  content += "ET\n";
  // Objects are numbered from 1 in list order, and the references to "2 0 R", "3 0 R", "4 0 R" and
  // "5 0 R" depend on that order. The stream's /Length is the exact byte count of content.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> "
      ">> /Contents 5 0 R >>",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "<< /Length " + num(static_cast<int>(content.size())) + " >>\nstream\n" + content +
          "endstream",
  };
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Each offset is taken before its "N 0 obj" header is appended, so it is the header's byte
    // offset, as the xref table needs.
    offsets.push_back(pdf.size());
    pdf += num(static_cast<int>(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + num(static_cast<int>(objects.size() + 1)) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    // Each xref entry is a 10-digit offset, a 5-digit generation, "n" and a space plus newline, 20
    // bytes in all, which fits in entry.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + num(static_cast<int>(objects.size() + 1)) +
         " /Root 1 0 R >>\nstartxref\n" + num(static_cast<int>(xref)) + "\n%%EOF\n";
  return pdf;
}

std::vector<CardFile> makeDemoCard(const std::string& baseName) {
  const std::vector<Part> card = parts();

  // Every pin with its place, and the order in which nets are first named.
  std::map<std::string, Pin> pins;
  for (const Part& part : card) {
    for (std::size_t i = 0; i < part.footprint.pads.size(); ++i) {
      const PadSpot& s = part.footprint.pads[i];
      // The keys are a ref plus a 1-based pin number, such as "U1.3". The map is sorted by key, so
      // the power loop visits "C10.1" before "C9.1", and that fixes the order of its vias and
      // traces.
      pins[part.ref + "." + num(static_cast<int>(i + 1))] = Pin{part.nets.at(i),
                                                                {part.x + s.dx, part.y + s.dy},
                                                                s.through ? 0 : part.layer,
                                                                {part.x, part.y},
                                                                part.footprint.body == 12};
    }
  }

  Router router;
  // For each link, an A-side via gets a stub on A's layer and a B-side via gets a stub on B's
  // layer. The main route then runs on link.layer from the via or pin through the bends. All of
  // the link's traces carry A's net.
  for (const Link& link : links()) {
    const Pin& a = pins.at(link.a);
    const Pin& b = pins.at(link.b);
    P from = a.at, to = b.at;
    if (link.viaA) {
      router.route(a.net, a.layer, kSignalWidth, a.at, *link.viaA);
      router.via(a.net, *link.viaA);
      from = *link.viaA;
    }
    if (link.viaB) {
      router.via(b.net, *link.viaB);
      router.route(b.net, b.layer, kSignalWidth, *link.viaB, b.at);
      to = *link.viaB;
    }
    for (const P& p : link.through) {
      router.route(a.net, link.layer, kSignalWidth, from, p);
      from = p;
    }
    router.route(a.net, link.layer, kSignalWidth, from, to);
  }

  // Ground and supply: every pad has a via beside it (inside the body for the controller, whose
  // pins are hemmed in by signals), and the vias are joined on the net's plane layer.
  for (const auto& [net, layer] :
       {std::pair<std::string, int>{"GND", kGroundLayer}, {"VCC_3V3", kSupplyLayer}}) {
    std::vector<P> nodes;
    for (const auto& [name, pin] : pins) {
      if (pin.net != net) continue;
      if (pin.layer == 0) {
        nodes.push_back(pin.at);
        continue;
      }
      // The stub leaves along the pad's larger offset axis. For example, U1 pin 1 sits at (1380,
      // 1250), offset (-220, 150) from its centre. With insideVia, out is -60, so via.x moves to
      // 1440, toward the body.
      P via = pin.at;
      const int ox = pin.at.x - pin.centre.x, oy = pin.at.y - pin.centre.y;
      const int out = pin.insideVia ? -kStub : kStub;
      if (std::abs(ox) >= std::abs(oy)) {
        via.x += ox > 0 ? out : -out;
      } else {
        via.y += oy > 0 ? out : -out;
      }
      // A listed pad ignores the computed spot and uses the fixed point from kPowerViaAt.
      if (auto it = kPowerViaAt.find(name); it != kPowerViaAt.end()) via = it->second;
      // Through-hole pins skip this step (see above) and join the plane tour at the pad itself,
      // with no stub and no via.
      router.route(net, pin.layer, kStubWidth, pin.at, via);
      router.via(net, via);
      nodes.push_back(via);
    }
    // Nearest neighbour first, so the plane trace is a short tour.
    std::vector<bool> done(nodes.size(), false);
    // The greedy tour starts at nodes[0] and joins each step to the nearest node not yet visited,
    // using Manhattan distance. Because the test is strict <, ties go to the lower index.
    std::size_t at = 0;
    done[0] = true;
    for (std::size_t n = 1; n < nodes.size(); ++n) {
      std::size_t best = 0;
      long bestDistance = std::numeric_limits<long>::max();
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        const long d = std::labs(nodes[i].x - nodes[at].x) + std::labs(nodes[i].y - nodes[at].y);
        if (!done[i] && d < bestDistance) best = i, bestDistance = d;
      }
      // Each step adds one route on the plane layer, so n nodes give n - 1 plane routes.
      router.route(net, layer, kPlaneWidth, nodes[at], nodes[best]);
      done[best] = true;
      at = best;
    }
  }

  // Test points, each on a via of its own.
  std::vector<std::pair<std::string, P>> testPoints;
  for (std::string_view net : kTestedNets) {
    const bool plane = net == "GND" || net == "VCC_3V3";
    const Segment* longest = nullptr;
    long length = 0;
    for (const Segment& s : router.segments) {
      // For GND and VCC_3V3, front and back segments are skipped, which leaves only the plane
      // traces on layers 2 and 3. Every other net counts only its front segments.
      if (s.net != net || (plane ? s.layer == 1 || s.layer == kBack : s.layer != 1)) continue;
      const long l = std::labs(s.b.x - s.a.x) + std::labs(s.b.y - s.a.y);
      if (l > length) longest = &s, length = l;
    }
    // A net with no qualifying segment gets no test point, and the TP numbers that follow close up
    // the gap.
    if (longest == nullptr) continue;
    // The midpoint uses integer division, so (10, 0)-(15, 0) gives (12, 0).
    const P mid{(longest->a.x + longest->b.x) / 2, (longest->a.y + longest->b.y) / 2};
    // Test point vias are added after all routing vias, so they come last in the PCVIA records.
    router.via(std::string(net), mid);
    testPoints.emplace_back(std::string(net), mid);
  }

  // The CAD export.
  std::string dca;
  // Every export line ends in CRLF.
  const auto add = [&dca](const std::string& line) { dca += line + "\r\n"; };
  add("$H DRAVON CAD EXPORT 2.1  DEMO CONTROLLER CARD  4711-02 E03");
  add("$D PCTESTPT");
  add("$F TSTDES,SIGNAL,X,Y,LAYER,SHAPE,TSTTYP,TSTPIN,TSTDEV,CFSFSTAT;");
  for (std::size_t i = 0; i < testPoints.size(); ++i) {
    const auto& [net, at] = testPoints[i];
    // Every test point is on layer kBack with shape 3, which is the TP_ROUND_40 row.
    add("TP" + num(static_cast<int>(i + 1)) + "," + net + "," + num(at.x) + "," + num(at.y) + "," +
        num(kBack) + ",3,1,1,0,0;");
  }
  add("$D PCPAD");
  add("$F COMPDES,SYMDES,SIGNAL,PNOD,PNUM,PX,PY,PSTAT,PFHS,PADSHP,BRKSHP,CFSFSTAT;");
  for (const Part& part : card) {
    for (std::size_t i = 0; i < part.footprint.pads.size(); ++i) {
      const Pin& pin = pins.at(part.ref + "." + num(static_cast<int>(i + 1)));
      // The symbol name is built from the ref's first letter, so U1 gives SYM_U.
      add(part.ref + ",SYM_" + part.ref.substr(0, 1) + "," + pin.net + ",0," +
          num(static_cast<int>(i + 1)) + "," + num(pin.at.x) + "," + num(pin.at.y) + ",0,0," +
          num(part.footprint.pads[i].shape) + ",0,0;");
    }
  }
  add("$D PCDEVICE");
  add("$F COMPDES,X,Y,LAYER,COMPROT,DSTAT,CFSFSTAT,DEVSHP,RESSHP,VIASHP;");
  for (const Part& part : card) {
    // DEVSHP is the footprint's body index, which points at a body row of the aperture table.
    add(part.ref + "," + num(part.x) + "," + num(part.y) + "," + num(part.layer) + ",0,0,0," +
        num(part.footprint.body) + ",0,0;");
  }
  add("$D PCVIA");
  add("$F SIGNAL,CFSFSTAT,VHOLE,<(VSTAT,X,Y,LAYER1,LAYER2,VIASHP)>;");
  for (const Via& v : router.vias) {
    add(v.net + ",0," + num(kViaHole) + ",<(0," + num(v.at.x) + "," + num(v.at.y) + ",1," +
        num(kBack) + "," + num(kViaShape) + ")>;");
  }
  add("$D PCLINE");
  add("$F SIGNAL,LAYER,SWID,SSTAT,CFSFSTAT,<(X1,Y1,X2,Y2)>;");
  const std::array<P, 5> corners = {P{kLeft, kBottom}, P{kRight, kBottom}, P{kRight, kTop},
                                    P{kLeft, kTop}, P{kLeft, kBottom}};
  // Five corners give four outline edges, because the last corner repeats the first to close the
  // outline.
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    add("OUTLINE,1,10,3,1,<(" + num(corners[i].x) + "," + num(corners[i].y) + "," +
        num(corners[i + 1].x) + "," + num(corners[i + 1].y) + ")>;");
  }
  for (const Segment& s : router.segments) {
    add(s.net + "," + num(s.layer) + "," + num(s.width) + ",0,0,<(" + num(s.a.x) + "," +
        num(s.a.y) + "," + num(s.b.x) + "," + num(s.b.y) + ")>;");
  }
  add("$D PCAPERT");
  add("$F SHPNDX,NAM,APT,TYPE,MAXFHS,<VAL1,VAL2)>;");
  add("1,PAD_0603_H,A1,1,0,<(26,30)>;");
  add("21,PAD_0603_V,A21,1,0,<(30,26)>;");
  add("23,PAD_0805_V,A23,1,0,<(40,34)>;");
  add("2,PAD_SOIC,A2,1,0,<(44,18)>;");
  add("6,PAD_QFP_H,A6,1,0,<(44,18)>;");
  add("7,PAD_QFP_V,A7,1,0,<(18,44)>;");
  add("16,PAD_SOT223_TAB,A16,1,0,<(130,60)>;");
  add("17,PAD_SOT223,A17,1,0,<(36,50)>;");
  add("3,TP_ROUND_40,A3,2,0,<(40,40)>;");
  add("4,VIA_ROUND_28,A4,2,0,<(28,28)>;");
  add("8,PTH_ROUND_64,A8,2,0,<(64,64)>;");
  add("9,PTH_ROUND_100,A9,2,0,<(100,100)>;");
  // This row is written by three add calls, so it spans three CRLF lines.
  add("5,PADSTACK_HDR,A5,-2,4,<(0,8),");  // a padstack written over three lines
  add("(0,0),(0,0),");
  add("(0,8)>;");
  add("13,PADSTACK_TERM,A13,-2,4,<(0,9),(0,0),(0,0),(0,9)>;");
  add("10,BODY_0603_H,B10,-4,0,<(48,22),(-48,-22)>;");
  add("22,BODY_0603_V,B22,-4,0,<(22,48),(-22,-48)>;");
  add("24,BODY_0805_V,B24,-4,0,<(30,62),(-30,-62)>;");
  add("14,BODY_SOIC8,B14,-4,0,<(80,100),(-80,-100)>;");
  add("15,BODY_SOT223,B15,-4,0,<(130,70),(-130,-70)>;");
  add("12,BODY_QFP24,B12,-1,0,<(-180,150),(0,0),(-150,180),(180,180),(180,-180),(-180,-180)>;");
  add("11,BODY_HDR_2X5,B11,-1,0,<(-260,110),(0,0),(260,110),(260,-110),(-260,-110)>;");
  add("18,BODY_TERM_4,B18,-1,0,<(-110,420),(0,0),(110,420),(110,-420),(-110,-420)>;");
  add("30,BODY_SOT23,B30,-4,0,<(30,40),(-30,-40)>;");  // in the library, on no part

  // The parts list.
  std::string lst;
  lst += "PARTS LIST                                  DRAVON\r\n";
  lst += "P/N:   4711-02\r\n";
  lst += "EC:    E03    \r\n";
  lst += "\r\n";
  lst += "CARD NAME:     DEMO CONTROLLER CARD\r\n";
  lst += "\r\n";
  lst += " REF   PART NO DESCRIPTION\r\n";
  lst += std::string(60, '-') + "\r\n";
  for (const Part& part : card) {
    std::string line = part.marked ? "$" : " ";
    // The marker, ref, part number and description take 1 + 5 + 1 + 7 + 1 + 25 = 40 characters.
    line += fit(part.ref, 5) + " " + fit(part.partNumber, 7) + " " + fit(part.description, 25);
    // The quantity text is fitted to 144 - 40 = 104 characters, so the sheet number always starts
    // at index 144 and every part line is 146 characters long.
    line += fit("  QTY 1  EA  REV A", 144 - line.size());
    line += fit(num(part.sheet), 2);
    lst += line + "\r\n";
  }

  // Data sheets and the links to them, as the program writes them.
  struct Sheet {
    std::string file;
    std::vector<std::string> refs;
    std::vector<std::string> text;
  };
  // Only these refs are linked to a data sheet. Each ref gets one PDL line and each sheet gets one
  // PDF.
  const std::vector<Sheet> sheets = {
      {"DS_3310-24_MCU.pdf",
       {"U1"},
       {"U1  IC MCU ARM 32BIT QFP24", "Part number 3310-24", "Supply 1.8 V to 3.6 V, 48 MHz",
        "Pin 1 VDD, pin 24 NRST, pins 17/18 SWCLK/SWDIO"}},
      {"DS_3120-33_LDO.pdf",
       {"U2"},
       {"U2  IC REG LDO 3V3 1A SOT223", "Part number 3120-33", "Input 4.5 V to 12 V",
        "Pin 1 GND, pin 2 and tab VOUT, pin 3 VIN"}},
      {"DS_3405-85_RS485.pdf",
       {"U3"},
       {"U3  IC TXRX RS485 3V3 SOIC8", "Part number 3405-85", "Half duplex, 10 Mbit/s",
        "Pin 1 RO, 2 /RE, 3 DE, 4 DI, 5 GND, 6 A, 7 B, 8 VCC"}},
      {"DS_3520-64_EEPROM.pdf",
       {"U4"},
       {"U4  IC EEPROM 64KBIT I2C SOIC8", "Part number 3520-64", "400 kHz I2C, 32-byte page",
        "Pins 1-3 A0-A2, 4 GND, 5 SDA, 6 SCL, 7 WP, 8 VCC"}},
      {"DS_1001-10_RES.pdf",
       {"R1", "R2", "R3", "R4"},
       {"R1 R2 R3 R4  RES 10K 1% 0603", "Part number 1001-10", "Thick film, 0.1 W, 75 V"}},
  };
  std::string pdl;
  std::vector<CardFile> files;
  for (const Sheet& sheet : sheets) {
    // PDL lines end in "\n" rather than CRLF, with the ref padded to 5 characters, as in "R1
    // ,DS_1001-10_RES.pdf".
    for (const std::string& ref : sheet.refs) pdl += fit(ref, 5) + "," + sheet.file + "\n";
    files.push_back({sheet.file, makePdf(sheet.text)});
  }
  // The card's own files come first, in the order .lst, .DCA, .PDL, followed by the PDFs in sheet
  // order.
  files.insert(files.begin(),
               {{baseName + ".lst", lst}, {baseName + ".DCA", dca}, {baseName + ".PDL", pdl}});
  return files;
}

}  // namespace dravon::tools
