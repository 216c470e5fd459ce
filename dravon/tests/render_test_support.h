#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dravon/render/side_images.h"
#include "dravon/tests/card_test_support.h"
#include "dravon/ui/card_document.h"
#include "dravon/ui/feedback.h"

namespace dravon::testing {

// Counts the beeps and wait cursors of the refresh.
struct CountingFeedback : Feedback {
  int beeps = 0;
  int waits = 0;
  bool waiting = false;
  void setWaitCursor(bool wait) override {
    waits += wait ? 1 : 0;
    waiting = wait;
  }
  void beep() override { ++beeps; }
};

// The demo card of samples/, converted in a folder of its own and opened with its images.
inline void openSampleCard(CardDocument& doc, const TempFolder& folder,
                           ProgressReport* progress = nullptr, bool viewVisible = true) {
  for (const char* name : {"demo.lst", "demo.DCA"}) {
    std::filesystem::copy_file(std::string(DRAVON_SAMPLES_DIR) + "/" + name, folder.file(name));
  }
  const std::vector<std::string> folders{folder.folder()};
  EXPECT_FALSE(openDocument(doc, folder.file("demo.lst"), folders, viewVisible, progress).opened())
      << "the first converts";
  ASSERT_TRUE(openDocument(doc, folder.file("demo.lst"), folders, viewVisible, progress).opened());
}

inline Rgb at(const Surface& s, int x, int y) {
  return s.pixel(x, y).value_or(Rgb{1, 2, 3});
}

inline Rgb inverted(Rgb c) {
  return Rgb{static_cast<uint8_t>(255 - c.red), static_cast<uint8_t>(255 - c.green),
             static_cast<uint8_t>(255 - c.blue)};
}

}  // namespace dravon::testing
