// Dravon's parts list reader, then what the open does with the list: the component box's lines
// and the assembly flag of every entry's device.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dravon/card/card_document.h"
#include "fuzz/fuzz_support.h"

namespace {

class Host : public dravon::CardHost {
 public:
  void refillComponentList(const std::vector<std::string>& lines) override { lines_ = lines; }
  std::vector<std::string> lines_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  dravon::CDravonDoc doc;
  Host host;
  dravon::readPartsList(doc, text, host);
  fuzz::check(host.lines_.size() == doc.listEntries.size(), "one component line per entry");
  fuzz::check(doc.cardName.size() <= 100, "card name wider than its columns");
  for (const dravon::CListEntry& e : doc.listEntries) {
    fuzz::check(e.refDes.size() <= 5 && e.partNumber.size() <= 7 && e.description.size() <= 25,
                "a field wider than its columns");
    const int at = doc.findListEntry(e.refDes);
    fuzz::check(at >= 0 && static_cast<std::size_t>(at) < doc.listEntries.size(),
                "findListEntry outside the list");
    (void)doc.notAssembledOf(e.refDes);
  }
  return 0;
}
