/*
 * Tests for reading fault reports and their done files. readReportLine turns one line into one of
 * three results: a fault of a search kind with up to three inputs, a reason the line was not
 * understood, or nothing for comments and blank lines. readFaultReport and loadFaultReport gather
 * these results with their line numbers. The done file sits at the report's path plus ".done" and
 * records which faults are marked done. readDoneFile maps its entries back onto the report as it
 * now reads.
 */
#include "plexaro/ui/fault_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "plexaro/tests/board_test_support.h"
#include "plexaro/ui/done_file.h"

namespace plexaro {
namespace {

using testing::TempFolder;

constexpr SearchKind kOpen = SearchKind::Open;
constexpr SearchKind kShort = SearchKind::Short;
constexpr SearchKind kPin = SearchKind::ComponentPin;
constexpr SearchKind kNet = SearchKind::Net;
constexpr SearchKind kDevice = SearchKind::Device;

TEST(ReportLine, EachLineBecomesAFaultOrItsReason) {
  struct Case {
    const char* why;
    const char* line;
    std::optional<Fault> fault;  // nothing: not understood (reason) or skipped (no reason)
    std::string reason;
  };
  const Case cases[] = {
      {"open with two nails", "open 12 57", Fault{kOpen, {"12", "57", ""}}, ""},
      {"short with three", "short 97 12 200", Fault{kShort, {"97", "12", "200"}}, ""},
      {"pins keep their case: the search upper-cases them", "pin u3.5 R7.2",
       Fault{kPin, {"u3.5", "R7.2", ""}}, ""},
      {"net", "net VCC GND", Fault{kNet, {"VCC", "GND", ""}}, ""},
      {"device with one input", "device U3", Fault{kDevice, {"U3", "", ""}}, ""},
      {"keywords in any case", "OpEn $12", Fault{kOpen, {"$12", "", ""}}, ""},
      {"hexadecimal stays text for the search", "SHORT 0x1F", Fault{kShort, {"0x1F", "", ""}}, ""},
      {"blanks and tabs around and between", "  \tnet  VCC\t GND  \r",
       Fault{kNet, {"VCC", "GND", ""}}, ""},
      {"an empty input keeps the next one in slot 3", "open 12 \"\" 57",
       Fault{kOpen, {"12", "", "57"}}, ""},
      {"a quoted input keeps its blank, as typed into the dialog", "open \" 12\"",
       Fault{kOpen, {" 12", "", ""}}, ""},
      {"a quote inside quotes", "net \"A\\\"B\"", Fault{kNet, {"A\"B", "", ""}}, ""},
      {"a long name goes to the search as it is",
       "device ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
       Fault{kDevice, {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "", ""}},
       ""},
      {"unknown keyword", "comp U3.5", std::nullopt, "unknown keyword comp"},
      {"a keyword glued to its input is unknown", "open12", std::nullopt, "unknown keyword open12"},
      {"more than three inputs", "open 1 2 3 4", std::nullopt, "more than three inputs"},
      {"no input", "net", std::nullopt, "no input"},
      {"only empty inputs find nothing", "net \"\" \"\"", std::nullopt, "no input"},
      {"unterminated quote", "net \"VCC", std::nullopt, "unterminated quote"},
      {"comment", "# open 12", std::nullopt, ""},
      {"indented comment", "   # x", std::nullopt, ""},
      {"blank line", " \t\r", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Line number 7 is arbitrary; it must come back unchanged in lineNumber for faults and reasons
    // alike.
    const std::optional<ReportLine> line = readReportLine(c.line, 7);
    // A case with neither fault nor reason is a comment or blank line, for which readReportLine
    // gives no ReportLine at all.
    if (!c.fault && c.reason.empty()) {
      EXPECT_FALSE(line) << "skipped";
      continue;
    }
    ASSERT_TRUE(line);
    EXPECT_EQ(line->lineNumber, 7);
    EXPECT_EQ(line->fault, c.fault);
    EXPECT_EQ(line->reason, c.reason);
    // What the report lists for a fault reads back as the same fault.
    if (c.fault) {
      // faultText quotes inputs where needed, so every accepted fault must parse back to itself.
      EXPECT_EQ(readReportLine(faultText(*c.fault), 1)->fault, c.fault);
    }
  }
}

TEST(FaultReport, KeepsLineNumbersAndGoesOnPastBadLines) {
  std::istringstream in{
      "\xEF\xBB\xBF# from the tester\r\n"
      "open 12 57\r\n"
      "\r\n"
      "frobnicate 1\r\n"
      "device U3 R7"};  // no line end at the end of the file
  const FaultReport report = readFaultReport(in);
  ASSERT_EQ(report.lines.size(), 3u);
  ASSERT_EQ(report.faultCount(), 2u);
  EXPECT_EQ(report.faultLine(0).lineNumber, 2);
  EXPECT_EQ(report.lines[1].lineNumber, 4);
  EXPECT_EQ(report.lines[1].reason, "unknown keyword frobnicate");
  EXPECT_EQ(report.faultLine(1).lineNumber, 5);
  EXPECT_EQ(faultText(*report.faultLine(1).fault), "device U3 R7");
}

TEST(FaultReport, AnUnreadableReportGivesTheSystemsReason) {
  TempFolder folder;
  std::string error;
  // Failure shows in the result, and error receives the system's text for the cause rather than a
  // message of the loader's own.
  EXPECT_FALSE(loadFaultReport(folder.file("missing.frp"), error));
  EXPECT_EQ(error, "No such file or directory");
  EXPECT_FALSE(loadFaultReport(folder.path().string(), error));
  EXPECT_EQ(error, "Is a directory");
}

class DoneFile : public ::testing::Test {
 protected:
  DoneFile() {
    std::string error;
    report_ = *loadFaultReport(folder_.write("r.frp", kReport), error);
  }
  static constexpr const char* kReport = "open 12 57\nnet VCC\n# c\nnet VCC\ndevice \"U 3\"\n";
  TempFolder folder_;
  std::string path_ = folder_.file("r.frp");
  FaultReport report_;
};

TEST_F(DoneFile, RoundTripsBesideTheReportWhichIsNeverWritten) {
  EXPECT_EQ(readDoneFile(path_, report_), std::vector<bool>(4, false)) << "no file: all open";
  const std::vector<bool> done{true, false, true, true};
  std::string error;
  ASSERT_TRUE(writeDoneFile(path_, report_, done, error)) << error;
  // Only done faults are written, each as its report line number and faultText; the device input
  // is quoted because it holds a blank.
  EXPECT_EQ(TempFolder::read(path_ + ".done"),
            "# Plexaro: faults done\n1 open 12 57\n4 net VCC\n5 device \"U 3\"\n");
  EXPECT_EQ(readDoneFile(path_, report_), done);
  EXPECT_EQ(TempFolder::read(path_), kReport);
  ASSERT_TRUE(writeDoneFile(path_, report_, {false, false, false, false}, error));
  EXPECT_EQ(readDoneFile(path_, report_), std::vector<bool>(4, false));
  // Writing all false still leaves a done file, so the folder holds exactly these two files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder_.path()}, {}), 2)
      << "the report and its done file, no temporary file";
}

TEST_F(DoneFile, AReopenedReportGetsItsMarksBackOnlyOnTheSameFaults) {
  // The written entries are "1 open 12 57", "2 net VCC" and "5 device "U 3"", and the edited
  // report below is matched against them.
  std::string error;
  ASSERT_TRUE(writeDoneFile(path_, report_, {true, true, false, true}, error));
  // The tester's report changed: a line inserted at the top moves every fault down one line,
  // and the device line now names another part.
  folder_.write("r.frp", "net VCC\nopen 12 57\nnet VCC\n# c\nnet VCC\ndevice U4\n");
  const FaultReport edited = *loadFaultReport(path_, error);
  EXPECT_EQ(readDoneFile(path_, edited), (std::vector<bool>{false, true, false, false, false}))
      << "the open fault moved to line 2 and is the only one: done; net VCC now stands on three "
         "lines and cannot be told apart: open; the device line is another fault now";
  // Unchanged, the report reads back as it was left, and junk in the file is passed over.
  folder_.write("r.frp", kReport);
  folder_.write("r.frp.done", "# x\n1 open 12 57\r\nxyz\n2\n99 net VCC\n2 net VCC\n");
  EXPECT_EQ(readDoneFile(path_, report_), (std::vector<bool>{true, true, false, false}));
}

TEST_F(DoneFile, AFailedWriteSaysWhyAndLeavesTheOldFileWhole) {
  std::string error;
  ASSERT_TRUE(writeDoneFile(path_, report_, {true, false, false, false}, error));
  const std::string before = TempFolder::read(path_ + ".done");
  // A folder stands where the temporary file would go.
  std::filesystem::create_directory(path_ + ".done.tmp" + std::to_string(::getpid()));
  EXPECT_FALSE(writeDoneFile(path_, report_, {true, true, true, true}, error));
  EXPECT_EQ(error, "Is a directory");
  EXPECT_EQ(TempFolder::read(path_ + ".done"), before);
  // A report in a missing folder cannot get a done file; error carries the system's reason.
  EXPECT_FALSE(writeDoneFile(folder_.file("no/such/r.frp"), report_, {}, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
}  // namespace plexaro
