/*
 * Draws the composite into the client surface at the view's size and scroll. drawViewPicture
 * stretches the visible part on every call; ViewPicture::draw instead keeps one shrunk copy per
 * composite version and size, built by stretchWhole on two threads, and only copies from it until
 * either changes.
 */
#include "dravon/render/view_picture.h"

#include <future>
#include <system_error>

#include "dravon/raster/painter.h"

namespace dravon {

namespace {

// The whole of `dst` stretched from the whole of `src`, the lower half of its rows on a second
// thread: each destination pixel depends only on its own source pixels, so the halves give the
// pixels of one stretch.
void stretchWhole(Surface& dst, const Surface& src) {
  const Rect all = dst.bounds();
  const int half = all.bottom / 2;
  const auto lower = [&dst, &src, all, half] {
    stretchBlock(dst, all, src, src.bounds(), Rect{0, half, all.right, all.bottom});
  };
  std::future<void> helper;
  try {
    // std::async reports a thread it cannot start with std::system_error.
    helper = std::async(std::launch::async, lower);
  } catch (const std::system_error&) {
    lower();  // no thread to be had: one after the other
  }
  stretchBlock(dst, all, src, src.bounds(), Rect{0, 0, all.right, half});
  // get waits for the lower half, which uses dst and src by reference, and rethrows its exception.
  if (helper.valid()) helper.get();
}

}  // namespace

void drawViewPicture(Surface& client, const Surface& composite, const ViewGeometry& view,
                     int scrollX, int scrollY) {
  Painter painter(client);
  painter.fillRect(client.bounds(), solidBrush(kViewBackground));
  if (composite.isEmpty()) return;
  const int w = composite.width();
  const int h = composite.height();
  // 100 % needs no stretch: a plain copy offset by the scroll.
  if (view.zoomPercent == 100) {
    copyBlock(client, -scrollX, -scrollY, composite, 0, 0, w, h);
    return;
  }
  const auto [dw, dh] = view.drawnSize(w, h);
  const int64_t left = -int64_t{scrollX};
  const int64_t top = -int64_t{scrollY};
  // The stretched rectangle's right and bottom must fit int32.
  if (dw <= 0 || dh <= 0 || left + dw > INT32_MAX || top + dh > INT32_MAX) return;
  stretchBlock(client,
               Rect{static_cast<int32_t>(left), static_cast<int32_t>(top),
                    static_cast<int32_t>(left + dw), static_cast<int32_t>(top + dh)},
               composite, composite.bounds(), client.bounds());
}

void ViewPicture::draw(Surface& client, const Surface& composite, uint64_t version,
                       const ViewGeometry& view, int scrollX, int scrollY) {
  const auto [dw, dh] =
      composite.isEmpty() ? PictureSize{} : view.drawnSize(composite.width(), composite.height());
  // Only pictures that shrink in both directions and hold at most 2^24 pixels are kept.
  const bool shrunk = view.zoomPercent != 100 && dw > 0 && dh > 0 && dw <= composite.width() &&
                      dh <= composite.height() && dw * dh <= kMaxKeptPixels;
  // version_ 0 stands for no kept picture, so version 0 is drawn directly.
  if (version == 0 || !shrunk) {
    drawViewPicture(client, composite, view, scrollX, scrollY);
    return;
  }
  if (version != version_ || kept_.width() != dw || kept_.height() != dh) {
    // Cleared first so that a failed reset leaves no picture that matches.
    version_ = 0;
    if ((kept_.width() != dw || kept_.height() != dh) &&
        !kept_.reset(static_cast<int>(dw), static_cast<int>(dh))) {
      drawViewPicture(client, composite, view, scrollX, scrollY);
      return;
    }
    stretchWhole(kept_, composite);
    version_ = version;
  }
  Painter painter(client);
  painter.fillRect(client.bounds(), solidBrush(kViewBackground));
  copyBlock(client, -scrollX, -scrollY, kept_, 0, 0, kept_.width(), kept_.height());
}

}  // namespace dravon
