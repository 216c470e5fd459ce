// The failure report in scripted sessions: a fault runs as its dialog would, a done mark that
// cannot be written stays in memory, and the fault sheet's pages hold the window's pictures.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "plexaro/platform/qt/fault_sheet.h"
#include "plexaro/platform/script/script_runner.h"
#include "plexaro/tests/board_test_support.h"
#include "plexaro/tests/qt_test_application.h"
#include "plexaro/ui/fault_report.h"

namespace plexaro {
namespace {

using testing::TempFolder;

struct Transcript {
  int status;
  std::string out;
  std::string err;
};

Transcript run(const std::string& script) {
  std::istringstream in{script};
  std::ostringstream out, err;
  const int status = runScript(in, out, err);
  return {status, out.str(), err.str()};
}

std::string fixture(std::string_view name) {
  return std::string{TEST_SOURCE_DIR} + "/fixtures/" + std::string{name};
}

// What the session prints after each search, both ways.
constexpr const char* kAfterSearch =
    "print messages\nprint marks\nprint view\nprint state\nprint status\n"
    "print dialog signal\nprint dialog device\n";

std::string_view menuOf(SearchKind kind) {
  switch (kind) {
    case SearchKind::Open:
      return "Open2";
    case SearchKind::Short:
      return "Short1";
    case SearchKind::ComponentPin:
      return "Comp1";
    case SearchKind::Net:
      return "Net1";
    case SearchKind::Device:
      return "Part1";
  }
  return {};
}

TEST(FaultSession, AFaultRunsAsItsDialogFilledInAndConfirmedWould) {
  TempFolder folder;
  const std::string longName(600, 'q');
  // Every search, lower case, hexadecimal, a kept blank, not found, conversion errors, names
  // longer than a message line holds, and a net search that keeps the side the last left.
  const std::string report =
      "open 12 57\nshort 5 \" 7\" $12\npin r1.2 u1.4 j1.3\n"
      "net b0 vcc zz\ndevice u1 J1 nope\nopen 1x 5\npin U1.1.1\n"
      "net " +
      longName + "\npin " + longName +
      ".1 R1.2\n"
      "device J1\nnet \"\" VCC\nopen 18\n";
  const std::string reportPath = folder.write("r.frp", report);
  std::istringstream lines{report};
  const FaultReport faults = readFaultReport(lines);
  ASSERT_EQ(faults.faultCount(), 12u);

  const std::string start = "size 320 240\nopen " + fixture("search.brd") + "\n";
  std::string byFault = start + "report " + reportPath + "\n";
  std::string byDialog = start;
  for (std::size_t i = 0; i < faults.faultCount(); ++i) {
    const Fault& fault = *faults.faultLine(i).fault;
    const std::string text = faultText(fault);
    const std::string number = std::to_string(i + 1);
    byFault += "fault " + number + "\n" + kAfterSearch + "save " + folder.file("f" + number) + "\n";
    byDialog += "dialog ok" + text.substr(text.find(' ')) + "\nmenu " +
                std::string{menuOf(fault.search)} + "\n" + kAfterSearch + "save " +
                folder.file("d" + number) + "\n";
  }
  const Transcript viaFaults = run(byFault);
  const Transcript viaDialogs = run(byDialog);
  ASSERT_EQ(viaFaults.status, 0) << viaFaults.err;
  ASSERT_EQ(viaDialogs.status, 0) << viaDialogs.err;
  EXPECT_EQ(viaFaults.out, viaDialogs.out);
  EXPECT_NE(viaFaults.out.find("messagebox: '1x' is not a valid integer value"), std::string::npos);
  for (std::size_t i = 1; i <= faults.faultCount(); ++i) {
    SCOPED_TRACE("fault " + std::to_string(i));
    const QImage fault{QString::fromStdString(folder.file("f" + std::to_string(i)))};
    const QImage dialog{QString::fromStdString(folder.file("d" + std::to_string(i)))};
    ASSERT_FALSE(fault.isNull());
    EXPECT_EQ(fault, dialog);
  }
}

TEST(FaultSession, ADoneMarkThatCannotBeWrittenIsKeptAndWrittenWithTheNextChange) {
  TempFolder folder;
  const std::string reportPath = folder.write("r.frp", "open 12\nnet VCC\n");
  const std::string donePath = reportPath + ".done";
  // A folder stands where the done file goes.
  std::filesystem::create_directory(donePath);
  const std::string session = "open " + fixture("search.brd") + "\nreport " + reportPath +
                              "\ndone 2 on\nprint messages\nprint report\n";
  const Transcript first = run(session);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "message: Load file " + fixture("search.brd") +
                           " .........\nmessage: OK.\nmessage: Can not write done file " +
                           donePath + " : Is a directory\nreport: " + reportPath +
                           " faults=2 done=1\nfault 1 open open 12\nfault 2 done net VCC\n");
  std::filesystem::remove(donePath);
  const Transcript second = run(session + "done 1 on\nreport " + reportPath + "\nprint report\n");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("faults=2 done=2\nfault 1 done open 12\nfault 2 done net VCC\n"),
            std::string::npos)
      << second.out;
  EXPECT_EQ(TempFolder::read(reportPath), "open 12\nnet VCC\n") << "the report is never written";
}

// The share of pixels of `rendered` that the window's picture cannot explain: a channel lies
// outside what the window's pixel and its eight neighbours hold, by more than a little. A page
// rendered back may blend neighbouring pixels at its edges; a mark that is not in the window's
// picture, or one missing from the page, is not explained.
double unexplainedShare(const QImage& rendered, const QImage& window) {
  if (rendered.size() != window.size()) return 1.0;
  const QImage a = rendered.convertToFormat(QImage::Format_RGB888);
  const QImage b = window.convertToFormat(QImage::Format_RGB888);
  constexpr int kTolerance = 24;
  long unexplained = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      bool explained = true;
      for (int c = 0; c < 3 && explained; ++c) {
        int low = 255, high = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(b.height() - 1, y + 1); ++ny) {
          for (int nx = std::max(0, x - 1); nx <= std::min(b.width() - 1, x + 1); ++nx) {
            const int v = b.constScanLine(ny)[nx * 3 + c];
            low = std::min(low, v);
            high = std::max(high, v);
          }
        }
        const int v = a.constScanLine(y)[x * 3 + c];
        explained = v >= low - kTolerance && v <= high + kTolerance;
      }
      if (!explained) ++unexplained;
    }
  }
  return static_cast<double>(unexplained) / (a.width() * a.height());
}

std::string command(const std::string& line) {
  std::string output;
  std::FILE* pipe = ::popen(line.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  ::pclose(pipe);
  return output;
}

TEST(FaultSheetSession, OnePageAFaultAfterTheOverviewEachWithTheWindowsPicture) {
  if (command("command -v pdftoppm pdfinfo").empty()) GTEST_SKIP() << "poppler-utils missing";
  TempFolder folder;
  const std::string reportPath = folder.write("r.frp",
                                              "# two faults and a line not understood\n"
                                              "pin R1.2 U1.4\nopen 999\nsomething else\n");
  const std::string sheet = folder.file("sheet.pdf");
  const Transcript session =
      run("size 400 300\nopen " + fixture("search.brd") + "\nreport " + reportPath +
          "\nfault 1\nsave " + folder.file("window1.png") + "\nfault 2\nsave " +
          folder.file("window2.png") + "\nsave sheet " + sheet + "\n");
  ASSERT_EQ(session.status, 0) << session.err;
  EXPECT_EQ(session.out, "");
  EXPECT_NE(command("pdfinfo " + sheet).find("Pages:           3\n"), std::string::npos);

  // Page 2 is fault 1's: rendered back at the resolution where one pixel of the picture is
  // one pixel of the page, its picture is the window's.
  const QRectF at = faultPictureRect(QSize{400, 300});
  const double dpi = 400 * 72.0 / at.width();
  const auto pixels = [&](double points) { return std::lround(points * dpi / 72.0); };
  const std::string page = folder.file("page");
  command("pdftoppm -png -singlefile -f 2 -l 2 -r " + std::to_string(dpi + 1e-4) + " " + sheet +
          " " + page);
  const QImage rendered = QImage{QString::fromStdString(page + ".png")}.copy(
      static_cast<int>(pixels(at.left())), static_cast<int>(pixels(at.top())), 400, 300);
  const QImage window1{QString::fromStdString(folder.file("window1.png"))};
  const QImage window2{QString::fromStdString(folder.file("window2.png"))};
  const double own = unexplainedShare(rendered, window1);
  const double other = unexplainedShare(rendered, window2);
  EXPECT_LT(own, 0.0005) << "the page's picture is the window's after fault 1";
  EXPECT_GT(other, 0.001) << "and not the one after fault 2, " << own << " against " << other;
}

}  // namespace
}  // namespace plexaro
