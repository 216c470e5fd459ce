#include "plexaro/board/board_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "plexaro/board/default_size_file.h"
#include "plexaro/board/scan_stream.h"

namespace plexaro {

int32_t boardChecksum(int32_t extentX, int32_t extentY, int32_t pointCount, OutlinePoint first) {
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  const uint32_t sum = u(extentX) * 86u + u(extentY) * 85u + u(pointCount) * 75u +
                       (u(first.x) + u(first.y)) * (69u + 65u);
  return static_cast<int32_t>(sum);
}

void resetForOpen(BoardTables& tables, ViewTransform& view, ViewerState& state) {
  state.showAllPartNames = false;
  state.showAllNailNumbers = false;
  clearBoardTables(tables);
  view.rotationStep = 0;
  view.rotationAngle = 0.0f;
  view.currentSide = Side::Top;
}

namespace {

struct FileBytes {
  std::string bytes;
  std::error_code error;
};

FileBytes readWholeFile(std::string_view path) {
  FileBytes file;
  std::FILE* in = std::fopen(std::string{path}.c_str(), "rb");
  if (in == nullptr) {
    file.error = {errno, std::generic_category()};
    return file;
  }
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) file.bytes.append(buffer, n);
  // A folder opens, and its first read fails with the reason.
  if (std::ferror(in)) file.error = {errno, std::generic_category()};
  std::fclose(in);
  return file;
}

// Counts from the file are cut to what the table holds; zero or below reads nothing.
int32_t capCount(int32_t count, int32_t capacity) {
  return std::clamp(count, 0, capacity);
}

// Reads the ints of one record in order; a failed conversion leaves it and every later field
// unchanged, as formatted input does. Returns whether every field was read.
template <typename... Fields>
bool readInts(ScanStream& in, Fields&... fields) {
  return (in.readInt(fields) && ...);
}

// Reads a side as the number the file holds.
bool readSide(ScanStream& in, Side& side) {
  auto value = static_cast<int32_t>(side);
  const bool read = in.readInt(value);
  side = static_cast<Side>(value);
  return read;
}

// Reads up to `count` records (cut to `capacity`); readOne(i) reads record i and says whether
// it was whole. The first record that is not ends the section: the following reads would
// start at its offending character. Returns the number of whole records.
template <typename ReadOne>
int32_t readRecords(int32_t count, int32_t capacity, ReadOne readOne) {
  const int32_t n = capCount(count, capacity);
  for (int32_t i = 0; i < n; ++i) {
    if (!readOne(i)) return i;
  }
  return n;
}

// A short section and where its keyword stood.
struct ShortSectionAt {
  std::size_t at;
  ShortSection section;
};

}  // namespace

std::vector<std::string> loadReportLines(std::string_view path, const BoardLoad& load) {
  if (load.outcome == BoardLoadOutcome::CannotRead) {
    return {std::string{kCannotOpenBoard},
            std::string{path}.append(kFileErrorSeparator).append(load.readError)};
  }
  std::vector<std::string> lines;
  lines.push_back(std::string{kLoadFilePrefix}.append(path).append(kLoadFileSuffix));
  if (load.outcome == BoardLoadOutcome::NotBoardFile) {
    lines.push_back(std::string{kNotBoardFilePrefix}.append(path).append(kNotBoardFileSuffix));
    return lines;
  }
  for (const ShortSection& section : load.shortSections) {
    char text[64];
    std::snprintf(text, sizeof text, kShortSectionFormat, std::string{section.keyword}.c_str(),
                  static_cast<int>(section.read), static_cast<int>(section.promised));
    lines.emplace_back(text);
  }
  lines.emplace_back(kLoadOk);
  return lines;
}

BoardLoad BoardFileLoader::open(std::string_view path, BoardTables& tables, ViewTransform& view) {
  BoardLoad load;
  FileBytes file = readWholeFile(path);
  if (file.error) {
    load.outcome = BoardLoadOutcome::CannotRead;
    load.readError = file.error.message();
    return load;
  }
  ScanStream in{std::move(file.bytes)};
  // The word buffer starts empty for every file, so that a keyword left in it by the file
  // before can never stand for a section this file lacks.
  word_.clear();

  in.readInt(tables.checksum);

  // Reads words until `keyword` or the end. A word read that fails at the end leaves the buffer
  // as it was, and that stale word is compared once more.
  std::size_t keywordAt = 0;
  const auto search = [&](std::string_view keyword) {
    while (!in.eof()) {
      in.readWord(word_.text, kWordCapacity);
      if (word_ == keyword) {
        keywordAt = in.position();
        return true;
      }
    }
    return false;
  };
  std::array<ShortSectionAt, 5> shortSections;
  std::size_t shortCount = 0;
  const auto noteCount = [&](std::string_view keyword, int32_t read, int32_t promised) {
    if (read < promised) shortSections[shortCount++] = {keywordAt, {keyword, read, promised}};
  };
  const auto notBoardFile = [&] {
    load.outcome = BoardLoadOutcome::NotBoardFile;
    return load;
  };

  if (!search(kOutlineKeyword)) return notBoardFile();
  // The checksum is computed from the header as read, before its count is cut to capacity.
  int32_t pointCount = 0;
  readInts(in, pointCount, tables.fileExtentX, tables.fileExtentY);
  view.extentX = tables.fileExtentX;
  view.extentY = tables.fileExtentY;
  tables.outlineCount = readRecords(pointCount, kOutlineCapacity, [&](int32_t i) {
    OutlinePoint& p = tables.outline[i];
    return readInts(in, p.x, p.y);
  });
  noteCount(kOutlineKeyword, tables.outlineCount, pointCount);
  if (boardChecksum(view.extentX, view.extentY, pointCount, tables.outline[0]) != tables.checksum) {
    return notBoardFile();
  }

  in.rewind();
  if (search(kNetsKeyword)) {
    int32_t count = 0;
    in.readInt(count);
    tables.netCount = readRecords(count, kNetCapacity - 1, [&](int32_t i) {
      int32_t ignored = 0;
      return in.readInt(ignored) && in.readWord(tables.nets[i + 1].name.text, Name::kMaxLength);
    });
    noteCount(kNetsKeyword, tables.netCount, count);
  }

  in.rewind();
  if (search(kPinsKeyword)) {
    int32_t count = 0;
    in.readInt(count);
    tables.pinCount = readRecords(count, kPinCapacity, [&](int32_t i) {
      PinEntry& pin = tables.pins[i];
      return readInts(in, pin.x, pin.y, pin.net) && readSide(in, pin.side);
    });
    noteCount(kPinsKeyword, tables.pinCount, count);
  }

  in.rewind();
  if (search(kPartsKeyword)) {
    int32_t count = 0;
    in.readInt(count);
    tables.partCount = readRecords(count, kPartCapacity, [&](int32_t i) {
      PartEntry& part = tables.parts[i];
      return in.readWord(part.name.text, Name::kMaxLength) &&
             readInts(in, part.x1, part.y1, part.x2, part.y2, part.firstPin) &&
             readSide(in, part.side);
    });
    noteCount(kPartsKeyword, tables.partCount, count);
  }

  // The nails follow the parts: this search goes on from where the part search stopped.
  if (search(kNailsKeyword)) {
    int32_t count = 0;
    in.readInt(count);
    tables.nailCount = readRecords(count, kNailCapacity, [&](int32_t i) {
      NailEntry& nail = tables.nails[i];
      return readInts(in, nail.number, nail.x, nail.y, nail.net) && readSide(in, nail.side);
    });
    noteCount(kNailsKeyword, tables.nailCount, count);
  }

  indexPinOwners(tables);
  tables.loaded = true;
  readDefaultSize(path, view);

  // In the order the sections stand in the file.
  std::sort(shortSections.begin(), shortSections.begin() + shortCount,
            [](const ShortSectionAt& a, const ShortSectionAt& b) { return a.at < b.at; });
  for (std::size_t k = 0; k < shortCount; ++k)
    load.shortSections.push_back(shortSections[k].section);
  load.outcome = BoardLoadOutcome::Loaded;
  return load;
}

}  // namespace plexaro
