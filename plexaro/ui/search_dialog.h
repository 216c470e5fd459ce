#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plexaro/ui/keys.h"

namespace plexaro {

inline constexpr std::string_view kSignalDialogCaption = "Search Signal";
inline constexpr std::string_view kDeviceDialogCaption = "Search Device";
inline constexpr std::array<std::string_view, 3> kSignalLabels = {"Pin (1)", "Pin (2)", "Pin (3)"};
inline constexpr std::array<std::string_view, 3> kDeviceLabels = {"Device(1)", "Device(2)",
                                                                  "Device(3)"};
inline constexpr std::string_view kOkCaption = "OK";
inline constexpr std::string_view kCancelCaption = "Cancel";

// The logic of a search dialog: three inputs, OK and Cancel. Enter moves from input to input
// and confirms in the third; Escape closes without confirming. The window shows it modally
// and routes its events here; it closes once `closeRequested` is set.
class SearchDialog {
 public:
  enum class Kind { Signal, Device };
  static constexpr int kInputs = 3;

  explicit SearchDialog(Kind kind)
      : kind(kind), caption(kind == Kind::Signal ? kSignalDialogCaption : kDeviceDialogCaption) {}
  virtual ~SearchDialog() = default;

  // As the program starts: not confirmed.
  void reset() { confirmed = false; }
  // Shown: the focus goes to the first input and the dialog stays open until closed.
  void shown() {
    focus = 0;
    closeRequested = false;
  }
  // A key pressed in input 0, 1 or 2.
  void inputKeyDown(int input, int key) {
    if (key == vk::kEscape) {
      closeRequested = true;
    } else if (key == vk::kReturn) {
      if (input + 1 < kInputs) {
        focus = input + 1;
      } else {
        confirmed = true;
        closeRequested = true;
      }
    }
  }
  // OK; Cancel.
  void confirm() {
    confirmed = true;
    closeRequested = true;
  }
  void cancel() { closeRequested = true; }

  // Empties the three inputs.
  void clearInputs() { inputs = {}; }

  const Kind kind;
  std::string caption;
  std::array<std::string, kInputs> inputs;
  int focus = 0;  // the input that has the keyboard focus
  bool confirmed = false;
  bool closeRequested = false;
};

// The Open, Short, component pin and net searches' dialog; each search sets its caption.
class SignalSearchDialog final : public SearchDialog {
 public:
  SignalSearchDialog() : SearchDialog(Kind::Signal) {}
};

// The device search's dialog.
class DeviceSearchDialog final : public SearchDialog {
 public:
  DeviceSearchDialog() : SearchDialog(Kind::Device) {}
};

}  // namespace plexaro
