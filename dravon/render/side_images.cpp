#include "dravon/render/side_images.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <new>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include "dravon/render/markup.h"

namespace dravon {
namespace {

// The card area and the signal lines are drawn in bands of this many image rows: a megabyte or two
// of a large image, which stays in the cache while the band is drawn.
constexpr int kBandRows = 32;
// Runs of the card area held before painting; far more than any real outline leaves.
constexpr std::size_t kMaxHeldRuns = std::size_t{1} << 20;

Rgb deviceColour(const std::string& name) {
  if (name.empty()) return kDeviceColour;
  if (name[0] == 'C') return kCapacitorColour;
  if (name[0] == 'J') return kConnectorColour;
  return kDeviceColour;
}

// Devices and signal lines belong to the front on layer 1 and to the back on the last layer.
bool onSide(int32_t layer, const Card& card, int topSide) {
  return topSide != 0 ? layer == 1 : layer == card.layerCount;
}

// Puts back from `side` every tile of the composite that one of `drawn` touches. Tiles merge the
// many small overlapping areas of a net's items into a few row-wise copies.
void restoreDrawn(Surface& composite, const Surface& side, const std::vector<Rect>& drawn) {
  constexpr int kTile = 16;
  const int columns = (composite.width() + kTile - 1) / kTile;
  const int rows = (composite.height() + kTile - 1) / kTile;
  std::vector<uint8_t> dirty(static_cast<std::size_t>(columns) * rows, 0);
  for (const Rect& d : drawn) {
    const Rect r = intersected(normalized(d), composite.bounds());
    if (r.isEmpty()) continue;
    for (int ty = r.top / kTile; ty <= (r.bottom - 1) / kTile; ++ty) {
      for (int tx = r.left / kTile; tx <= (r.right - 1) / kTile; ++tx) {
        dirty[static_cast<std::size_t>(ty) * columns + tx] = 1;
      }
    }
  }
  for (int ty = 0; ty < rows; ++ty) {
    for (int tx = 0; tx < columns;) {
      if (dirty[static_cast<std::size_t>(ty) * columns + tx] == 0) {
        ++tx;
        continue;
      }
      const int first = tx;
      while (tx < columns && dirty[static_cast<std::size_t>(ty) * columns + tx] != 0) ++tx;
      copyBlock(composite, first * kTile, ty * kTile, side, first * kTile, ty * kTile,
                (tx - first) * kTile, kTile);
    }
  }
}

// Composite versions are unique across all side images and cards, so a kept picture can never be
// taken for one of another composite.
uint64_t nextCompositeVersion() {
  static uint64_t last = 0;
  return ++last;
}

// Runs `work` on a thread of its own. Without a thread to be had the future is invalid, and the
// caller does the work itself.
template <typename Work>
std::future<bool> onSecondThread(Work work) {
  try {
    return std::async(std::launch::async, std::move(work));
  } catch (const std::system_error&) {
    return {};
  }
}

int32_t truncated(double v) {
  if (!(v > -2.0e9 && v < 2.0e9)) return 0;
  return static_cast<int32_t>(v);
}

// The green card area, then that side's signal lines over it. Both are drawn band by band down the
// image: a band's share of the area brings its rows into the cache, where the lines of the band
// then land, instead of each line missing the cache somewhere in hundreds of megabytes. Every
// signal line writes the same colour in copy mode, so neither their order nor drawing them in
// pieces can change a pixel; the area's runs are found before anything of them is painted.
void drawCardAreaAndSignalLines(const Card& card, Painter& painter, const ImageMapping& m,
                                int topSide) {
  const Surface& image = painter.surface();
  const int bands = (image.height() + kBandRows - 1) / kBandRows;

  std::vector<RowRun> area;
  bool areaPainted = false;
  // The card area's runs are found on a second thread while this one sorts the signal lines into
  // bands: neither writes anything the other reads.
  const auto findArea = [&] {
    // A card without devices has nothing to seed the card area: it stays white.
    if (card.devices.empty()) return true;
    const Device& seed = card.devices.front();
    painter.selectBrush(solidBrush(kCardFillColour));
    painter.floodFillRuns({m.x16(seed.x), m.y16(seed.y)}, kOutlineColour, [&](const RowRun& run) {
      if (run.x0 >= run.x1) return;
      if (areaPainted) {
        painter.fillRuns({&run, 1});
        return;
      }
      area.push_back(run);
      // An outline of very many pieces: paint as found, not held.
      if (area.size() >= kMaxHeldRuns) {
        painter.fillRuns(area);
        area.clear();
        areaPainted = true;
      }
    });
    std::sort(area.begin(), area.end(), [](const RowRun& a, const RowRun& b) { return a.y < b.y; });
    return true;
  };
  std::future<bool> areaFound = onSecondThread(findArea);

  struct Placed {
    int width;
    int32_t left;
    int firstBand;
    int lastBand;
    Point from;
    Point to;
  };
  std::vector<Placed> lines;
  for (const CardLine& l : card.lines) {
    if (!onSide(l.layer, card, topSide)) continue;
    const int width = l.width;  // NOLINT(bugprone-signed-char-misuse): widths are signed
    const Point from{m.x(l.x1), m.y(l.y1)};
    const Point to{m.x(l.x2), m.y(l.y2)};
    // The rows a pen of this width can reach, with a row to spare.
    const int64_t reach = std::max(width, 1) + 1;
    const int64_t top = int64_t{std::min(from.y, to.y)} - reach;
    const int64_t bottom = int64_t{std::max(from.y, to.y)} + reach;
    if (bottom < 0 || top >= image.height()) continue;
    lines.push_back({width, std::min(from.x, to.x),
                     static_cast<int>(std::max<int64_t>(top, 0) / kBandRows),
                     static_cast<int>(std::min<int64_t>(bottom / kBandRows, bands - 1)), from, to});
  }
  // By pen width, then left to right, and so within each band: the pen changes a few times per
  // band and neighbouring lines share the cached part of its rows.
  std::sort(lines.begin(), lines.end(), [](const Placed& a, const Placed& b) {
    return a.width != b.width ? a.width < b.width : a.left < b.left;
  });
  // Each band's lines, copied in drawing order so the band pass reads them in sequence.
  struct Piece {
    int width;
    Point from;
    Point to;
  };
  std::vector<std::size_t> bandStart(static_cast<std::size_t>(bands) + 1, 0);
  for (const Placed& p : lines) {
    for (int band = p.firstBand; band <= p.lastBand; ++band) ++bandStart[band + 1];
  }
  for (int band = 0; band < bands; ++band) bandStart[band + 1] += bandStart[band];
  std::vector<Piece> byBand(bandStart.back());
  std::vector<std::size_t> fillAt(bandStart.begin(), bandStart.end() - 1);
  for (const Placed& p : lines) {
    for (int band = p.firstBand; band <= p.lastBand; ++band) {
      byBand[fillAt[band]++] = {p.width, p.from, p.to};
    }
  }

  if (areaFound.valid()) {
    areaFound.get();
  } else {
    findArea();
  }

  // Bands share no rows, so the two threads take bands in turn from one counter, each with a
  // painter of its own: a band is drawn by the same steps whichever thread draws it.
  std::vector<std::size_t> runStart(static_cast<std::size_t>(bands) + 1, area.size());
  for (std::size_t k = area.size(); k-- > 0;) {
    const int band = area[k].y / kBandRows;
    if (area[k].y >= 0 && band < bands) runStart[band] = k;
  }
  for (int band = bands; band-- > 0;) runStart[band] = std::min(runStart[band], runStart[band + 1]);
  const Brush areaBrush = painter.brush();
  std::atomic<int> nextBand{0};
  const auto drawBands = [&] {
    Painter bandPainter(painter.surface());
    bandPainter.selectBrush(areaBrush);
    int current = kSignalPenWidth;
    bandPainter.selectPen(insideFramePen(current, kSignalLineColour));
    for (int band = nextBand++; band < bands; band = nextBand++) {
      const int rowBegin = band * kBandRows;
      const int rowEnd = rowBegin + kBandRows;
      bandPainter.fillRuns(std::span<const RowRun>(area).subspan(
          runStart[band], runStart[band + 1] - runStart[band]));
      for (std::size_t k = bandStart[band]; k < bandStart[band + 1]; ++k) {
        const Piece& piece = byBand[k];
        if (piece.width != current) {
          current = piece.width;
          bandPainter.selectPen(insideFramePen(current, kSignalLineColour));
        }
        bandPainter.lineInRows(piece.from, piece.to, rowBegin, rowEnd);
      }
    }
    return true;
  };
  std::future<bool> helper = onSecondThread(drawBands);
  drawBands();
  if (helper.valid()) helper.get();
  // The pen is left as drawing the bands one after the other leaves it.
  painter.selectBrush(areaBrush);
  painter.selectPen(
      insideFramePen(byBand.empty() ? kSignalPenWidth : byBand.back().width, kSignalLineColour));
}

// Makes `image` width x height, every pixel of every row (to the pitch) `fill`: the two threads
// fill half of the rows each, so that the system hands out the fresh pages of a large image on
// both cores.
bool resetOnTwoThreads(Surface& image, int width, int height, Rgb fill) {
  if (!image.resetUnfilled(width, height)) return false;
  const uint32_t value = packPixel(fill);
  const auto fillRows = [&image, value](int first, int last) {
    uint32_t* from = image.row(first);
    std::fill(from, from + static_cast<std::size_t>(last - first) * image.pitch(), value);
    return true;
  };
  const int half = height / 2;
  std::future<bool> lower = onSecondThread([&] { return fillRows(half, height); });
  fillRows(0, half);
  if (lower.valid()) {
    lower.get();
  } else {
    fillRows(half, height);
  }
  return true;
}

// Makes `image` a copy of `side` in pixels of its own (the memory it holds when it holds the same
// amount, fresh memory otherwise), the two threads copying half of the rows each. False, with
// `image` unchanged, when the memory cannot be had.
bool copyOnTwoThreads(Surface& image, const Surface& side) {
  Surface fresh;
  const bool keep = !image.sharesPixelsWith(side) && image.width() == side.width() &&
                    image.height() == side.height() && image.pitch() == side.pitch();
  Surface& into = keep ? image : fresh;
  if (!keep && !fresh.resetUnfilled(side.width(), side.height())) return false;
  const auto copyRows = [&into, &side](int first, int last) {
    std::memcpy(into.row(first), side.row(first),
                static_cast<std::size_t>(last - first) * side.bytesPerLine());
    return true;
  };
  const int half = side.height() / 2;
  std::future<bool> lower = onSecondThread([&] { return copyRows(half, side.height()); });
  copyRows(0, half);
  if (lower.valid()) {
    lower.get();
  } else {
    copyRows(half, side.height());
  }
  if (!keep) image = std::move(fresh);
  return true;
}

}  // namespace

ImageMapping imageMapping(const Card& card, int topSide) {
  return ImageMapping{card.imageRect.right, card.imageRect.bottom, topSide};
}

bool drawSideImage(const Card& card, const ShapePainter& shapes, Surface& image, int topSide) {
  const CardRect& r = card.imageRect;
  // The white ground usually covers the whole image, which is then made white at once; a card
  // area starting right or below the origin leaves the strips before it black.
  const bool groundCoversImage = r.left <= 0 && r.top <= 0;
  if (!resetOnTwoThreads(image, r.right, r.bottom, groundCoversImage ? kWhite : kBlack)) {
    return false;
  }
  const ImageMapping m = imageMapping(card, topSide);
  Painter painter(image);
  SelectionScope restore(painter);
  if (!groundCoversImage) painter.fillRect(Rect{r.left, r.top, r.right, r.bottom}, kWhiteBrush);

  painter.selectPen(insideFramePen(kOutlinePenWidth, kOutlineColour));
  for (const CardLine& l : card.outlineLines) {
    painter.line({m.x(l.x1), m.y(l.y1)}, {m.x(l.x2), m.y(l.y2)});
  }

  drawCardAreaAndSignalLines(card, painter, m, topSide);

  for (const Device& d : card.devices) {
    if (d.notAssembled != 0 || !onSide(d.layer, card, topSide)) continue;
    shapes.drawShape(painter, m.x16(d.x), m.y16(d.y), d.shape, topSide, deviceColour(d.name));
  }

  painter.selectBrush(solidBrush(kViaHoleColour));
  painter.selectPen(insideFramePen(1, kViaHoleColour));
  for (const Via& v : card.vias) {
    const int16_t x = m.x16(v.x);
    const int16_t y = m.y16(v.y);
    const int16_t hole = static_cast<int16_t>(v.hole / 2);
    shapes.drawShape(painter, x, y, v.shape, topSide, kViaColour);
    painter.ellipse(Rect{x - hole, y - hole, x + hole, y + hole});
  }

  for (const Pad& p : card.pads) {
    shapes.drawShape(painter, m.x16(p.x), m.y16(p.y), p.shape, topSide, kPadColour);
  }
  return true;
}

void SideImages::release() {
  front = Surface();
  back = Surface();
  composite = Surface();
  compositeContent = CompositeContent();
  backPending = false;
}

void buildSideImages(SideImages& images, const Card& card, bool viewVisible,
                     ProgressReport* progress, BackImage back) {
  const auto releaseAll = [&images] {
    images.front = Surface();
    images.back = Surface();
    images.composite = Surface();
    images.backPending = false;
  };
  images.compositeContent = CompositeContent();
  // The composite goes first: while it shares the front's pixels the front could not keep them.
  images.composite = Surface();
  images.backPending = false;
  const bool building = card.isLoaded() && viewVisible;
  // Images of the size about to be drawn keep their memory and are drawn over: fresh pages of a
  // picture this large cost the system more to hand out than the drawing itself. Others go first,
  // so no more than three images are ever held.
  const bool sameSize = images.front.width() == card.imageRect.right &&
                        images.front.height() == card.imageRect.bottom;
  if (!building || !sameSize) releaseAll();
  if (!building) return;
  // A back drawn later holds no memory until then.
  if (back == BackImage::kOnFirstUse) images.back = Surface();
  const ShapePainter shapes(card);
  report(progress, kCreatingFrontImage);
  const bool frontDrawn = drawSideImage(card, shapes, images.front, 1);
  report(progress, kCreatingBackImage);
  bool backDrawn = true;
  if (back == BackImage::kNow) {
    backDrawn = drawSideImage(card, shapes, images.back, 0);
  } else {
    images.backPending = true;
    images.backResolution = card.resolution;
  }
  if (!frontDrawn || !backDrawn) {
    releaseAll();
    return;
  }
  // The composite starts as the front, which the view shows first, sharing its pixels until
  // something is drawn over it.
  images.composite.shareOf(images.front);
  images.compositeContent = CompositeContent{1, {}, nextCompositeVersion()};
}

const Surface& sideImage(SideImages& images, const Card& card, int topSide) {
  if (topSide != 0) return images.front;
  if (images.backPending) {
    images.backPending = false;
    // Drawn as the build would have drawn it: at the resolution the card was loaded at, which a
    // command may have changed since for the next card.
    const ShapePainter shapes(card, images.backResolution);
    if (!drawSideImage(card, shapes, images.back, 0)) {
      images.release();  // as a build that cannot have both images: none are kept
    }
  }
  return images.back;
}

bool refreshComposite(SideImages& images, const Card& card, const Selection& selection,
                      const ShownView& view) {
  const int shownSide = view.showFront != 0 ? 1 : 0;
  Surface& composite = images.composite;
  const auto fits = [&composite](const Surface& side) {
    return !side.isEmpty() && !composite.isEmpty() && side.width() == composite.width() &&
           side.height() == composite.height();
  };
  const Surface& side = sideImage(images, card, shownSide);
  if (!fits(side)) return false;
  const bool overlays = selection.markedNetCount() > 0 || selection.highlightLayer != -1 ||
                        !selection.foundName.empty();
  CompositeContent& content = images.compositeContent;
  bool drawOverlays = true;
  if (composite.sharesPixelsWith(images.front) || composite.sharesPixelsWith(images.back)) {
    // Nothing was drawn over the composite yet: it takes the shown side's pixels, and pixels of
    // its own only when an overlay is drawn now. Without memory for them the side shows bare.
    composite.shareOf(side);
    content.side = shownSide;
    drawOverlays = !overlays || copyOnTwoThreads(composite, side);
  } else if (content.side == shownSide) {
    // The composite already holds this side under the last overlays: only their areas go back.
    restoreDrawn(composite, side, content.drawn);
  } else {
    static_cast<void>(copyOnTwoThreads(composite, side));  // same size: it keeps its memory
    content.side = shownSide;
  }
  content.drawn.clear();
  Painter painter(composite);
  if (drawOverlays && selection.markedNetCount() > 0) {
    const ShapePainter shapes(card);
    drawNetMarkup(card, selection, painter, shapes, view, &content.drawn);
  }
  if (drawOverlays && selection.highlightLayer != -1) {
    drawLayerHighlight(card, painter, view, selection.highlightLayer, &content.drawn);
  }
  if (drawOverlays && !selection.foundName.empty()) {
    drawFoundMarker(card, selection, painter, view, &content.drawn);
  }
  content.version = nextCompositeVersion();
  return true;
}

bool drawOutlineImage(const Card& card, Surface& image, int topSide, int size) {
  // The whole picture starts white, also where a small card does not reach.
  if (!image.reset(size, size, kWhite)) return false;
  Painter painter(image);
  SelectionScope restore(painter);
  const CardRect& r = card.imageRect;
  // In doubles: a card cache may hold any rectangle, and its width could overflow an int.
  const double a = (static_cast<double>(r.right) - r.left) / size;
  const double b = (static_cast<double>(r.bottom) - r.top) / size;
  const double s = (a > b ? a : b) * 1.1;
  if (!(s > 0.0)) return true;  // no card area: a white picture
  const ImageMapping m = imageMapping(card, topSide);
  const auto at = [s](int32_t v) { return truncated(v / s) + kOutlineImageMargin; };

  painter.selectPen(solidPen(kOutlineImagePenWidth, kOutlineColour));
  for (const CardLine& l : card.outlineLines) {
    painter.line({at(m.x(l.x1)), at(m.y(l.y1))}, {at(m.x(l.x2)), at(m.y(l.y2))});
  }
  const ShapePainter shapes(card);
  for (const Device& d : card.devices) {
    if (d.notAssembled != 0 || !onSide(d.layer, card, topSide)) continue;
    shapes.drawShapeScaled(painter, at(m.x16(d.x)), at(m.y16(d.y)), d.shape, topSide,
                           kOutlineBodyColour, s);
  }
  return true;
}

}  // namespace dravon
