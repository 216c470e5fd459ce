#include "dravon/platform/script/png_file.h"

#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

namespace dravon {

bool writePng(const std::string& path, const Surface& image) {
  if (image.isEmpty()) return false;
  // The surface's pixels are laid out as Format_RGB32, so the image only borrows them; the PNG
  // writer drops the filler byte and writes 8-bit RGB.
  const QImage picture(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                       QImage::Format_RGB32);
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "png");
  writer.setCompression(kPngCompression);
  if (!writer.write(picture)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace dravon
