// Dravon's conversion of a card: the CAD export reader with its post-processing, the bound on
// the side images, then the card cache writer, as the open sequence runs them. The cache written
// must read back as the same model.

#include <cstdint>
#include <string>
#include <string_view>

#include "dravon/card/cad_export_reader.h"
#include "dravon/card/card_cache.h"
#include "dravon/card/text_fields.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace dravon;

// Two lists match only with equal sizes and, index by index, equal ends, net, layer and width.
bool sameLines(const std::vector<CardLine>& a, const std::vector<CardLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].x1 != b[i].x1 || a[i].y1 != b[i].y1 || a[i].x2 != b[i].x2 || a[i].y2 != b[i].y2 ||
        a[i].net != b[i].net || a[i].layer != b[i].layer || a[i].width != b[i].width) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Card doc;
  // Resolution 1 and one parts list entry are the card the reader gets before any input.
  doc.resolution = 1;
  doc.name = "FUZZ CARD";
  doc.listEntries = {PartsListEntry{1, "U1   ", "1234567", "PART", 0}};
  // Input the reader refuses ends the run without a failure.
  if (!readCadExportText(doc, text)) return 0;
  for (const Pad& p : doc.pads) {
    // A pad's device may be -1 for no device; its net must always name an entry of netNames.
    fuzz::check(p.device >= -1 && p.device < static_cast<int>(doc.devices.size()),
                "a pad's device outside the devices");
    fuzz::check(p.net >= 0 && p.net < static_cast<int>(doc.netNames.size()),
                "a pad's net outside the nets");
  }
  // Device names are checked at 5 characters and test point names at 7.
  for (const Device& d : doc.devices) fuzz::check(d.name.size() == 5, "a device name not 5 wide");
  for (const TestPoint& t : doc.testPoints)
    fuzz::check(t.name.size() == 7, "a test point not 7 wide");
  // Cards whose side images would exceed the bound are skipped, as the open sequence does.
  if (!sideImagesFit(doc.imageRect, doc.resolution)) return 0;

  const std::string cache = fuzz::scratchFolder() + "card.QDX";
  fuzz::check(writeCardCache(doc, cache).ok, "the card cache could not be written");
  std::string bytes;
  fuzz::check(readWholeFile(cache, bytes), "the card cache could not be read back");
  // The file written must hold exactly the bytes the encoder makes from the same card.
  fuzz::check(bytes == encodeCardCache(doc), "the file differs from the encoded model");

  Card back;
  back.resolution = 1;
  // The read-back card gets the same resolution and parts list as the card written.
  back.listEntries = doc.listEntries;
  fuzz::check(decodeCardCache(back, bytes) == CacheError::kNone, "the written cache is refused");
  // Pads, vias, test points, shapes and devices are compared by count; nets, image rectangle,
  // layer count and both line lists are compared in full.
  fuzz::check(
      back.devices.size() == doc.devices.size() && back.pads.size() == doc.pads.size() &&
          back.vias.size() == doc.vias.size() && back.testPoints.size() == doc.testPoints.size() &&
          back.shapes.size() == doc.shapes.size() && back.netNames == doc.netNames &&
          back.imageRect == doc.imageRect && back.layerCount == doc.layerCount &&
          sameLines(back.lines, doc.lines) && sameLines(back.outlineLines, doc.outlineLines),
      "the cache reads back as another card");
  // Device bounds are compared index by index.
  for (std::size_t i = 0; i < doc.devices.size(); ++i) {
    fuzz::check(back.devices[i].bounds == doc.devices[i].bounds, "device bounds differ");
  }
  return 0;
}
