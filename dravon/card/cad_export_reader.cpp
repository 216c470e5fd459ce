/*
 * Reads a card from the text of a CAD export, one section after another in a fixed order: test
 * points, pads, devices, vias, lines and shapes, each found by its field-list line. LineSource
 * yields the lines, and FieldCursor splits each record into fields. CadReader fills a CardGeometry
 * in card units and passes the line that ended one section on to the search for the next. After
 * the last section it drops unused shapes, sets the card rectangle, links pads to devices, moves
 * every position so that the rectangle starts at 0,0, and computes device bounds.
 * readCadExportText hands the geometry to the card only when the whole read succeeds.
 */
#include "dravon/card/cad_export_reader.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <unordered_map>

#include "dravon/card/shape_extent.h"
#include "dravon/card/text_fields.h"

namespace dravon {
namespace {

// The lines of the export; ends are CR LF or LF and are not part of a line.
class LineSource {
 public:
  explicit LineSource(std::string_view text) : text_(text) {}

  // The returned line stops before '\n' and loses one trailing '\r'. A final line with no '\n' is
  // still returned, but a text ending in '\n' yields no empty last line: "a\r\nb\n" gives "a" and
  // then "b".
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The fields of one record. A field is read up to the comma (or other stop) that ends it; a
// field with no stop after it reads as empty, and so does everything after it.
class FieldCursor {
 public:
  explicit FieldCursor(std::string_view text) : rest_(text) {}

  // A stop other than ',' ends a field on that character, as with number(')') on "5)<rest>", which
  // reads 5 and leaves "<rest>".
  std::string_view next(char stop = ',') {
    const std::size_t at = rest_.find(stop);
    if (at == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    const std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + 1);
    return field;
  }
  int32_t number(char stop = ',') { return parseDecimal(next(stop)); }
  void skip(int count) {
    for (int i = 0; i < count; ++i) next();
  }
  // Moves just past the next `c`; false, with nothing left, when there is none.
  bool seekPast(char c) {
    const std::size_t at = rest_.find(c);
    if (at == std::string_view::npos) {
      rest_ = {};
      return false;
    }
    rest_.remove_prefix(at + 1);
    return true;
  }
  [[nodiscard]] std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// The value is cut to its low 16 bits, wrapping the way C++20 conversions do: 40000 becomes
// -25536. No range check is made.
int16_t cut16(int32_t v) {
  return static_cast<int16_t>(v);
}
int8_t cut8(int32_t v) {
  return static_cast<int8_t>(v);
}

class CadReader {
 public:
  CadReader(const Card& doc, std::string_view text, ProgressReport* progress)
      : target_(doc), progress_(progress), source_(text) {}

  // The card read, in card units; whole only when read() succeeded.
  CardGeometry& card() { return card_; }
  // The message of a failed read; empty when it has none.
  [[nodiscard]] const std::string& message() const { return message_; }

  // The sections must be read in this order. setLayerCount runs before vias and lines because
  // readLine filters segments by layerCount. The net limit is checked only after the whole pad
  // section has been read.
  bool read() {
    report(progress_, kReadingTestPoints);
    if (!findFieldList(kTestPointFields)) return endsEarly();
    std::string_view line;
    for (;;) {
      if (!source_.next(line)) return endsEarly();
      if (line.starts_with(kSectionMark)) break;
      if (line.starts_with(kTestPointPrefix)) readTestPoint(line);
    }
    held_ = line;

    report(progress_, kReadingPads);
    if (!readSection(kPadFields, kPadsEnd, &CadReader::readPad)) return endsEarly();
    if (tooLarge_) return tooLarge();
    report(progress_, kReadingDevices);
    if (!readSection(kDeviceFields, kDevicesEnd, &CadReader::readDevice)) {
      // A device with shape 0 has already reported its own message, so it does not also report
      // that the file ends early.
      return failed_ ? false : endsEarly();
    }
    if (failed_) return false;
    // Pads store a device index cut to 16 bits, so at most 32768 devices (indices 0 to 32767) are
    // allowed.
    if (card_.devices.size() > static_cast<std::size_t>(INT16_MAX) + 1) return tooLarge();
    setLayerCount();
    report(progress_, kReadingVias);
    if (!readSection(kViaFields, kViasEnd, &CadReader::readVia)) return endsEarly();
    report(progress_, kReadingLines);
    if (!readSection(kLineFields, kLinesEnd, &CadReader::readLine)) return endsEarly();
    report(progress_, kReadingShapes);
    if (!readShapes()) return endsEarly();
    postProcess();
    return true;
  }

 private:
  bool endsEarly() {
    report(progress_, kCadEndsEarly);
    return false;
  }
  bool tooLarge() {
    report(progress_, kCadTooLarge);
    return false;
  }

  // The line that ended the previous section is looked at again.
  bool findFieldList(std::string_view fields) {
    if (held_ && *held_ == fields) {
      held_.reset();
      return true;
    }
    held_.reset();
    std::string_view line;
    while (source_.next(line)) {
      if (line == fields) return true;
    }
    return false;
  }

  using RecordReader = void (CadReader::*)(std::string_view);
  // The end line is kept in held_ for the next findFieldList. The result is false when the text
  // runs out before that line or when a record sets failed_, which stops the section at that
  // record.
  bool readSection(std::string_view fields, std::string_view end, RecordReader readRecord) {
    if (!findFieldList(fields)) return false;
    std::string_view line;
    while (source_.next(line)) {
      if (line == end) {
        held_ = line;
        return true;
      }
      (this->*readRecord)(line);
      if (failed_) return false;
    }
    return false;
  }

  void readTestPoint(std::string_view line) {
    FieldCursor f(line);
    TestPoint tp;
    tp.name = padName(f.next(), 7);
    f.skip(1);  // SIGNAL
    tp.x = cut16(f.number());
    tp.y = cut16(f.number());
    tp.layer = cut8(f.number());
    card_.testPoints.push_back(std::move(tp));
  }

  void readPad(std::string_view line) {
    FieldCursor f(line);
    Pad pad;
    padOwners_.emplace_back(f.next());
    f.skip(1);  // SYMDES
    const std::string_view signal = f.next();
    // Nets are numbered in the order their names first appear among pads: GND, VCC, GND gives 0,
    // 1, 0. An empty signal is never put into nets_, so every pad with an empty signal gets a new
    // net of its own.
    int net = findNet(signal);
    if (net == -1) {
      net = static_cast<int>(card_.netNames.size());
      // This only sets a flag; read() refuses the card after the pad section is finished.
      if (net > INT16_MAX) tooLarge_ = true;
      card_.netNames.emplace_back(signal);
      if (!signal.empty()) nets_.emplace(std::string(signal), net);
    }
    pad.net = cut16(net);
    f.skip(1);  // PNOD
    pad.pin = cut16(f.number());
    pad.x = cut16(f.number());
    pad.y = cut16(f.number());
    f.skip(2);  // PSTAT, PFHS
    // The shape number is stored whole, without cutting it to 16 bits.
    pad.shape = f.number();
    card_.pads.push_back(pad);
  }

  void readDevice(std::string_view line) {
    // Test point and shot lines inside the device section are passed over, not read as devices.
    if (line.starts_with(kTestPointPrefix) || line.starts_with(kShotPrefix)) return;
    FieldCursor f(line);
    Device dev;
    dev.name = padName(f.next(), 5);
    dev.x = cut16(f.number());
    dev.y = cut16(f.number());
    dev.layer = cut8(f.number());
    f.skip(3);  // COMPROT, DSTAT, CFSFSTAT
    dev.shape = f.number();
    // Shape 0 stops the whole read. The message names the device and is kept for the caller
    // through message().
    if (dev.shape == 0) {
      const std::string text = fillIn(kDeviceShapeNotFound, dev.name);
      report(progress_, text);
      message_ = text;
      failed_ = true;
      return;
    }
    card_.devices.push_back(std::move(dev));
  }

  void setLayerCount() {
    // A card without devices has no back layer of its own; it is read as a one-sided card.
    if (card_.devices.empty()) {
      card_.layerCount = 1;
      return;
    }
    int8_t highest = INT8_MIN;
    // The loop starts from INT8_MIN but always replaces it, because the list is known not to be
    // empty here. Layers 1 and 2 give a layer count of 2.
    for (const Device& dev : card_.devices) highest = std::max(highest, dev.layer);
    // Layers are signed 8-bit values: a layer written as 200 counts as -56.
    card_.layerCount = highest;  // NOLINT(bugprone-signed-char-misuse)
  }

  void readVia(std::string_view line) {
    FieldCursor f(line);
    Via via;
    // The net is not cut to 16 bits here, and an unknown or empty name gives -1.
    via.net = findNet(f.next());
    f.skip(1);  // CFSFSTAT
    via.hole = f.number();
    f.skip(1);  // "<(" with VSTAT
    via.x = cut16(f.number());
    via.y = cut16(f.number());
    f.skip(2);  // LAYER1, LAYER2
    via.shape = f.number(')');
    card_.vias.push_back(via);
  }

  void readLine(std::string_view line) {
    FieldCursor f(line);
    CardLine seg;
    seg.net = cut16(findNet(f.next()));
    seg.layer = cut8(f.number());
    seg.width = cut8(f.number());
    // The outline test looks at the text left after net, layer and width, before the coordinates
    // are reached.
    const bool outline = f.rest().starts_with(kOutlineMark);
    f.seekPast('(');
    seg.x1 = cut16(f.number());
    seg.y1 = cut16(f.number());
    seg.x2 = cut16(f.number());
    seg.y2 = cut16(f.number(')'));
    // Outline segments are kept whatever their layer. Other segments are kept only when their
    // layer is at most layerCount, which is why the layer count has to be known first.
    if (outline) {
      card_.outlineLines.push_back(seg);
    } else if (seg.layer <= card_.layerCount) {
      card_.lines.push_back(seg);
    }
  }

  // Shape records run over lines until their text ends with ";". An empty line between records
  // would only be joined to the next one, so it is passed over; a record still open at the end
  // of the file is a file that ends early.
  bool readShapes() {
    if (!findFieldList(kShapeFields)) return false;
    std::string record;
    bool open = false;
    std::string_view line;
    while (source_.next(line)) {
      if (!open && line.empty()) continue;
      record.append(line);
      open = true;
      if (record.ends_with(';')) {
        readShape(record);
        record.clear();
        open = false;
      }
    }
    // A read that ends with a record still open returns false. The records that were complete
    // before it have already been added.
    return !open;
  }

  void readShape(std::string_view record) {
    FieldCursor f(record);
    Shape shape;
    shape.index = f.number();
    f.skip(2);  // NAM, APT
    shape.type = cut8(f.number());
    while (f.seekPast('(')) {
      ShapePair pair;
      pair.val1 = f.number();
      pair.val2 = f.number(')');
      shape.values.push_back(pair);
      // Rectangles and ellipses keep only their first pair. Every other type collects pairs until
      // no '(' is left.
      if (shape.type == kShapeRectangle || shape.type == kShapeEllipse) break;
    }
    card_.shapes.push_back(std::move(shape));
  }

  int findNet(std::string_view name) const {
    // An empty name is never looked up, so it never matches a net.
    if (name.empty()) return -1;
    const auto it = nets_.find(std::string(name));
    return it == nets_.end() ? -1 : it->second;
  }

  // The rectangle is taken from the positions before they are moved, so its left and top become
  // the origin. Device bounds are worked out last, from the moved positions and the reduced shape
  // list.
  void postProcess() {
    dropUnusedShapes();
    setCardRectangle();

    std::unordered_map<std::string, int> deviceAt;
    deviceAt.reserve(card_.devices.size());
    for (std::size_t i = 0; i < card_.devices.size(); ++i) {
      deviceAt.emplace(card_.devices[i].name, static_cast<int>(i));
    }
    for (std::size_t i = 0; i < card_.pads.size(); ++i) {
      // padOwners_ holds one entry per pad, in the order the pads were read, so it lines up with
      // card_.pads by index.
      const std::string& owner = padOwners_[i];
      if (owner.empty()) continue;
      // The owner is padded the same way as device names so that the two can match. A pad whose
      // owner matches no device gets -1.
      const auto it = deviceAt.find(padName(owner, 5));
      card_.pads[i].device = it == deviceAt.end() ? int16_t{-1} : cut16(it->second);
    }

    const AssemblyFlags flags(target_.listEntries);
    for (Device& dev : card_.devices) dev.notAssembled = flags.of(dev.name);

    card_.originX = cut16(card_.imageRect.left);
    card_.originY = cut16(card_.imageRect.top);
    const int32_t ox = card_.originX;
    const int32_t oy = card_.originY;
    // Each coordinate becomes v minus the origin, cut to 16 bits: x 100 with an origin of 40
    // becomes 60.
    const auto shift = [](int16_t& v, int32_t by) { v = cut16(v - by); };
    for (Device& d : card_.devices) shift(d.x, ox), shift(d.y, oy);
    for (TestPoint& t : card_.testPoints) shift(t.x, ox), shift(t.y, oy);
    for (Pad& p : card_.pads) shift(p.x, ox), shift(p.y, oy);
    for (Via& v : card_.vias) shift(v.x, ox), shift(v.y, oy);
    for (auto* segments : {&card_.lines, &card_.outlineLines}) {
      for (CardLine& l : *segments) {
        shift(l.x1, ox), shift(l.x2, ox), shift(l.y1, oy), shift(l.y2, oy);
      }
    }
    const CardRect r = card_.imageRect;
    // The rectangle is moved to start at 0,0: {-5,-5,105,105} becomes {0,0,110,110}.
    card_.imageRect = {0, 0, r.right - r.left, r.bottom - r.top};

    const PadstackResolver shapes(card_.shapes, card_.layerCount);
    for (Device& d : card_.devices)
      d.bounds = shapeExtent(shapes, target_.resolution, d.x, d.y, d.shape);
  }

  void dropUnusedShapes() {
    // Used shapes are packed to the front in their original order. used has one entry per shape
    // before the packing.
    const PadstackResolver shapes(card_.shapes, card_.layerCount);
    std::vector<bool> used(card_.shapes.size(), false);
    for (const Device& d : card_.devices) shapes.markUsed(d.shape, used);
    for (const Via& v : card_.vias) shapes.markUsed(v.shape, used);
    for (const Pad& p : card_.pads) shapes.markUsed(p.shape, used);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < card_.shapes.size(); ++i) {
      if (!used[i]) continue;
      if (kept != i) card_.shapes[kept] = std::move(card_.shapes[i]);
      ++kept;
    }
    card_.shapes.resize(kept);
  }

  // The outline's first ends with margins. A card without outline segments takes the same
  // rule over every position it holds, so that its rectangle still covers the card.
  void setCardRectangle() {
    // Only the first end of each outline segment counts. For a closed square the four first ends
    // are its four corners.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    const auto take = [&](int32_t x, int32_t y) {
      minX = std::min(minX, x), minY = std::min(minY, y);
      maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    };
    for (const CardLine& l : card_.outlineLines) take(l.x1, l.y1);
    if (card_.outlineLines.empty()) {
      for (const Device& d : card_.devices) take(d.x, d.y);
      for (const TestPoint& t : card_.testPoints) take(t.x, t.y);
      for (const Pad& p : card_.pads) take(p.x, p.y);
      for (const Via& v : card_.vias) take(v.x, v.y);
      for (const CardLine& l : card_.lines) take(l.x1, l.y1);
      // This happens only when nothing at all was taken; such a card gets a rectangle of just the
      // margins around 0,0.
      if (minX > maxX) minX = minY = maxX = maxY = 0;
    }
    card_.imageRect = {minX - kMarginBefore, minY - kMarginBefore, maxX + kMarginAfter,
                       maxY + kMarginAfter};
  }

  const Card& target_;  // the card read for: its parts list and resolution
  ProgressReport* progress_;
  std::string message_;
  CardGeometry card_;
  LineSource source_;
  std::optional<std::string_view> held_;
  std::vector<std::string> padOwners_;
  std::unordered_map<std::string, int> nets_;
  bool failed_ = false;
  bool tooLarge_ = false;
};

}  // namespace

// On failure the card is not changed, and the result carries the reader's message, which may be
// empty.
FileResult readCadExportText(Card& card, std::string_view text, ProgressReport* progress) {
  CadReader reader(card, text, progress);
  if (!reader.read()) return FileResult::failure(reader.message());
  card.takeGeometry(std::move(reader.card()));
  return FileResult::success();
}

FileResult readCadExport(Card& card, const std::string& path, ProgressReport* progress) {
  std::string text;
  // If the file cannot be read, the failure has no message and nothing is parsed.
  if (!readWholeFile(path, text)) return FileResult::failure();
  return readCadExportText(card, text, progress);
}

}  // namespace dravon
