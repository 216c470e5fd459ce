// The folders and the directions in which they may include one another. Every rule of the
// layout is a row of kRules below; this test reads each `#include` of both programs and fails
// naming the file and line of an include that breaks one.
//
// Plexaro: board <- display <- ui.  Dravon: raster <- card <- render <- ui <- platform, each
// interface a Dravon host implements beside the logic that uses it (card/settings_store.h,
// render/scroll_container.h, ui/status_bar.h ...), so Dravon's logic includes nothing of platform/.
// Plexaro's interface headers directly in plexaro/platform/ may be included by any logic folder;
// <program>/platform/qt/ and platform/script/ implement them, and only main.cpp, tests,
// benchmarks and tools include those. Neither program includes the other; the logic never
// includes Qt.
//
// Scanned: plexaro/, dravon/, bench/ and tools/, tests and benchmarks included (they fall
// under the rule that the programs stay apart, and under no folder rule of their own).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A file directly in folder `from` must not include a path starting with `include`: the text
// between the quotes or angle brackets, with its opening delimiter ("<Q" is any Qt header).
// A folder's own headers are always fine.
struct Rule {
  std::string_view from;
  std::string_view include;
  std::string_view why;
};

constexpr std::string_view kQt = "<Q";
constexpr std::string_view kLogicIncludesQt = "the logic never includes Qt";
constexpr std::string_view kDravonHostsAbove =
    "the hosts in platform/ sit above Dravon's logic, whose interfaces they implement";
constexpr std::string_view kLogicIncludesHost =
    "the logic uses the interfaces in platform/, never a host that implements them";

// Each logic folder with the folders above it, which it must not include.
constexpr auto kRules = std::to_array<Rule>({
    // Plexaro: board <- display <- ui.
    {"plexaro/board", "\"plexaro/display/", "board sits below display"},
    {"plexaro/board", "\"plexaro/ui/", "board sits below ui"},
    {"plexaro/display", "\"plexaro/ui/", "display sits below ui"},
    // Dravon: raster <- card <- render <- ui; the rasterizer depends on nothing of ours.
    {"dravon/raster", "\"dravon/", "the rasterizer depends on nothing of Dravon's"},
    {"dravon/raster", "\"plexaro/", "the rasterizer depends on nothing of ours"},
    {"dravon/raster", "\"tools/", "the rasterizer depends on nothing of ours"},
    {"dravon/card", "\"dravon/render/", "card sits below render"},
    {"dravon/card", "\"dravon/ui/", "card sits below ui"},
    {"dravon/render", "\"dravon/ui/", "render sits below ui"},
    {"dravon/card", "\"dravon/platform/", kDravonHostsAbove},
    {"dravon/render", "\"dravon/platform/", kDravonHostsAbove},
    {"dravon/ui", "\"dravon/platform/", kDravonHostsAbove},
});

// The logic folders: none includes Qt or a platform host.
constexpr auto kLogicFolders = std::to_array<std::string_view>({
    "plexaro/board",
    "plexaro/display",
    "plexaro/ui",
    "plexaro/platform",  // interfaces only
    "dravon/raster",
    "dravon/card",
    "dravon/render",
    "dravon/ui",
});

// Each tree belongs to one program and must not include the other's.
struct Program {
  std::string_view name;
  std::string_view other;
};
constexpr auto kPrograms = std::to_array<Program>({{"plexaro", "dravon"}, {"dravon", "plexaro"}});
constexpr auto kScannedRoots =
    std::to_array<std::string_view>({"plexaro", "dravon", "bench", "tools"});

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The program a file belongs to: its first folder, or the second one under bench/ and tools/.
std::string_view programOf(std::string_view path) {
  for (const Program& p : kPrograms) {
    if (startsWith(path, std::string(p.name) + "/")) return p.name;
    for (std::string_view shared : {"bench/", "tools/"}) {
      if (startsWith(path, std::string(shared) + std::string(p.name) + "/")) return p.name;
    }
  }
  return {};
}

// The include target of a line, with its opening delimiter ("dravon/card/x.h or <QImage>), or
// nothing for a line that includes nothing.
std::string_view includeOf(std::string_view line) {
  const std::size_t hash = line.find_first_not_of(" \t");
  if (hash == std::string_view::npos || line[hash] != '#') return {};
  std::string_view rest = line.substr(hash + 1);
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  if (!startsWith(rest, "include")) return {};
  rest.remove_prefix(std::string_view("include").size());
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  if (rest.empty() || (rest[0] != '"' && rest[0] != '<')) return {};
  const std::size_t end = rest.find(rest[0] == '"' ? '"' : '>', 1);
  return end == std::string_view::npos ? rest : rest.substr(0, end);
}

// Every broken rule of the file at `path` (relative to the root, "/"-separated) holding `text`,
// as "path:line: includes X: why".
std::vector<std::string> violations(std::string_view path, std::string_view text) {
  const std::string_view folder = path.substr(0, std::min(path.rfind('/'), path.size()));
  const bool logic =
      std::find(kLogicFolders.begin(), kLogicFolders.end(), folder) != kLogicFolders.end();
  const std::string_view program = programOf(path);
  std::vector<std::string> found;
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view include = includeOf(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // A folder's own headers are always fine.
    if (include.empty() || startsWith(include, "\"" + std::string(folder) + "/")) continue;
    const auto report = [&](std::string_view why) {
      found.push_back(std::string(path) + ":" + std::to_string(number) + ": includes " +
                      std::string(include) + (include[0] == '"' ? "\"" : ">") + ": " +
                      std::string(why));
    };
    for (const Rule& rule : kRules) {
      if (folder == rule.from && startsWith(include, rule.include)) report(rule.why);
    }
    if (logic && startsWith(include, kQt)) report(kLogicIncludesQt);
    if (logic && !program.empty()) {
      for (std::string_view host : {"/platform/qt/", "/platform/script/"}) {
        if (startsWith(include, "\"" + std::string(program) + std::string(host))) {
          report(kLogicIncludesHost);
        }
      }
    }
    for (const Program& p : kPrograms) {
      if (program == p.name && startsWith(include, "\"" + std::string(p.other) + "/")) {
        report("the two programs share nothing");
      }
    }
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\n");
  return text;
}

TEST(Layering, TheCheckNamesFileLineAndRule) {
  struct Case {
    const char* why;
    std::string_view path;
    std::string_view text;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"card may not include render",
       "dravon/card/a.cpp",
       "#include <vector>\n\n#include \"dravon/render/surface.h\"\n",
       {"dravon/card/a.cpp:3: includes \"dravon/render/surface.h\": card sits below render"}},
      {"render may include card and raster",
       "dravon/render/a.h",
       "#include \"dravon/card/card.h\"\n#include \"dravon/raster/painter.h\"\n",
       {}},
      {"the rasterizer includes nothing of ours, not even card",
       "dravon/raster/a.h",
       "#include \"dravon/raster/surface.h\"\n#include \"dravon/card/card.h\"\n",
       {"dravon/raster/a.h:2: includes \"dravon/card/card.h\": the rasterizer depends on "
        "nothing of Dravon's"}},
      {"a logic folder may not include Qt",
       "plexaro/ui/a.cpp",
       "  #  include <QString>\n",
       {"plexaro/ui/a.cpp:1: includes <QString>: the logic never includes Qt"}},
      {"the Qt host may", "plexaro/platform/qt/a.cpp", "#include <QString>\n", {}},
      {"Dravon's logic includes nothing of platform/, which sits above it",
       "dravon/ui/a.h",
       "#include \"dravon/ui/status_bar.h\"\n#include \"dravon/platform/script/x.h\"\n",
       {"dravon/ui/a.h:2: includes \"dravon/platform/script/x.h\": the hosts in platform/ sit "
        "above Dravon's logic, whose interfaces they implement",
        "dravon/ui/a.h:2: includes \"dravon/platform/script/x.h\": the logic uses the "
        "interfaces in platform/, never a host that implements them"}},
      {"board sits below ui",
       "plexaro/board/a.cpp",
       "#include \"plexaro/ui/keys.h\"\n",
       {"plexaro/board/a.cpp:1: includes \"plexaro/ui/keys.h\": board sits below ui"}},
      {"tests and benchmarks keep the programs apart too",
       "bench/dravon/a.cpp",
       "#include \"plexaro/board/board_tables.h\"\n",
       {"bench/dravon/a.cpp:1: includes \"plexaro/board/board_tables.h\": the two programs "
        "share nothing"}},
      {"a commented-out include is no include",
       "dravon/card/a.cpp",
       "// #include \"dravon/render/x.h\"\n",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(joined(violations(c.path, c.text)), joined(c.expected));
  }
}

TEST(Layering, BothProgramsKeepTheirLayers) {
  const std::filesystem::path root(VIEWERS_SOURCE_DIR);
  std::vector<std::string> found;
  std::size_t scanned = 0;
  for (std::string_view top : kScannedRoots) {
    if (!std::filesystem::exists(root / top)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
      const std::string path = entry.path().lexically_relative(root).generic_string();
      for (std::string& v : violations(path, text)) found.push_back(std::move(v));
      ++scanned;
    }
  }
  EXPECT_GT(scanned, 100u) << "the sources were not found under " << root;
  EXPECT_EQ(joined(found), "");
}

}  // namespace
