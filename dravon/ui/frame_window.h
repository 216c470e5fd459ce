#pragma once

namespace dravon {

// What the application asks of its main window besides the view: the modal dialogs of the
// application's own commands and the end of the program. The window reads everything else it shows
// (caption, recent files, command states) from the application when told that it changed.
class FrameWindow {
 public:
  virtual ~FrameWindow() = default;
  // The caption, the recent file list or a command's state may have changed.
  virtual void frameStateChanged() = 0;
  virtual void showAbout() = 0;
  virtual void showPrintSetup() = 0;
  // Exit: closes the main window, which ends the program.
  virtual void closeFrame() = 0;
};

}  // namespace dravon
