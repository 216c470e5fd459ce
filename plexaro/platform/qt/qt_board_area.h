#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

#include "plexaro/platform/qt/qt_canvas.h"
#include "plexaro/ui/main_window.h"

namespace plexaro {

class BoardPointer;
class MainForm;

// Runs one of the form's handlers for an event, as the main window does for all of them.
using FormCall = std::function<void(MainForm&)>;
using FormRunner = std::function<void(const FormCall&)>;

// The black board area. It shows its canvas image as it stands and hands Qt's mouse
// events as they come to the form's board pointer, which orders them into the pointer
// handlers; during a drag the pointer is a cross.
class QtBoardArea final : public QWidget {
 public:
  QtBoardArea(FormRunner run, QWidget* parent);

  BoardSurface& surface() { return surface_; }
  QtCanvas& canvas() { return canvas_; }
  // Where the program last moved the pointer, in board-area pixels.
  [[nodiscard]] std::optional<QPoint> movedPointer() const { return movedPointer_; }
  // The window lost the pointer: a drag ends where the band was last.
  void cancelDrag();
  // The screen may no longer show the tables (uncovered, resized, a dialog closed over it):
  // the next paint redraws the board from them. Every other paint only shows the canvas.
  void repaintFromTables();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class Surface final : public BoardSurface {
   public:
    explicit Surface(QtBoardArea& area) : area_(area) {}
    [[nodiscard]] int width() const override { return area_.canvas_.image().width(); }
    [[nodiscard]] int height() const override { return area_.canvas_.image().height(); }
    Canvas& canvas() override { return area_.canvas_; }
    void movePointer(int x, int y) override;

   private:
    QtBoardArea& area_;
  };

  // Runs a pointer event of the form's board pointer, then shows the cross while a drag is on.
  void feed(const std::function<void(BoardPointer&)>& event);

  FormRunner run_;
  QtCanvas canvas_;
  Surface surface_{*this};
  bool crossShown_ = false;
  std::optional<QPoint> movedPointer_;
  bool stale_ = false;
  int wheelTurn_ = 0;  // eighths of a degree not yet turned into a step
};

}  // namespace plexaro
