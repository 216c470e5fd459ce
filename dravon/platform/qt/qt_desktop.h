#pragma once

#include <QPrinter>
#include <optional>
#include <string>
#include <string_view>

#include "dravon/ui/clipboard.h"
#include "dravon/ui/desktop_opener.h"
#include "dravon/ui/file_dialog.h"
#include "dravon/ui/printer.h"

class QImage;
class QWidget;

namespace dravon {

// The desktop's clipboard: the picture as an image.
class QtClipboard final : public Clipboard {
 public:
  bool setImage(const ClipboardImage& image) override;
};

// The desktop's opener for a local file; never a shell.
class QtDesktopOpener final : public DesktopOpener {
 public:
  bool openFile(std::string_view path) override;
};

// The file-open dialog, over `parent`; only an existing file can be chosen.
class QtFileDialog final : public FileDialog {
 public:
  explicit QtFileDialog(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> openFile(const FileDialogRequest& request) override;

 private:
  QWidget* parent_;
};

// The whole fraction (1, 2, ...) of a printable area of `width` x `height` printer pixels at
// which its page picture is made, so that the picture stays of a bounded size.
[[nodiscard]] int pageDivisor(int width, int height);

// Printing through the print dialog or the preview; Print Setup's page settings are kept in
// the same printer.
class QtPrinter final : public Printer {
 public:
  explicit QtPrinter(QWidget* parent) : parent_(parent) {}
  [[nodiscard]] QPrinter& printer() { return printer_; }
  void print(PrintKind kind, PageSource& source) override;
  // Draws one page on `printer`: the source's picture for the printable area, at its top-left,
  // one picture pixel per printer pixel (per square of pageDivisor pixels on a printer of a
  // very high resolution). False when there was nothing to print.
  static bool printPage(QPrinter& printer, PageSource& source);

 private:
  QWidget* parent_;
  QPrinter printer_{QPrinter::HighResolution};
};

// A picture handed over by the logic (rows of `pitch` 0xffRRGGBB pixels) as a QImage of its own.
[[nodiscard]] QImage imageOf(int width, int height, int pitch, std::span<const uint32_t> pixels);

}  // namespace dravon
