// Dravon's script line tokenizer and the number rule its commands use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/platform/script/script_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  // A line the tokenizer skips is never split, so only the other lines reach the checks.
  if (dravon::isSkippedScriptLine(line)) return 0;
  std::vector<std::string> words;
  std::string error;
  if (!dravon::splitScriptLine(line, words, error)) {
    // A refusal must carry its reason in error; an empty one aborts as a finding.
    fuzz::check(!error.empty(), "a refused line without a reason");
    return 0;
  }
  std::size_t total = 0;
  for (const std::string& w : words) {
    total += w.size();
    // parseScriptInt runs on every word only to exercise it; neither its result nor value is
    // checked.
    int value = 0;
    (void)dravon::parseScriptInt(w, value);
  }
  fuzz::check(total <= line.size(), "the words hold more than the line");
  fuzz::check(words.size() <= line.size(), "more words than characters");
  return 0;
}
