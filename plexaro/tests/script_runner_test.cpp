// The script host's command table: which lines are bad, and the reason each is given.
#include "plexaro/platform/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "plexaro/platform/script/script_host.h"
#include "plexaro/tests/qt_test_application.h"

namespace plexaro {
namespace {

TEST(ScriptRunnerTest, ABadLineStopsTheSessionWithTheReasonFromTheTable) {
  // Every out-of-range size shares one reason naming the largest side. By the cases, 16384 passes
  // and 16385 fails, and a zero or negative side fails with the same reason rather than as a usage
  // error.
  const std::string size =
      std::string{kSizeOutOfRange}.append(std::to_string(ScriptHost::kMaxSide));
  // A usage reason is the shared prefix followed by the command's own argument list, as the check
  // below spells out for size.
  const auto usage = [](std::string_view command) {
    return std::string{kUsagePrefix}.append(commandUsage(command));
  };
  struct Case {
    const char* line;
    std::string reason;  // empty: the line is good
  };
  // A number that parses but is too large for a size gives the range reason, while one that
  // overflows a move coordinate is treated as a malformed argument and gets the usage reason.
  // Report commands fail by session state (no board, no report) before their arguments are judged
  // valid, except where the argument itself is malformed, as with done 1 yes or fault one.
  const Case cases[] = {
      {"size 640 480", ""},
      {"size 16384 1", ""},
      {"size 16385 1", size},
      {"size 0 5", size},
      {"size 5 -1", size},
      {"size 4000 214748364", size},
      {"size 5", usage("size")},
      {"size 5 6 7", usage("size")},
      {"size 5 x", usage("size")},
      {"move 1 99999999999", usage("move")},
      {"press up 1 2", usage("press")},
      {"press right 1 2", ""},
      {"key Enter", ""},
      {"key 187", ""},
      {"key Foo", usage("key")},
      {"key a", usage("key")},
      {"menu Close1", ""},
      {"menu View1", std::string{kNoMenuItem} + "View1"},
      {"dialog ok a b c", ""},
      {"dialog", usage("dialog")},
      {"dialog maybe", usage("dialog")},
      {"print status", ""},
      {"print dialog device", ""},
      {"print dialog other", std::string{kNoPrintTopic} + "dialog other"},
      {"print colours", std::string{kNoPrintTopic} + "colours"},
      {"print", usage("print")},
      {"drag 1 2 3", usage("drag")},
      {"open", usage("open")},
      {"frobnicate 1 2", std::string{kUnknownCommand} + "frobnicate"},
      // The failure report's commands: a report needs a board, a fault or done mark a report.
      {"report r.frp", std::string{kNoBoard}},
      {"fault 1", std::string{kNoReport}},
      {"done 1 on", std::string{kNoReport}},
      {"done 1 yes", usage("done")},
      {"fault one", usage("fault")},
      {"save sheet s.pdf", std::string{kNoReport}},
      {"save page s.pdf", usage("save")},
      {"print report", ""},
      {"print reportmenus", ""},
      {"key PageDown", ""},
      {"print \"caption", std::string{kUnterminatedQuote}},
  };
  EXPECT_EQ(usage("size"), "usage: size W H") << "a usage names the command's arguments";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::istringstream script{std::string{"# first\n\n"} + c.line + "\nprint caption\n"};
    std::ostringstream out, err;
    // By these expectations the exit status is 0 for a good script and 2 for one stopped by a bad
    // line.
    const int status = runScript(script, out, err);
    if (c.reason.empty()) {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(err.str(), "");
      EXPECT_NE(out.str().find("caption: "), std::string::npos) << "the session goes on";
    } else {
      EXPECT_EQ(status, 2);
      // Exactly one error line: the line prefix, the number 3, the separator, then the reason.
      EXPECT_EQ(err.str(),
                std::string{kLinePrefix}.append("3").append(kLineSeparator) + c.reason + "\n");
      EXPECT_EQ(out.str().find("caption: "), std::string::npos) << "the session stops there";
    }
  }
}

}  // namespace
}  // namespace plexaro
