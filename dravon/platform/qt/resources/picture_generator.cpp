// Draws Dravon's splash picture, program icon and toolbar bitmap. The PNGs it writes are kept in
// this folder; run it again only to change them:  dravon_picture_generator OUTPUT_FOLDER
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The side image's own colours, so the pictures look like the card window.
const QColor kCard(0, 128, 0);
const QColor kTrace(0, 255, 0);
const QColor kPad(128, 128, 128);
const QColor kBody(0, 0, 0);
const QColor kCapacitor(0, 0, 160);
const QColor kVia(192, 192, 192);

constexpr int kSplashWidth = 569;
constexpr int kSplashHeight = 341;

// A small card in a 100 x 64 box: outline, a controller with its pins, a connector, two
// capacitors, traces at 45 degrees and vias.
void drawCard(QPainter& p, const QRectF& box) {
  p.save();
  p.translate(box.topLeft());
  p.scale(box.width() / 100.0, box.height() / 64.0);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath card;
  card.addRoundedRect(QRectF(0, 0, 100, 64), 3, 3);
  p.fillPath(card, kCard);
  p.setPen(QPen(Qt::black, 1.2));
  p.drawPath(card);

  p.setPen(QPen(kTrace, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (int i = 0; i < 4; ++i) {
    const double y = 22 + i * 5;
    p.drawPolyline(
        QPolygonF{{14, y}, {30 - i * 2.0, y}, {38, y + 8 - i * 2.0}, {44, y + 8 - i * 2}});
  }
  for (int i = 0; i < 3; ++i) {
    const double y = 24 + i * 5;
    p.drawPolyline(QPolygonF{{64, y}, {74 + i * 3.0, y}, {80, y - 6 + i * 1.0}, {84, y - 6 + i}});
  }
  p.drawPolyline(QPolygonF{{54, 46}, {54, 52}, {60, 58}, {70, 58}});

  p.setPen(Qt::NoPen);
  p.setBrush(kPad);
  p.drawRect(QRectF(6, 14, 8, 36));  // connector
  p.setBrush(kBody);
  p.drawRect(QRectF(44, 20, 20, 24));  // controller
  p.setBrush(kPad);
  for (int i = 0; i < 5; ++i) {
    p.drawRect(QRectF(41.5, 22 + i * 4.6, 2.5, 1.6));
    p.drawRect(QRectF(64, 22 + i * 4.6, 2.5, 1.6));
    p.drawRect(QRectF(46 + i * 3.6, 17.5, 1.6, 2.5));
    p.drawRect(QRectF(46 + i * 3.6, 44, 1.6, 2.5));
  }
  p.setBrush(QColor(96, 96, 96));
  for (int i = 0; i < 4; ++i) p.drawEllipse(QPointF(10, 19 + i * 9), 2.6, 2.6);
  for (int i = 0; i < 2; ++i) {
    p.setBrush(kPad);
    p.drawRect(QRectF(76 + i * 9, 44, 2.2, 8));
    p.setBrush(kCapacitor);
    p.drawRect(QRectF(76.4 + i * 9, 46.4, 1.4, 3.2));
  }
  p.setBrush(kVia);
  for (const QPointF c : {QPointF(84, 18), QPointF(84, 25), QPointF(84, 32), QPointF(70, 58)}) {
    p.drawEllipse(c, 1.8, 1.8);
  }
  p.setBrush(Qt::black);
  for (const QPointF c : {QPointF(84, 18), QPointF(84, 25), QPointF(84, 32), QPointF(70, 58)}) {
    p.drawEllipse(c, 0.7, 0.7);
  }
  p.restore();
}

QImage splashPicture() {
  QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
  QPainter p(&image);
  QLinearGradient sky(0, 0, 0, kSplashHeight);
  sky.setColorAt(0, QColor(12, 28, 44));
  sky.setColorAt(1, QColor(4, 60, 40));
  p.fillRect(image.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);

  p.save();
  p.translate(360, 175);
  p.rotate(-12);
  drawCard(p, QRectF(-150, -96, 300, 192));
  p.restore();

  QFont title(QStringLiteral("Arial"));
  title.setPixelSize(64);
  title.setBold(true);
  p.setFont(title);
  p.setPen(QColor(0, 0, 0, 120));
  p.drawText(QPointF(33, 93), QStringLiteral("Dravon"));
  p.setPen(Qt::white);
  p.drawText(QPointF(30, 90), QStringLiteral("Dravon"));

  QFont small(QStringLiteral("Arial"));
  small.setPixelSize(18);
  p.setFont(small);
  p.setPen(QColor(160, 255, 160));
  p.drawText(QPointF(34, 120), QStringLiteral("Card Viewer"));
  p.setPen(QColor(220, 220, 220));
  p.drawText(QPointF(34, 312), QStringLiteral("Version 3.30"));

  p.setPen(QPen(QColor(0, 255, 0), 2));
  p.drawLine(QPointF(34, 132), QPointF(170, 132));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, kSplashWidth - 1, kSplashHeight - 1));
  return image;
}

QImage icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const double m = size / 16.0;
  p.translate(size / 2.0, size / 2.0);
  p.rotate(-20);
  drawCard(p, QRectF(-size / 2.0 + m, -size * 0.32, size - 2 * m, size * 0.64));
  return image;
}

// The toolbar bitmap: 16 colours of the classic palette, one 16 x 15 picture per button, left
// to right in the order of the toolbar's buttons. Of its 129 columns the seven buttons take
// the first 112; the eighth cell (112-127) and the last column stay silver, which the frame
// turns into the button face.
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 15;
constexpr int kToolbarWidth = 129;

// The classic 16 colours, and the letter each one has in the pictures below ('.' is silver).
constexpr std::array<QRgb, 16> kClassicPalette = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
constexpr char kPaletteLetters[] = "krgonpt.dRGYBFCw";

using ButtonPicture = std::array<const char*, kButtonHeight>;

// Open: a yellow folder whose front flap opens.
constexpr ButtonPicture kOpenPicture = {
    "................",  //
    "................",  //
    ".kkkk...........",  //
    "kYYYYk..........",  //
    "kYoooYkkkkkk....",  //
    "koooooooooook...",  //
    "koookkkkkkkkkkkk",  //
    "kookYYYYYYYYYYYk",  //
    "kokYYYYYYYYYYYk.",  //
    "kokYYYYYYYYYYYk.",  //
    "kkYYYYYYYYYYYk..",  //
    "kkYYYYYYYYYYYk..",  //
    "kkkkkkkkkkkkk...",  //
    "................",  //
    "................",  //
};

// Copy: two written sheets, one over the other.
constexpr ButtonPicture kCopyPicture = {
    "kkkkkkk.........",  //
    "kwwwwwkk........",  //
    "kwnnnwkwk.......",  //
    "kwwwwwkkkk......",  //
    "kwnnnkkkkkkk....",  //
    "kwwwwkwwwwwkk...",  //
    "kwnnnkwnnnwkwk..",  //
    "kwwwwkwwwwwkkkk.",  //
    "kkkkkkwnnnnnnwk.",  //
    ".....kwwwwwwwwk.",  //
    ".....kwnnnnnnwk.",  //
    ".....kwwwwwwwwk.",  //
    ".....kwnnnnnnwk.",  //
    ".....kwwwwwwwwk.",  //
    ".....kkkkkkkkkk.",  //
};

// Up Side Down: a card between two arrows that turn it half round.
constexpr ButtonPicture kUpSideDownPicture = {
    "...BBBBBB.......",  //
    "..B......B......",  //
    ".B......BBB.....",  //
    ".........B......",  //
    "kkkkkkkkkkkkkkkk",  //
    "kggggggggggggggk",  //
    "kgGGGGgggggdddgk",  //
    "kggggGGGGggdddgk",  //
    "kgdddggggGGGGggk",  //
    "kgdddggggggggggk",  //
    "kkkkkkkkkkkkkkkk",  //
    "......B.........",  //
    ".....BBB......B.",  //
    "......B......B..",  //
    ".......BBBBBB...",  //
};

// Print: a printer with a sheet in and a sheet out.
constexpr ButtonPicture kPrintPicture = {
    "................",  //
    "...kkkkkkkkk....",  //
    "...kwwwwwwwk....",  //
    "...kwnnnnnwk....",  //
    "...kwwwwwwwk....",  //
    ".kkkkkkkkkkkkk..",  //
    "kwwwwwwwwwwwwwk.",  //
    "kwddddddddddGdk.",  //
    "kwddddddddddddk.",  //
    "kkkkkkkkkkkkkkk.",  //
    "kdkwwwwwwwwwkdk.",  //
    "kdkwnnnnnnnwkdk.",  //
    "kkkwwwwwwwwwkkk.",  //
    "..kwwnnnnnwwk...",  //
    "..kkkkkkkkkkk...",  //
};

// About: a white "i" on a blue disc.
constexpr ButtonPicture kAboutPicture = {
    ".....kkkkk......",  //
    "...kkBBBBBkk....",  //
    "..kBBBBBBBBBk...",  //
    ".kBBBBBwwBBBBk..",  //
    ".kBBBBBwwBBBBk..",  //
    "kBBBBBBBBBBBBBk.",  //
    "kBBBBBwwwBBBBBk.",  //
    "kBBBBBBwwBBBBBk.",  //
    "kBBBBBBwwBBBBBk.",  //
    "kBBBBBBwwBBBBBk.",  //
    ".kBBBBBwwBBBBk..",  //
    ".kBBBBwwwwBBBk..",  //
    "..kBBBBBBBBBk...",  //
    "...kkBBBBBkk....",  //
    ".....kkkkk......",  //
};

// Markup multi net: two nets marked at once, a red and a blue line with their pads.
constexpr ButtonPicture kMarkupMultiNetPicture = {
    "................",  //
    "RR..............",  //
    "RRRRRRRRR.......",  //
    "RRRRRRRRRR......",  //
    "RR.......RR.....",  //
    "..........RR..RR",  //
    "...........RRRRR",  //
    "............RRRR",  //
    "BB............RR",  //
    "BBBBBBBBB.......",  //
    "BBBBBBBBBB......",  //
    "BB.......BB.....",  //
    "..........BB..BB",  //
    "...........BBBBB",  //
    "............BBBB",  //
};

// View PDF File: a red sheet marked "PDF".
constexpr ButtonPicture kViewPdfPicture = {
    "kkkkkkkkkk......",  //
    "kRRRRRRRRkk.....",  //
    "kRRRRRRRRkwk....",  //
    "kRRRRRRRRkwwk...",  //
    "kRRRRRRRRkwwwk..",  //
    "kRRRRRRRRkkkkkk.",  //
    "kRRRRRRRRRRRRRk.",  //
    "kRwwRRwwRRwwwRk.",  //
    "kRwRwRwRwRwRRRk.",  //
    "kRwwRRwRwRwwRRk.",  //
    "kRwRRRwRwRwRRRk.",  //
    "kRwRRRwwRRwRRRk.",  //
    "kRRRRRRRRRRRRRk.",  //
    "kRRRRRRRRRRRRRk.",  //
    "kkkkkkkkkkkkkkk.",  //
};

// In the order of the toolbar's buttons.
constexpr std::array<const ButtonPicture*, 7> kButtonPictures = {
    &kOpenPicture,  &kCopyPicture,           &kUpSideDownPicture, &kPrintPicture,
    &kAboutPicture, &kMarkupMultiNetPicture, &kViewPdfPicture};

// Null when a picture has a row of the wrong length or a letter outside the palette.
QImage toolbarBitmap() {
  QImage image(kToolbarWidth, kButtonHeight, QImage::Format_Indexed8);
  image.setColorTable(QList<QRgb>(kClassicPalette.begin(), kClassicPalette.end()));
  const int silver = static_cast<int>(std::strchr(kPaletteLetters, '.') - kPaletteLetters);
  image.fill(silver);
  for (std::size_t cell = 0; cell < kButtonPictures.size(); ++cell) {
    const ButtonPicture& picture = *kButtonPictures[cell];
    for (int y = 0; y < kButtonHeight; ++y) {
      const char* row = picture[static_cast<std::size_t>(y)];
      if (std::strlen(row) != kButtonWidth) return {};
      for (int x = 0; x < kButtonWidth; ++x) {
        const char* letter = row[x] == '\0' ? nullptr : std::strchr(kPaletteLetters, row[x]);
        if (letter == nullptr) return {};
        image.setPixel(static_cast<int>(cell) * kButtonWidth + x, y,
                       static_cast<uint>(letter - kPaletteLetters));
      }
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app{argc, argv};
  if (argc != 2) {
    std::fprintf(stderr, "usage: dravon_picture_generator OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  const bool ok = splashPicture().save(out.filePath(QStringLiteral("splash.png"))) &&
                  icon(64).save(out.filePath(QStringLiteral("icon64.png"))) &&
                  icon(128).save(out.filePath(QStringLiteral("icon128.png")));
  const QImage toolbar = toolbarBitmap();
  if (toolbar.isNull()) {
    std::fprintf(stderr, "dravon_picture_generator: a toolbar picture is malformed\n");
    return 1;
  }
  if (!ok || !toolbar.save(out.filePath(QStringLiteral("toolbar.png")))) {
    std::fprintf(stderr, "dravon_picture_generator: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
