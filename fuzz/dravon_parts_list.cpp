// Dravon's parts list reader, then what the open does with the list: the component box's lines
// and the assembly flag of every entry's device.

#include <cstdint>
#include <string>
#include <string_view>

#include "dravon/card/card_open.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dravon::Card doc;
  dravon::readPartsList(doc, text);
  fuzz::check(doc.name.size() <= 100, "card name wider than its columns");
  for (const dravon::PartsListEntry& e : doc.listEntries) {
    fuzz::check(e.refDes.size() <= 5 && e.partNumber.size() <= 7 && e.description.size() <= 25,
                "a field wider than its columns");
    const int at = doc.findListEntry(e.refDes);
    fuzz::check(at >= 0 && static_cast<std::size_t>(at) < doc.listEntries.size(),
                "findListEntry outside the list");
    (void)doc.notAssembledOf(e.refDes);
  }
  for (std::size_t i = 0; i < doc.listEntries.size(); ++i) {
    fuzz::check(!doc.componentText(static_cast<int>(i)).empty(), "an entry without its line");
  }
  return 0;
}
