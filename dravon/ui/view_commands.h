#pragma once

#include <cstdint>
#include <string_view>

#include "dravon/raster/surface.h"
#include "dravon/ui/card_document.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/clipboard.h"
#include "dravon/ui/commands.h"
#include "dravon/ui/desktop_opener.h"
#include "dravon/ui/feedback.h"
#include "dravon/ui/file_dialog.h"
#include "dravon/ui/message_box.h"
#include "dravon/ui/printer.h"
#include "dravon/ui/search_toolbar.h"
#include "dravon/ui/status_bar.h"

namespace dravon {

// Link PDF File's dialog.
inline constexpr std::string_view kLinkPdfCaption = "Open";
inline constexpr std::string_view kPdfFileFilter = "PDF Files (*.pdf)|*.PDF|All Files (*.*)|*.*||";
inline constexpr std::string_view kPdfDefaultExtension = "pdf";
// View PDF File that cannot show the file: a message box with the path, a line break and why.
inline constexpr std::string_view kPdfFileMissing = "The linked PDF file does not exist.";
inline constexpr std::string_view kNoPdfViewer = "No program on this computer opens PDF files.";

// The Zoom % box entry Zoom In selects: from a zoom, the first entry above it, else the last;
// from fit mode (`zoomPercent` 0, fitted at `viewScale`), the first entry above the fitted scale,
// else -1: the view stays in fit.
[[nodiscard]] int zoomInEntry(const ComboBoxModel& box, int zoomPercent, double viewScale);

// The size of a picture of `width` x `height` scaled to fill a page of `pageWidth` x `pageHeight`
// with its aspect kept; 0 x 0 when either is empty.
struct PageSize {
  int width = 0;
  int height = 0;
  friend constexpr bool operator==(PageSize, PageSize) = default;
};
[[nodiscard]] PageSize fitOnPage(int64_t width, int64_t height, int pageWidth, int pageHeight);

// What the view commands need of the platform; any may be absent, and its commands then do
// nothing.
struct ViewPlatform {
  Clipboard* clipboard = nullptr;
  DesktopOpener* opener = nullptr;
  FileDialog* fileDialog = nullptr;
  Printer* printer = nullptr;
  Feedback* feedback = nullptr;
  MessageBoxes* messageBoxes = nullptr;
  StatusBar* statusBar = nullptr;  // where writing the link file is shown
};

// The commands of the card view: zoom, side, layers, the clipboard, the multi-net
// markup switch, the part's PDF file and printing, with the enable and check rule of each.
// The application's own commands (New, Open, Print Setup, About, Exit, the recent files, the
// resolutions) are DravonApp's: here they are disabled and do nothing.
class ViewCommands final : public CommandTarget, public PageSource {
 public:
  ViewCommands(CardDocument& doc, CardView& view, SearchToolbar& toolbar, ViewPlatform platform)
      : doc_(doc), view_(view), toolbar_(toolbar), platform_(platform) {}

  // Whether the id is one of the commands here.
  [[nodiscard]] static bool handles(int id);

  [[nodiscard]] CommandState commandState(int id) const override;
  void runCommand(int id) override;

  // The printed picture: the whole picture the view shows at its zoom (without the scroll
  // offset), scaled to fill the page with its aspect kept, for the page's top-left corner.
  PrintPage page(int width, int height) override;

  // The pictures the copy commands make (also without a clipboard).
  [[nodiscard]] bool makeCopyPicture(Surface& picture) const;
  [[nodiscard]] bool makeMonoPicture(Surface& picture) const;

 private:
  [[nodiscard]] bool cardLoaded() const { return doc_.card.isLoaded(); }
  void zoomIn();
  void zoomOut();
  void windowSize();
  void highlightLayer(int layer);
  void putOnClipboard(const Surface& picture);
  void markupMultiNet();
  void viewPdf();
  void linkPdf();

  CardDocument& doc_;
  CardView& view_;
  SearchToolbar& toolbar_;
  ViewPlatform platform_;
  Surface page_;
};

}  // namespace dravon
