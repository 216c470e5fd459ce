/*
 * Writes and reads the card cache, a little-endian archive that stores each record array as a
 * count followed by tagged objects. ByteWriter and CacheDecoder keep the same running index over
 * classes and objects. The decoder must therefore see the arrays in exactly the order
 * encodeCardCache writes them: devices, net names, test points, vias, pads, lines, outline lines,
 * shapes, then the rectangle, layer count and origin. ByteReader keeps reads in bounds and turns
 * every read after a failure into zero. CacheDecoder fills a geometry of its own and checks
 * references and image size before decodeCardCache hands it to the card. finishLoad then derives
 * assembly flags, device bounds and layer flags.
 */
#include "dravon/card/card_cache.h"

#include <array>
#include <unordered_map>

#include "dravon/card/padstack.h"
#include "dravon/card/replace_file.h"
#include "dravon/card/shape_extent.h"
#include "dravon/card/text_fields.h"

namespace dravon {
namespace {

// A 0xFFFF tag starts a class, followed by schema, name length and name. A tag with bit 0x8000
// names an already-seen class by its index. 0x7FFF escapes to a 32-bit tag whose top bit is the
// class mark.
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint16_t kClassTagBit = 0x8000;
constexpr uint32_t kBigClassTagBit = 0x80000000u;
constexpr uint16_t kCountEscape = 0xFFFF;
constexpr uint8_t kLengthEscape8 = 0xFF;
constexpr uint16_t kLengthEscape16 = 0xFFFF;
constexpr uint16_t kUnicodeMarker = 0xFFFE;  // the archive's mark for wide strings, never written
constexpr uint16_t kSchema = 0;

// The order here indexes kClassNames and the writer's per-class index table.
enum ClassId : uint8_t { kDev, kTp, kVia, kPad, kLine, kShape, kClassCount };
constexpr std::array<std::string_view, kClassCount> kClassNames = {
    kClassDevice, kClassTestPoint, kClassVia, kClassPad, kClassLine, kClassShape};

class ByteWriter {
 public:
  void u8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void u16(uint16_t v) { u8(static_cast<uint8_t>(v)), u8(static_cast<uint8_t>(v >> 8)); }
  void u32(uint32_t v) { u16(static_cast<uint16_t>(v)), u16(static_cast<uint16_t>(v >> 16)); }
  void i8(int8_t v) { u8(static_cast<uint8_t>(v)); }
  void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void bytes(std::string_view s) { out_.append(s); }

  // Counts below 0xFFFF take two bytes; larger ones write 0xFFFF and then four bytes, so 70000
  // records take six.
  void count(std::size_t n) {
    if (n < kCountEscape) {
      u16(static_cast<uint16_t>(n));
    } else {
      u16(kCountEscape);
      u32(static_cast<uint32_t>(n));
    }
  }
  // Lengths below 255 take one byte. Lengths up to 0xFFFD take the escape byte and two more. From
  // 0xFFFE on, the escape byte, 0xFFFF and four bytes follow, so the 16-bit form never holds
  // 0xFFFE, which the reader rejects as the wide-string mark.
  void string(std::string_view s) {
    const std::size_t n = s.size();
    if (n < kLengthEscape8) {
      u8(static_cast<uint8_t>(n));
    } else if (n < kUnicodeMarker) {
      u8(kLengthEscape8);
      u16(static_cast<uint16_t>(n));
    } else {
      u8(kLengthEscape8);
      u16(kLengthEscape16);
      u32(static_cast<uint32_t>(n));
    }
    bytes(s);
  }

  // One running index over the classes and objects of the file, starting at 1.
  void tag(ClassId cls) {
    // A class's first object writes the class name and gives the class an index of its own; the
    // object then takes the next index. Two devices then a test point give: device class 1, device
    // objects 2 and 3, test point class 4, its object 5.
    if (classIndex_[cls] == 0) {
      classIndex_[cls] = ++next_;
      u16(kNewClassTag);
      u16(kSchema);
      u16(static_cast<uint16_t>(kClassNames[cls].size()));
      bytes(kClassNames[cls]);
    } else if (classIndex_[cls] < kBigObjectTag) {
      // Class indexes below 0x7FFF fit beside the class bit in 16 bits; larger ones need the
      // escape.
      u16(static_cast<uint16_t>(kClassTagBit | classIndex_[cls]));
    } else {
      u16(kBigObjectTag);
      u32(kBigClassTagBit | classIndex_[cls]);
    }
    // Each object takes an index even though nothing refers to it, so the reader and writer stay
    // in step.
    ++next_;
  }

  std::string take() { return std::move(out_); }

 private:
  std::string out_;
  std::array<uint32_t, kClassCount> classIndex_{};
  uint32_t next_ = 0;
};

void writeLine(ByteWriter& w, const CardLine& l) {
  w.tag(kLine);
  w.i16(l.net), w.i8(l.layer), w.i8(l.width);
  w.i16(l.x1), w.i16(l.y1), w.i16(l.x2), w.i16(l.y2);
}

// A bounds-checked read position that keeps the first error: after it every read gives zero
// and moves nothing, so a record is read whole and checked once.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

  [[nodiscard]] CacheError error() const { return error_; }
  [[nodiscard]] bool ok() const { return error_ == CacheError::kNone; }
  [[nodiscard]] std::size_t remaining() const { return bytes_.size() - pos_; }
  void fail(CacheError e) {
    if (ok()) error_ = e;
  }

  uint8_t u8() { return static_cast<uint8_t>(take(1)); }
  uint16_t u16() { return static_cast<uint16_t>(take(2)); }
  uint32_t u32() { return static_cast<uint32_t>(take(4)); }
  int8_t i8() { return static_cast<int8_t>(u8()); }
  int16_t i16() { return static_cast<int16_t>(u16()); }
  int32_t i32() { return static_cast<int32_t>(u32()); }

  std::string_view bytes(std::size_t n) {
    if (!ok()) return {};
    // Reading past the end records kPastEnd and returns empty without moving, so a short file
    // never reads out of bounds.
    if (n > remaining()) {
      fail(CacheError::kPastEnd);
      return {};
    }
    const std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

  uint32_t count() {
    const uint16_t n = u16();
    return n == kCountEscape ? u32() : n;
  }

  std::string string() {
    uint32_t n = u8();
    if (n == kLengthEscape8) {
      n = u16();
      // 0xFFFE marks a wide string, which this reader does not accept; after the failure, bytes()
      // returns empty.
      if (n == kUnicodeMarker) fail(CacheError::kBadFormat);
      if (n == kLengthEscape16) n = u32();
    }
    return std::string(bytes(n));
  }

 private:
  uint64_t take(std::size_t n) {
    const std::string_view b = bytes(n);
    uint64_t v = 0;
    // Assembles little-endian by shifting in the last byte first; after a failure b is empty and
    // the value is 0.
    for (std::size_t i = b.size(); i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[i]);
    return v;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  CacheError error_ = CacheError::kNone;
};

class CacheDecoder {
 public:
  // A resolution of 0 is read as 1, so the divisions below never divide by zero.
  CacheDecoder(std::string_view bytes, int32_t resolution)
      : in_(bytes), c_(resolution == 0 ? 1 : resolution) {}

  // The card read, divided by the resolution; whole only when decode() succeeded.
  CardGeometry& card() { return card_; }

  CacheError decode() {
    readArray(card_.devices, kDev, 11, [&](Device& d) {
      d.name = in_.string();
      d.x = div16(in_.i16());
      d.y = div16(in_.i16());
      d.layer = in_.i8();
      d.shape = in_.i32();
    });
    const uint32_t nets = in_.count();
    // Each name takes at least its length byte, so the reservation never exceeds the bytes left.
    card_.netNames.reserve(std::min<std::size_t>(nets, in_.remaining()));
    for (uint32_t i = 0; i < nets && in_.ok(); ++i) card_.netNames.push_back(in_.string());
    readArray(card_.testPoints, kTp, 8, [&](TestPoint& t) {
      t.name = in_.string();
      t.layer = in_.i8();
      t.x = div16(in_.i16());
      t.y = div16(in_.i16());
    });
    readArray(card_.vias, kVia, 18, [&](Via& v) {
      v.net = in_.i32();
      // Sizes and coordinates are divided by the resolution, truncating: at resolution 3 a stored
      // 3000 becomes 1000 and -7 becomes -2.
      v.hole = in_.i32() / c_;
      v.x = div16(in_.i16());
      v.y = div16(in_.i16());
      v.shape = in_.i32();
    });
    readArray(card_.pads, kPad, 16, [&](Pad& p) {
      p.device = in_.i16();
      p.pin = in_.i16();
      p.net = in_.i16();
      p.x = div16(in_.i16());
      p.y = div16(in_.i16());
      p.shape = in_.i32();
    });
    const auto readLine = [&](CardLine& l) {
      l.net = in_.i16();
      l.layer = in_.i8();
      // At resolution 3 a stored width of 10 becomes 3.
      l.width = static_cast<int8_t>(in_.i8() / c_);
      l.x1 = div16(in_.i16());
      l.y1 = div16(in_.i16());
      l.x2 = div16(in_.i16());
      l.y2 = div16(in_.i16());
    };
    readArray(card_.lines, kLine, 14, readLine);
    // Outline segments share the line class, so both arrays use the same tag and field reader.
    readArray(card_.outlineLines, kLine, 14, readLine);
    readArray(card_.shapes, kShape, 9, [&](Shape& s) {
      s.index = in_.i32();
      s.type = in_.i8();
      const uint32_t n = in_.count();
      // Each pair takes 8 bytes, so a count above remaining/8 cannot be filled and fails before
      // resize allocates.
      if (n > in_.remaining() / 8) {
        in_.fail(CacheError::kPastEnd);
        return;
      }
      s.values.resize(n);
      for (ShapePair& p : s.values) p.val1 = in_.i32(), p.val2 = in_.i32();
    });
    CardRect r;
    r.left = in_.i32() / c_;
    r.top = in_.i32() / c_;
    r.right = in_.i32() / c_;
    r.bottom = in_.i32() / c_;
    const int32_t layerCount = in_.i32();
    const int16_t originX = in_.i16();
    const int16_t originY = in_.i16();
    // The rectangle, layer count and origin reach card_ only after every check has passed.
    if (!in_.ok()) return in_.error();
    if (!referencesHold()) return CacheError::kBadFormat;
    // The rectangle is already divided here, so right and bottom are in pixels and are taken as
    // the image size.
    if (!sideImagesFit(r.right, r.bottom)) return CacheError::kTooLarge;
    card_.imageRect = r;
    card_.layerCount = layerCount;
    card_.originX = originX;
    card_.originY = originY;
    return CacheError::kNone;
  }

 private:
  int16_t div16(int16_t v) const { return static_cast<int16_t>(v / c_); }

  // Every other part of the program indexes devices and net names with these without a test.
  bool referencesHold() const {
    const auto devices = static_cast<int32_t>(card_.devices.size());
    const auto nets = static_cast<int32_t>(card_.netNames.size());
    // Vias and lines may use -1 for no net; a pad must carry a real net but may have device -1.
    const auto netOrNone = [nets](int32_t n) { return n >= -1 && n < nets; };
    for (const Pad& p : card_.pads) {
      if (p.device < -1 || p.device >= devices || p.net < 0 || p.net >= nets) return false;
    }
    for (const Via& v : card_.vias) {
      if (!netOrNone(v.net)) return false;
    }
    for (const auto* segments : {&card_.lines, &card_.outlineLines}) {
      for (const CardLine& l : *segments) {
        if (!netOrNone(l.net)) return false;
      }
    }
    return true;
  }

  // Checks an object entry's tag: the class must be the array's own.
  bool readTag(ClassId expected) {
    const uint16_t tag = in_.u16();
    if (!in_.ok()) return false;
    uint32_t classIndex = 0;
    if (tag == kNewClassTag) {
      const uint16_t schema = in_.u16();
      const uint16_t length = in_.u16();
      const std::string_view name = in_.bytes(length);
      if (!in_.ok()) return false;
      std::size_t cls = 0;
      while (cls < kClassCount && kClassNames[cls] != name) ++cls;
      if (cls == kClassCount) return fail(CacheError::kUnexpectedObject);
      if (schema != kSchema) return fail(CacheError::kBadSchema);
      // Mirrors ByteWriter::tag: a new class takes the next index and its object the one after, so
      // indexes agree only when the arrays come in the writer's order.
      classIndex = ++next_;
      classes_.emplace(classIndex, static_cast<ClassId>(cls));
    } else if (tag == kBigObjectTag) {
      const uint32_t big = in_.u32();
      if (!in_.ok()) return false;
      // Without the class bit this is a reference to an object read before, which the writer
      // never produces: two arrays would share one record.
      if ((big & kBigClassTagBit) == 0) return fail(CacheError::kBadFormat);
      classIndex = big & ~kBigClassTagBit;
    } else if ((tag & kClassTagBit) != 0) {
      classIndex = tag & ~kClassTagBit;
    } else {
      return fail(CacheError::kBadFormat);  // an empty object or a back-reference
    }
    const auto it = classes_.find(classIndex);
    if (it == classes_.end()) return fail(CacheError::kBadFormat);
    // A known class in the wrong array, such as a via where pads are expected, is an unexpected
    // object.
    if (it->second != expected) return fail(CacheError::kUnexpectedObject);
    ++next_;
    return true;
  }

  bool fail(CacheError e) {
    in_.fail(e);
    return false;
  }

  // `minimum` is the least number of bytes an entry takes, so that a count larger than the
  // file can hold reserves no more than the file could fill.
  template <typename Record, typename ReadFields>
  void readArray(std::vector<Record>& out, ClassId cls, std::size_t minimum,
                 const ReadFields& readFields) {
    const uint32_t n = in_.count();
    if (!in_.ok()) return;
    out.reserve(std::min<std::size_t>(n, in_.remaining() / minimum));
    for (uint32_t i = 0; i < n; ++i) {
      if (!readTag(cls)) return;
      Record record;
      readFields(record);
      // A record that failed partway is dropped, so out holds only whole records.
      if (!in_.ok()) return;
      out.push_back(std::move(record));
    }
  }

  CardGeometry card_;
  ByteReader in_;
  const int32_t c_;
  std::unordered_map<uint32_t, ClassId> classes_;
  uint32_t next_ = 0;
};

void finishLoad(Card& card) {
  // Needs the card's parts list and resolution, which the decoded geometry lacks, so it runs after
  // takeGeometry.
  const AssemblyFlags flags(card.listEntries);
  const PadstackResolver shapes(card.shapes, card.layerCount);
  for (Device& d : card.devices) {
    d.notAssembled = flags.of(d.name);
    d.bounds = shapeExtent(shapes, card.resolution, d.x, d.y, d.shape);
  }
  card.layerPresent.fill(false);
  for (const CardLine& l : card.lines) {
    // Layers 1 to 12 map to slots 0 to 11; lines on any other layer mark nothing.
    if (l.layer >= 1 && l.layer <= kLayerSlots) card.layerPresent[l.layer - 1] = true;
  }
}

}  // namespace

bool sideImagesFit(int64_t width, int64_t height) {
  // For example, a 30000 x 20000 unit card at resolution 3 is 10000 x 6666 pixels. That needs 3 x
  // 4 x 10000 x 6666 = 799,920,000 bytes, which is within 1 GiB. At resolution 1 the same card
  // needs 7.2 GB and fails.
  if (width <= 0 || height <= 0) return true;
  // The edge test comes first and keeps the product far below int64 overflow.
  if (width > kMaxSideImageEdge || height > kMaxSideImageEdge) return false;
  return kSideImageCount * kSideImageBytesPerPixel * width * height <= kSideImagesBudget;
}

bool sideImagesFit(const CardRect& cardUnits, int32_t resolution) {
  // Uses the same zero guard as the decoder, so both compute the same pixel size.
  const int32_t c = resolution == 0 ? 1 : resolution;
  return sideImagesFit(cardUnits.right / c, cardUnits.bottom / c);
}

std::string encodeCardCache(const CardGeometry& card) {
  ByteWriter w;
  // Values go out as the geometry holds them; the decoder divides by the resolution when reading
  // them back.
  w.count(card.devices.size());
  for (const Device& d : card.devices) {
    w.tag(kDev);
    w.string(d.name), w.i16(d.x), w.i16(d.y), w.i8(d.layer), w.i32(d.shape);
  }
  w.count(card.netNames.size());
  for (const std::string& name : card.netNames) w.string(name);
  w.count(card.testPoints.size());
  for (const TestPoint& t : card.testPoints) {
    w.tag(kTp);
    w.string(t.name), w.i8(t.layer), w.i16(t.x), w.i16(t.y);
  }
  w.count(card.vias.size());
  for (const Via& v : card.vias) {
    w.tag(kVia);
    w.i32(v.net), w.i32(v.hole), w.i16(v.x), w.i16(v.y), w.i32(v.shape);
  }
  w.count(card.pads.size());
  for (const Pad& p : card.pads) {
    w.tag(kPad);
    w.i16(p.device), w.i16(p.pin), w.i16(p.net), w.i16(p.x), w.i16(p.y), w.i32(p.shape);
  }
  w.count(card.lines.size());
  for (const CardLine& l : card.lines) writeLine(w, l);
  w.count(card.outlineLines.size());
  for (const CardLine& l : card.outlineLines) writeLine(w, l);
  w.count(card.shapes.size());
  for (const Shape& s : card.shapes) {
    w.tag(kShape);
    w.i32(s.index), w.i8(s.type);
    w.count(s.values.size());
    for (const ShapePair& p : s.values) w.i32(p.val1), w.i32(p.val2);
  }
  w.i32(card.imageRect.left), w.i32(card.imageRect.top);
  w.i32(card.imageRect.right), w.i32(card.imageRect.bottom);
  w.i32(card.layerCount);
  w.i16(card.originX), w.i16(card.originY);
  return w.take();
}

FileResult writeCardCache(const CardGeometry& card, const std::string& path) {
  switch (replaceFile(path, encodeCardCache(card))) {
    case ReplaceResult::kReplaced:
      return FileResult::success();
    case ReplaceResult::kCannotCreate:
      return FileResult::failure();
    case ReplaceResult::kDiskFull:
      return FileResult::failure(std::string(kDiskFull));
    case ReplaceResult::kFailed:
      break;
  }
  // kFailed and any other outcome that reaches here give the message naming the file.
  return FileResult::failure(fillIn(kWriteFailed, path));
}

CacheError decodeCardCache(Card& card, std::string_view bytes) {
  CacheDecoder decoder(bytes, card.resolution);
  const CacheError error = decoder.decode();
  if (error != CacheError::kNone) {
    // clearModel empties the records and parts list entries but keeps the name, part number, EC
    // level, rectangle, origin and layers.
    card.clearModel();
    return error;
  }
  card.takeGeometry(std::move(decoder.card()));
  finishLoad(card);
  return CacheError::kNone;
}

FileResult readCardCache(Card& card, const std::string& path, ProgressReport* progress) {
  report(progress, kReadingCardCache);
  std::string bytes;
  // A file that cannot be read fails without a message.
  if (!readWholeFile(path, bytes)) return FileResult::failure();
  const CacheError error = decodeCardCache(card, bytes);
  std::string_view format;
  switch (error) {
    case CacheError::kNone:
      return FileResult::success();
    case CacheError::kCannotOpen:
      return FileResult::failure();
    case CacheError::kPastEnd:
      format = kArchivePastEnd;
      break;
    case CacheError::kBadFormat:
      format = kArchiveBadFormat;
      break;
    case CacheError::kUnexpectedObject:
      format = kArchiveUnexpectedObject;
      break;
    case CacheError::kBadSchema:
      format = kArchiveBadSchema;
      break;
    case CacheError::kTooLarge:
      format = kCardTooLarge;
      break;
  }
  return FileResult::failure(fillIn(format, path));
}

}  // namespace dravon
