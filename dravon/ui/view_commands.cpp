#include "dravon/ui/view_commands.h"

#include <algorithm>
#include <filesystem>

#include "dravon/card/pdf_link_file.h"
#include "dravon/render/side_images.h"
#include "dravon/ui/status_panes.h"

namespace dravon {
namespace {

int layerOf(int id) {
  const auto it = std::find(command::kLayers.begin(), command::kLayers.end(), id);
  return it == command::kLayers.end() ? 0 : static_cast<int>(it - command::kLayers.begin()) + 1;
}

std::span<const uint32_t> pixelsOf(const Surface& s) {
  return {reinterpret_cast<const uint32_t*>(s.bits()),
          static_cast<std::size_t>(s.pitch()) * static_cast<std::size_t>(s.height())};
}

}  // namespace

bool ViewCommands::handles(int id) {
  switch (id) {
    case command::kWindowSize:
    case command::kZoomIn:
    case command::kZoomOut:
    case command::kApplyZoom:
    case command::kUpSideDown:
    case command::kCopy:
    case command::kCopyMono:
    case command::kMarkupMultiNet:
    case command::kViewPdf:
    case command::kLinkPdf:
    case command::kPrint:
    case command::kPrintDirect:
    case command::kPrintPreview:
      return true;
    default:
      return layerOf(id) != 0;
  }
}

CommandState ViewCommands::commandState(int id) const {
  if (const int layer = layerOf(id); layer != 0) {
    return {doc_.card.layerPresent[static_cast<std::size_t>(layer - 1)],
            doc_.selection.highlightLayer == layer};
  }
  const ViewGeometry& g = view_.geometry();
  switch (id) {
    case command::kWindowSize:
    case command::kZoomIn:
    case command::kZoomOut:
      return {cardLoaded(), false};
    case command::kUpSideDown:
      return {cardLoaded(), g.showFront == 0};
    case command::kApplyZoom:
      return {cardLoaded(), g.zoomPercent != 0};
    case command::kMarkupMultiNet:
      return {cardLoaded(), doc_.selection.multiNetMarkup};
    case command::kViewPdf:
      return {!doc_.selection.currentPdf.empty(), false};
    case command::kLinkPdf:
      // Only an open card has a link file to write.
      return {doc_.pdfLinks.hasFile(), false};
    case command::kCopy:
    case command::kCopyMono:
    // Printing is enabled in every view, with or without a card.
    case command::kPrint:
    case command::kPrintDirect:
    case command::kPrintPreview:
      return {true, false};
    default:
      return {};
  }
}

void ViewCommands::runCommand(int id) {
  if (!commandState(id).enabled) return;
  if (const int layer = layerOf(id); layer != 0) {
    highlightLayer(layer);
    return;
  }
  Surface picture;
  switch (id) {
    case command::kWindowSize:
      windowSize();
      break;
    case command::kZoomIn:
      zoomIn();
      break;
    case command::kZoomOut:
      zoomOut();
      break;
    case command::kApplyZoom:
      view_.geometry().applyZoom();
      break;
    case command::kUpSideDown:
      view_.geometry().upsideDown();
      break;
    case command::kCopy:
      if (makeCopyPicture(picture)) putOnClipboard(picture);
      break;
    case command::kCopyMono:
      if (makeMonoPicture(picture)) putOnClipboard(picture);
      break;
    case command::kMarkupMultiNet:
      markupMultiNet();
      break;
    case command::kViewPdf:
      viewPdf();
      break;
    case command::kLinkPdf:
      linkPdf();
      break;
    case command::kPrint:
      if (platform_.printer != nullptr) platform_.printer->print(PrintKind::kPrint, *this);
      break;
    case command::kPrintDirect:
      if (platform_.printer != nullptr) platform_.printer->print(PrintKind::kPrintDirect, *this);
      break;
    case command::kPrintPreview:
      if (platform_.printer != nullptr) platform_.printer->print(PrintKind::kPreview, *this);
      break;
    default:
      break;
  }
}

int zoomInEntry(const ComboBoxModel& box, int zoomPercent, double viewScale) {
  // From fit mode the next step is the first percentage above the fitted scale, so Zoom In
  // never makes the picture smaller; a fit above every entry stays. A zoom above every entry
  // takes the last.
  const bool fitted = zoomPercent == 0;
  const double shown = !fitted ? zoomPercent : viewScale > 0.0 ? 100.0 / viewScale : 0.0;
  for (int i = 1; i < box.count(); ++i) {
    if (leadingNumber(box.entry(i)) > shown) return i;
  }
  return fitted ? -1 : box.count() - 1;
}

void ViewCommands::zoomIn() {
  ViewGeometry& g = view_.geometry();
  const bool wasFit = g.zoomPercent == 0;
  ComboBoxModel& box = toolbar_.zoomBox();
  const int entry = zoomInEntry(box, g.zoomPercent, g.viewScale);
  if (entry < 0) return;
  box.setCurrentSelection(entry);
  toolbar_.chooseZoom();
  // Marked lines are wider in fit mode: leaving it draws the markup again.
  if (wasFit) view_.refreshComposite();
}

void ViewCommands::zoomOut() {
  ViewGeometry& g = view_.geometry();
  ComboBoxModel& box = toolbar_.zoomBox();
  box.setCurrentSelection(0);
  for (int i = box.count() - 1; i >= 1; --i) {
    if (leadingNumber(box.entry(i)) < g.zoomPercent) {
      box.setCurrentSelection(i);
      break;
    }
  }
  toolbar_.chooseZoom();
}

void ViewCommands::windowSize() {
  toolbar_.zoomBox().selectString(-1, kWindowSizeEntry);
  toolbar_.chooseZoom();
}

void ViewCommands::highlightLayer(int layer) {
  doc_.selection.highlightLayer = layer;
  view_.refreshComposite();
  view_.repaint();
}

void ViewCommands::markupMultiNet() {
  // Switching either way removes every net markup.
  doc_.selection.multiNetMarkup = !doc_.selection.multiNetMarkup;
  doc_.selection.clearMarkedNets();
  view_.refreshComposite();
  view_.repaint();
}

void ViewCommands::viewPdf() {
  const std::string& path = doc_.selection.currentPdf;
  std::error_code error;
  std::string_view reason;
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), error)) {
    reason = kPdfFileMissing;
  } else if (platform_.opener != nullptr && !platform_.opener->openFile(path)) {
    reason = kNoPdfViewer;
  }
  if (reason.empty() || platform_.messageBoxes == nullptr) return;
  platform_.messageBoxes->showMessage(std::string(path).append("\n").append(reason),
                                      MessageIcon::kExclamation);
}

void ViewCommands::linkPdf() {
  const std::string key = toolbar_.currentPartKey();
  if (key.empty() || platform_.fileDialog == nullptr) return;
  const std::optional<std::string> chosen = platform_.fileDialog->openFile(
      FileDialogRequest{kLinkPdfCaption, kPdfFileFilter, kPdfDefaultExtension, true});
  if (!chosen || chosen->empty()) return;
  // The dialog takes only a file that exists; a path from elsewhere is held to the same rule.
  std::error_code error;
  const std::filesystem::path path(*chosen);
  if (!std::filesystem::is_regular_file(path, error)) return;
  const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
  PaneProgress progress(platform_.statusBar);
  (void)linkPart(doc_.pdfLinks, doc_.card.listEntries, key, error ? *chosen : full.string(),
                 &progress);
}

bool ViewCommands::makeCopyPicture(Surface& picture) const {
  // Without a card there is nothing to copy, and the clipboard keeps what it holds.
  const Surface& composite = doc_.images.composite;
  if (!cardLoaded() || composite.isEmpty() || !view_.isVisible()) return false;
  const ViewGeometry& g = view_.geometry();
  const int w = view_.clientWidth();
  const int h = view_.clientHeight();
  if (!picture.reset(w, h, kWhite)) return false;
  const int32_t iw = doc_.card.imageRect.right;
  const int32_t ih = doc_.card.imageRect.bottom;
  if (g.zoomPercent != 0) {
    const int64_t z = g.zoomPercent;
    const auto src = [z](int64_t v) { return static_cast<int32_t>(v * 100 / z); };
    const int32_t left = src(view_.scrollX());
    const int32_t top = src(view_.scrollY());
    stretchBlock(picture, Rect{0, 0, w, h}, composite,
                 Rect{left, top, left + src(w), top + src(h)});
  } else {
    const PictureSize fit = g.drawnSize(iw, ih);
    stretchBlock(picture,
                 Rect{0, 0, static_cast<int32_t>(fit.width), static_cast<int32_t>(fit.height)},
                 composite, Rect{0, 0, iw, ih});
  }
  return true;
}

bool ViewCommands::makeMonoPicture(Surface& picture) const {
  // Without a card the outline picture would be blank: nothing is put on the clipboard.
  if (!cardLoaded()) return false;
  return drawOutlineImage(doc_.card, picture, view_.geometry().showFront, kOutlineImageSize);
}

void ViewCommands::putOnClipboard(const Surface& picture) {
  if (platform_.clipboard == nullptr) return;
  if (platform_.feedback != nullptr) platform_.feedback->setWaitCursor(true);
  (void)platform_.clipboard->setImage(
      ClipboardImage{picture.width(), picture.height(), picture.pitch(), pixelsOf(picture)});
  if (platform_.feedback != nullptr) platform_.feedback->setWaitCursor(false);
}

PageSize fitOnPage(int64_t width, int64_t height, int pageWidth, int pageHeight) {
  if (width <= 0 || height <= 0 || pageWidth <= 0 || pageHeight <= 0) return {};
  // The axis with the smaller scale fills the page; the other follows with the aspect kept.
  if (int64_t{pageWidth} * height <= int64_t{pageHeight} * width) {
    return {pageWidth, static_cast<int>(std::max<int64_t>(height * pageWidth / width, 1))};
  }
  return {static_cast<int>(std::max<int64_t>(width * pageHeight / height, 1)), pageHeight};
}

PrintPage ViewCommands::page(int width, int height) {
  const Surface& composite = doc_.images.composite;
  const ViewGeometry& g = view_.geometry();
  if (composite.isEmpty() || width <= 0 || height <= 0) return {};
  const int64_t iw = doc_.card.imageRect.right;
  const int64_t ih = doc_.card.imageRect.bottom;
  // The picture the view shows: the composite at the zoom, or at the fit size in fit mode.
  const auto [pw, ph] = g.drawnSize(iw, ih);
  if (iw <= 0 || ih <= 0 || pw <= 0 || ph <= 0 || pw > INT32_MAX || ph > INT32_MAX) return {};
  const PageSize on = fitOnPage(pw, ph, width, height);
  // A picture shrunk below the composite has its pixels combined as the view shows them: that
  // picture is what is enlarged. Otherwise the composite is enlarged at once, to the same pixels.
  // Either way the scaling repeats pixels (nearest): edges stay sharp and colours exact on paper.
  Surface shown;
  const Surface* from = &composite;
  Rect fromRect{0, 0, static_cast<int32_t>(iw), static_cast<int32_t>(ih)};
  if (pw < iw || ph < ih) {
    fromRect = Rect{0, 0, static_cast<int32_t>(pw), static_cast<int32_t>(ph)};
    if (!shown.reset(fromRect.right, fromRect.bottom, kWhite)) return {};
    stretchBlock(shown, fromRect, composite,
                 Rect{0, 0, static_cast<int32_t>(iw), static_cast<int32_t>(ih)});
    from = &shown;
  }
  if (!page_.reset(on.width, on.height, kWhite)) return {};
  stretchBlock(page_, page_.bounds(), *from, fromRect);
  return PrintPage{page_.width(), page_.height(), page_.pitch(), pixelsOf(page_)};
}

}  // namespace dravon
