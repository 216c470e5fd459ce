#pragma once

namespace dravon {

// The pointer shape and the beep that the image refresh gives the user.
class Feedback {
 public:
  virtual ~Feedback() = default;
  virtual void setWaitCursor(bool wait) = 0;
  virtual void beep() = 0;
  // Before a long read: the window is painted at once, so nothing a closed dialog covered is
  // left on screen while the program is busy, and the wait cursor set before shows.
  virtual void paintNow() {}
};

}  // namespace dravon
