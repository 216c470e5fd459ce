#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/ui/card_document.h"
#include "dravon/ui/card_view.h"
#include "dravon/ui/combo_box_model.h"

namespace dravon {

// The boxes of the search toolbar, as `activeBox` names them.
enum class SearchBox { kNone = 0, kComponent = 1, kNet = 2, kZoom = 3 };

// The Zoom % box's entries at creation; typed values are added as "%3d%%".
inline constexpr std::array<std::string_view, 5> kZoomEntries = {"Wind", " 50%", "100%", "200%",
                                                                 "400%"};
inline constexpr std::string_view kZoomEntryFormat = "%3d%%";
// The beginning of the fit entry that Window Size looks for.
inline constexpr std::string_view kWindowSizeEntry = "Win";
// The boxes' drop-down height and font, a fixed-pitch font of 6 x 15 pixels (their widths stand
// in kToolbarSlots).
inline constexpr int kBoxDropHeight = 250;
inline constexpr int kBoxFontWidth = 6;
inline constexpr int kBoxFontHeight = 15;
// Components collected for one net at most.
inline constexpr int kMaxNetComponents = 3000;
inline constexpr std::size_t kRefWidth = 5;
inline constexpr std::size_t kTestPointWidth = 7;

// A pin line of the net name box split up: the reference, the pin number and the net name.
struct PinLine {
  std::string ref;
  int32_t pin = 0;
  std::string net;
};
// Reads the pin number up to the blank that ends it, so pins of 1000 and more, which take more
// than three columns, still give the right pin and net.
[[nodiscard]] PinLine parsePinLine(std::string_view line);

// The search toolbar's logic: the Component ID, net name and Zoom % boxes, the Enter search of
// each, the choices and the small search operations they share. It works on the document and
// the card view; a window shows the three box models and sends the focus, Enter and choice
// events here.
class SearchToolbar {
 public:
  SearchToolbar(CardDocument& doc, CardView& view);
  SearchToolbar(const SearchToolbar&) = delete;
  SearchToolbar& operator=(const SearchToolbar&) = delete;

  [[nodiscard]] ComboBoxModel& componentBox() { return componentBox_; }
  [[nodiscard]] ComboBoxModel& netBox() { return netBox_; }
  [[nodiscard]] ComboBoxModel& zoomBox() { return zoomBox_; }
  [[nodiscard]] ComboBoxModel& box(SearchBox which);
  [[nodiscard]] SearchBox activeBox() const { return activeBox_; }
  [[nodiscard]] const std::string& currentPartKey() const { return currentPartKey_; }

  // Events of the boxes.
  void focusGained(SearchBox which);
  // Enter while the focus is in a box: the search of the box `activeBox` names.
  void enter();
  // The user chose an entry of a box.
  void chosen(SearchBox which);

  // A card took the document's place: the Component ID box lists its parts list lines, and the
  // part chosen on the card before is forgotten.
  void refillComponentList(const std::vector<std::string>& lines);

  void componentEnter();
  void netEnter();
  void zoomEnter();
  void chooseComponent();
  void chooseNet();
  void chooseZoom();
  void fillPinList(bool addNets);
  void fillNetComponents(int32_t net);
  // Returns whether something has the name; foundIndex stays otherwise.
  bool setFound(std::string_view name);
  void centreOnFound(std::string_view name);

  // Asks the window to give the keyboard focus to a box (the pick hands it to the net name box).
  std::function<void(SearchBox)> focusRequested;

 private:
  void markCurrentNet();
  void refreshAndRepaint();

  CardDocument& doc_;
  CardView& view_;
  ComboBoxModel componentBox_{false};
  ComboBoxModel netBox_{true};
  ComboBoxModel zoomBox_{false};
  SearchBox activeBox_ = SearchBox::kNone;
  std::string currentPartKey_;
  std::array<int, kMaxNetComponents> collected_{};
  std::vector<bool> seen_;
};

}  // namespace dravon
