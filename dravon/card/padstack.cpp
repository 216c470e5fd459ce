#include "dravon/card/padstack.h"

namespace dravon {

PadstackResolver::PadstackResolver(const std::vector<Shape>& shapes, int32_t layerCount)
    : shapes_(&shapes), index_(shapes), layerCount_(layerCount) {}

int32_t PadstackResolver::member(const Shape& padstack, int32_t layerCount, PadstackSide side) {
  const std::vector<ShapePair>& p = padstack.values;
  const int32_t front = p.empty() ? 0 : p[0].val2;
  const int32_t back = layerCount >= 1 && p.size() >= static_cast<std::size_t>(layerCount)
                           ? p[layerCount - 1].val2
                           : 0;
  switch (side) {
    case PadstackSide::kFront:
      return front;
    case PadstackSide::kBack:
      return back;
    case PadstackSide::kFrontElseBack:
      return front != 0 ? front : back;
  }
  return 0;
}

int PadstackResolver::resolve(int32_t shapeIndex, PadstackSide side) const {
  const std::vector<Shape>& shapes = *shapes_;
  int32_t key = shapeIndex;
  // A chain is one path, so passing a shape twice is the same as taking more steps than there
  // are shapes; counting spares a set per call.
  for (std::size_t step = 0; step <= shapes.size(); ++step) {
    const int i = index_.find(key);
    if (i < 0) return -1;
    if (shapes[i].type != kShapeComposite) return i;
    key = member(shapes[i], layerCount_, side);
    if (key == 0) return -1;
  }
  return -1;
}

void PadstackResolver::markUsed(int32_t shapeIndex, std::vector<bool>& used) const {
  const std::vector<Shape>& shapes = *shapes_;
  used.resize(shapes.size(), false);
  // A work list rather than recursion, so a long chain of padstacks cannot exhaust the stack;
  // the marked set does not depend on the order.
  std::vector<int32_t> pending{shapeIndex};
  while (!pending.empty()) {
    const int i = index_.find(pending.back());
    pending.pop_back();
    if (i < 0 || used[i]) continue;
    used[i] = true;
    if (shapes[i].type != kShapeComposite) continue;
    for (const PadstackSide side : {PadstackSide::kFront, PadstackSide::kBack}) {
      const int32_t next = member(shapes[i], layerCount_, side);
      if (next != 0) pending.push_back(next);
    }
  }
}

}  // namespace dravon
