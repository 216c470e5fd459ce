/*
 * Keeps the card view's client size, scroll position and display extent, and clamps the scroll as
 * scroll bars do. Fit and zoom arithmetic goes to a ViewGeometry, which calls back into this view
 * as its scroll container and for composite refreshes. Size changes, scrolls, repaints and
 * refreshes mark the cached screen picture stale. screenForOverlay draws it again only when it is
 * stale, when the composite's version has moved or when the client size no longer matches.
 */
#include "dravon/ui/card_view.h"

#include <algorithm>

#include "dravon/render/markup.h"
#include "dravon/render/side_images.h"

namespace dravon {

CardView::CardView(CardDocument& doc, ViewWindow& window, Feedback* feedback)
    : doc_(doc),
      window_(window),
      feedback_(feedback),
      geometry_(doc.card, *this, [this] { refreshComposite(); }) {}

bool CardView::isClientSize(int width, int height) {
  return width >= 0 && height >= 0 && width <= kLargestClientSide && height <= kLargestClientSide;
}

void CardView::sizeChanged(int width, int height) {
  clientWidth_ = std::clamp(width, 0, kLargestClientSide);
  clientHeight_ = std::clamp(height, 0, kLargestClientSide);
  geometry_.resize(clientWidth_, clientHeight_);
  // Clamps the old position again against the new client size, which also tells the window that
  // its scroll state changed.
  scrollTo(scrollX_, scrollY_);
}

void CardView::update() {
  if (!isVisible()) return;
  geometry_.showNewCard(clientWidth_, clientHeight_);
  if (fitSelected) fitSelected();
  refreshComposite();
  repaint();
}

void CardView::refreshComposite() {
  if (feedback_ != nullptr) feedback_->setWaitCursor(true);
  const bool refreshed = dravon::refreshComposite(
      doc_.images, doc_.card, doc_.selection,
      ShownView{geometry_.showFront, geometry_.zoomPercent, geometry_.viewScale});
  if (refreshed) {
    // The found component, or the found pin's net, is the current net once it is drawn.
    if (const std::optional<int32_t> net = foundItemNet(doc_.card, doc_.selection)) {
      doc_.selection.currentNet = *net;
    }
  }
  // The wait cursor is turned off on both paths, even when nothing was drawn; only a composite
  // that was drawn beeps.
  if (feedback_ != nullptr) {
    if (refreshed) feedback_->beep();
    feedback_->setWaitCursor(false);
  }
  screenValid_ = false;
}

void CardView::repaint() {
  screenValid_ = false;
  window_.repaint();
}

const Surface& CardView::screen() {
  return screenForOverlay();
}

Surface& CardView::screenForOverlay() {
  if (!screenValid_ || screenVersion_ != doc_.images.compositeContent.version ||
      screen_.width() != clientWidth_ || screen_.height() != clientHeight_) {
    // When draw fails, the screen becomes empty rather than keeping an old picture.
    if (!draw(screen_)) (void)screen_.reset(0, 0);
    screenValid_ = true;
    screenVersion_ = doc_.images.compositeContent.version;
    ++screenGeneration_;
  }
  return screen_;
}

bool CardView::draw(Surface& client) {
  if (!isVisible()) return false;
  if ((client.width() != clientWidth_ || client.height() != clientHeight_) &&
      !client.reset(clientWidth_, clientHeight_)) {
    return false;
  }
  picture_.draw(client, doc_.images.composite, doc_.images.compositeContent.version, geometry_,
                scrollX_, scrollY_);
  return true;
}

void CardView::setDisplaySize(int width, int height) {
  displayWidth_ = std::max(width, 0);
  displayHeight_ = std::max(height, 0);
  screenValid_ = false;
  scrollTo(scrollX_, scrollY_);
}

void CardView::scrollTo(int x, int y) {
  // An extent smaller than the client gives a range of 0 to 0: an extent of 300 in a client of 400
  // pins the position at 0.
  const auto clamp = [](int v, int extent, int client) {
    return std::clamp(v, 0, std::max(extent - client, 0));
  };
  scrollX_ = clamp(x, displayWidth_, clientWidth_);
  scrollY_ = clamp(y, displayHeight_, clientHeight_);
  screenValid_ = false;
  window_.scrollStateChanged();
}

}  // namespace dravon
