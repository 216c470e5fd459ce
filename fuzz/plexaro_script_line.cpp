// Plexaro's script line tokenizer: blanks, quotes and the two escapes.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "plexaro/platform/script/script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  if (!plexaro::splitScriptLine(line, words)) return 0;
  std::size_t total = 0;
  for (const std::string& w : words) total += w.size();
  // Every word comes from the line, and no two words share a character.
  fuzz::check(total <= line.size(), "the words hold more than the line");
  fuzz::check(words.size() <= line.size(), "more words than characters");
  return 0;
}
