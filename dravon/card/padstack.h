#pragma once

#include <cstdint>
#include <vector>

#include "dravon/card/card_records.h"
#include "dravon/card/shape_index.h"

namespace dravon {

// Which member stands for a padstack: the front's (pair 0), the back's (pair layerCount - 1),
// or the front's and, when it names none, the back's (what a shape's extent uses).
enum class PadstackSide { kFront, kBack, kFrontElseBack };

// Follows padstacks (kShapeComposite) to the shapes they stand for. A member is named by its
// shape key; 0 names none, and a member may itself be a padstack. The one cycle rule of the
// card: a walk never passes a shape twice, so a chain of padstacks that comes back to one it
// passed ends in no shape, and marking stops at a shape already marked.
//
// Built for one card: it looks shapes up through an index of `shapes` as they are when it is
// made, and reads `shapes` (which must outlive it) on every call.
class PadstackResolver {
 public:
  PadstackResolver(const std::vector<Shape>& shapes, int32_t layerCount);

  // The key of the member of `padstack` for `side`, 0 when it names none.
  [[nodiscard]] static int32_t member(const Shape& padstack, int32_t layerCount, PadstackSide side);

  // The position in `shapes` of the shape `shapeIndex` stands for on `side` (the shape itself
  // when it is no padstack), or -1: a missing key, a padstack naming no member for the side,
  // or a chain that comes back on itself.
  [[nodiscard]] int resolve(int32_t shapeIndex, PadstackSide side) const;

  // Marks in `used` (one flag per position of `shapes`, grown to fit) the shape `shapeIndex`
  // and every shape its padstacks lead to through the members of either side.
  void markUsed(int32_t shapeIndex, std::vector<bool>& used) const;

  [[nodiscard]] const std::vector<Shape>& shapes() const { return *shapes_; }

 private:
  const std::vector<Shape>* shapes_;
  ShapeIndex index_;
  int32_t layerCount_;
};

}  // namespace dravon
