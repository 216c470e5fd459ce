/*
 * A test canvas that turns each drawing call into a DrawCall entry carrying the pen, brush and
 * font settings in force at that moment. The setters change only the held state and draw nothing.
 * Each drawing method goes through record, which copies that state into the log, stamps the
 * operation, and then fills in the call's own geometry. Tests read the log whole or filtered by
 * operation. clear empties the log but keeps the current settings.
 */
#pragma once

// Test double for the display code: a canvas that keeps every drawing call with the pen, brush
// and font in force.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plexaro/display/canvas.h"

namespace plexaro::testing {

enum class DrawOp { FillRect, Polyline, FrameRect, Ellipse, Rectangle, TextOut };

// One struct serves both as the held drawing state and as each log entry. Geometry fields are set
// only on the logged copy, so an entry carries only its own operation's geometry; the other
// geometry fields keep their defaults.
struct DrawCall {
  DrawOp op = DrawOp::FillRect;
  PixelRect rect{};           // fill, frame, ellipse, rectangle
  std::vector<Pixel> points;  // polyline
  Pixel at{};                 // text out
  std::string text;           // text out
  Rgb pen{};
  int penWidth = 0;
  PenStyle penStyle = PenStyle::Solid;
  PenMode penMode = PenMode::Copy;
  std::optional<Rgb> brush;  // nullopt: hollow
  Rgb font{};
  int fontSize = 0;
};

class RecordingCanvas final : public Canvas {
 public:
  void setPenColour(Rgb colour) override { state_.pen = colour; }
  void setPenWidth(int width) override { state_.penWidth = width; }
  void setPenStyle(PenStyle style) override { state_.penStyle = style; }
  void setPenMode(PenMode mode) override { state_.penMode = mode; }
  void setBrushColour(Rgb colour) override { state_.brush = colour; }
  void setBrushHollow() override { state_.brush.reset(); }
  void setFontColour(Rgb colour) override { state_.font = colour; }
  void setFontSize(int points) override { state_.fontSize = points; }
  // Derived from the last size given to setFontSize through fontHeightForPoints, so before any
  // setFontSize it is the height for 0 points.
  int fontHeight() const override { return fontHeightForPoints(state_.fontSize); }

  void fillRect(PixelRect rect) override { record(DrawOp::FillRect).rect = rect; }
  void polyline(std::span<const Pixel> points) override {
    record(DrawOp::Polyline).points.assign(points.begin(), points.end());
  }
  void frameRect(PixelRect rect) override { record(DrawOp::FrameRect).rect = rect; }
  void ellipse(PixelRect rect) override { record(DrawOp::Ellipse).rect = rect; }
  void rectangle(PixelRect rect) override { record(DrawOp::Rectangle).rect = rect; }
  void textOut(int32_t x, int32_t y, std::string_view text) override {
    DrawCall& call = record(DrawOp::TextOut);
    call.at = {x, y};
    call.text = text;
  }

  const std::vector<DrawCall>& calls() const { return calls_; }
  // Only the log is emptied; calls recorded afterwards still carry the pen, brush and font set
  // before the clear.
  void clear() { calls_.clear(); }

  // Returns copies in recorded order, so a test can index the n-th call of one kind without
  // counting the others.
  std::vector<DrawCall> callsOf(DrawOp op) const {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls_) {
      if (c.op == op) out.push_back(c);
    }
    return out;
  }

 private:
  // The returned reference is valid only until the next push_back, which may reallocate, so each
  // caller fills in its fields before recording again. The op held in state_ is never used,
  // because each copy is stamped here.
  DrawCall& record(DrawOp op) {
    calls_.push_back(state_);
    calls_.back().op = op;
    return calls_.back();
  }

  DrawCall state_;
  std::vector<DrawCall> calls_;
};

}  // namespace plexaro::testing
