/*
 * Answers lookups over the loaded board tables and keeps the pin-owner index that net marking
 * relies on. A part's pin range runs from its firstPin to the next part's firstPin, and the last
 * part's range ends at pinCount. forEachOwner finds the parts holding a pin from tables.pinOwners
 * when indexPinOwners left it valid, and otherwise by scanning every part's range. findPinPart
 * keeps the last owner and findFirstPinPart the first, while markNet marks a net's pins, nails and
 * owning parts and lists them into the message line.
 */
#include "plexaro/board/board_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace plexaro {

std::string_view netName(const BoardTables& tables, int32_t net) {
  // Entry 0 is never a net, and the capacity bound keeps the index inside the array whatever
  // netCount holds.
  if (net < 1 || net > tables.netCount || net >= kNetCapacity) return {};
  return tables.nets[net].name.view();
}

const PinEntry* pinAt(const BoardTables& tables, int32_t p) {
  if (p < 0 || p >= tables.pinCount) return nullptr;
  return &tables.pins[p];
}

void clearAllMarks(BoardTables& tables) {
  for (int32_t i = 0; i < tables.pinCount; ++i) {
    tables.pins[i].marked = false;
    tables.pins[i].markSlot = 0;
  }
  for (int32_t i = 0; i < tables.partCount; ++i) tables.parts[i].marked = false;
  for (int32_t i = 0; i < tables.nailCount; ++i) {
    tables.nails[i].marked = false;
    tables.nails[i].markSlot = 0;
  }
}

void clearBoardTables(BoardTables& tables) {
  // All-zero bytes are the zero of every field; the tables are too large for a temporary.
  static_assert(std::is_trivially_copyable_v<BoardTables>);
  std::memset(static_cast<void*>(&tables), 0, sizeof tables);
}

PinRange partPinRange(const BoardTables& tables, int32_t q) {
  const int32_t first = tables.parts[q].firstPin;
  // Example: firstPin values 0 and 4 with pinCount 10 give [0,4) and [4,10). firstPin is
  // unchecked, so ranges may overlap or be empty.
  const int32_t end = q + 1 < tables.partCount ? tables.parts[q + 1].firstPin : tables.pinCount;
  return {first, end};
}

// Example: with firstPin 4, pin 6 is number 3.
int32_t pinNumberIn(const PartEntry& part, int32_t p) {
  // Wrapping, as the numbers come unchecked from the file (a first pin of -2^31 must not
  // overflow).
  return static_cast<int32_t>(static_cast<uint32_t>(p) - static_cast<uint32_t>(part.firstPin) + 1u);
}

namespace {

// Calls visit(q) for every part q whose range holds pin p, in part order.
template <typename Visit>
void forEachOwner(const BoardTables& tables, int32_t p, Visit visit) {
  const PinOwnerIndex& index = tables.pinOwners;
  // Only in-range pins use the index; any other p goes to the scan, which still finds a part whose
  // range reaches it.
  if (index.valid && p >= 0 && p < tables.pinCount) {
    for (int32_t k = index.start[p]; k < index.start[p + 1]; ++k) visit(index.owners[k]);
    return;
  }
  // The clamp keeps the scan inside the part array even if partCount exceeds it.
  const int32_t partCount = std::min(tables.partCount, kPartCapacity);
  for (int32_t q = 0; q < partCount; ++q) {
    if (partPinRange(tables, q).holds(p)) visit(q);
  }
}

}  // namespace

PinOwner findPinPart(const BoardTables& tables, int32_t p) {
  PinOwner owner;
  forEachOwner(tables, p, [&](int32_t q) {
    owner.part = q;
    owner.pinNumber = pinNumberIn(tables.parts[q], p);
  });
  return owner;
}

PinOwner findFirstPinPart(const BoardTables& tables, int32_t p) {
  PinOwner owner;
  forEachOwner(tables, p, [&](int32_t q) {
    // Later owners are still visited but ignored, so the first one found stays.
    if (owner.part >= 0) return;
    owner.part = q;
    owner.pinNumber = pinNumberIn(tables.parts[q], p);
  });
  return owner;
}

void indexPinOwners(BoardTables& tables) {
  PinOwnerIndex& index = tables.pinOwners;
  index.valid = false;
  const int32_t pinCount = std::clamp(tables.pinCount, 0, kPinCapacity);
  const int32_t partCount = std::clamp(tables.partCount, 0, kPartCapacity);

  // Count the owners of each pin with a difference array over the clipped ranges.
  auto& count = index.start;
  // start has pinCount+1 entries, so the decrement at end == pinCount stays in bounds.
  std::fill(count.begin(), count.begin() + pinCount + 1, 0);
  int64_t total = 0;
  for (int32_t q = 0; q < partCount; ++q) {
    const PinRange r = partPinRange(tables, q);
    const int32_t first = std::max(r.first, 0);
    const int32_t end = std::min(r.end, pinCount);
    // A range that clipping empties or reverses adds nothing.
    if (first >= end) continue;
    ++count[first];
    --count[end];
    total += end - first;
  }
  // Returning here leaves valid false, so every lookup scans.
  if (total > PinOwnerIndex::kOwnerCapacity) return;  // the scan takes over

  // Running sums turn counts into start offsets; then fill in part order.
  int32_t running = 0;
  int32_t offset = 0;
  // Example: pinCount 3 with ranges [0,2) and [1,3) gives counts [1,1,-1,-1], which become starts
  // [0,1,3,4]. Pin 1 then owns slots 1 and 2.
  for (int32_t p = 0; p < pinCount; ++p) {
    running += count[p];
    count[p] = offset;
    offset += running;
  }
  count[pinCount] = offset;
  // Cursors copied from the starts, so start itself keeps the offsets while owners are written.
  std::array<int32_t, kPinCapacity> fill;
  std::copy(count.begin(), count.begin() + pinCount, fill.begin());
  for (int32_t q = 0; q < partCount; ++q) {
    const PinRange r = partPinRange(tables, q);
    const int32_t end = std::min(r.end, pinCount);
    for (int32_t p = std::max(r.first, 0); p < end; ++p) {
      index.owners[fill[p]++] = static_cast<int16_t>(q);
    }
  }
  index.valid = true;
}

bool markNet(BoardTables& tables, ViewerState& state) {
  // Without a board, state is left untouched.
  if (!tables.loaded) return false;
  const int32_t net = state.listNet;
  // Net 0 lists and marks nothing but still reports that it ran.
  if (net != 0) {
    state.messageLine.append(kListMarker);
    state.listCount = 0;
    for (int32_t p = 0; p < tables.pinCount; ++p) {
      PinEntry& pin = tables.pins[p];
      if (pin.net != net) continue;
      pin.marked = true;
      pin.markSlot = state.currentMarkSlot;
      forEachOwner(tables, p, [&](int32_t q) {
        PartEntry& part = tables.parts[q];
        part.marked = true;
        // An entry is added while listCount is 0 through 20, so at most 21 are listed. Owners past
        // that are still marked.
        if (state.listCount <= kMaxListedPartPins - 1) {
          char entry[48];
          std::snprintf(entry, sizeof entry, kListEntryFormat, part.name.text,
                        static_cast<int>(pinNumberIn(part, p)));
          // A line too long for the 400-character field is cut there.
          state.messageLine.append(entry);
          ++state.listCount;
        }
      });
    }
    // listCount reaches 21 only once the list is full, and then the dots follow it.
    if (state.listCount > kMaxListedPartPins - 1) state.messageLine.append(kListMore);
    // Nails of the net are marked with the same slot but are not listed.
    for (int32_t n = 0; n < tables.nailCount; ++n) {
      NailEntry& nail = tables.nails[n];
      if (nail.net != net) continue;
      nail.marked = true;
      nail.markSlot = state.currentMarkSlot;
    }
  }
  return true;
}

}  // namespace plexaro
