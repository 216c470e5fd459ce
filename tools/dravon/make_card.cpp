// Writes a generated card into a folder:
//   dravon_make_card demo FOLDER NAME   the demo card of samples/: NAME.lst, NAME.DCA, NAME.PDL
//                                       and the data sheets it links
//   dravon_make_card large FOLDER NAME  the large card of the benchmarks: NAME.lst, NAME.DCA
//   dravon_make_card bound FOLDER NAME  its records on the largest card resolution 1 allows
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dravon/card_generator.h"
#include "tools/dravon/demo_card.h"

namespace {

constexpr const char* kUsage = "usage: dravon_make_card demo|large|bound FOLDER NAME\n";
constexpr const char* kCannotWrite = "dravon_make_card: cannot write %s\n";

}  // namespace

int main(int argc, char** argv) {
  const std::string_view kind = argc == 4 ? std::string_view(argv[1]) : std::string_view();
  if (kind != "demo" && kind != "large" && kind != "bound") {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::vector<dravon::tools::CardFile> files;
  if (kind == "demo") {
    files = dravon::tools::makeDemoCard(argv[3]);
  } else {
    const dravon::tools::CardShape shape =
        kind == "large" ? dravon::tools::largeCard() : dravon::tools::boundCard();
    files = {{std::string(argv[3]) + ".lst", dravon::tools::makePartsList(shape)},
             {std::string(argv[3]) + ".DCA", dravon::tools::makeCadExport(shape)}};
  }
  for (const dravon::tools::CardFile& f : files) {
    const std::string path = std::string(argv[2]) + "/" + f.name;
    std::ofstream out(path, std::ios::binary);
    out << f.bytes;
    if (!out.flush()) {
      std::fprintf(stderr, kCannotWrite, path.c_str());
      return 1;
    }
  }
  return 0;
}
