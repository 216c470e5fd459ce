#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plexaro/ui/fault_list_view.h"

namespace plexaro {

// What a fault sheet is made from: the board and report as the form has them open, the done
// marks as it holds them (written or not), and the window's turn and board-area size, so that
// each fault's page shows the board as the window would.
struct FaultSheetRequest {
  std::string boardPath;
  std::string reportPath;
  std::vector<bool> done;
  int rotationStep = 0;
  int width = 0;
  int height = 0;
};

// What the form needs of the platform for a failure report: the list beside the board, the
// file dialogs, and the fault sheet on paper or as a PDF file.
class ReportHost : public FaultListView {
 public:
  // The file-open dialog for a report; nothing when the user cancels.
  virtual std::optional<std::string> chooseReportFile() = 0;
  // The file-save dialog for a fault sheet's PDF file; nothing when the user cancels.
  virtual std::optional<std::string> chooseSheetFile() = 0;
  // The print dialog, then the sheet on the printer chosen; nothing when the user cancels.
  // False with the reason in `error` when it could not be printed.
  virtual bool printFaultSheet(const FaultSheetRequest& request, std::string& error) = 0;
  // Writes the sheet as a PDF file; false with the reason in `error` when it cannot.
  virtual bool writeFaultSheet(const FaultSheetRequest& request, const std::string& path,
                               std::string& error) = 0;
};

// A window that shows no report: no list, every dialog cancelled, no sheet. For forms that
// only search, such as a benchmark's or the fault sheet's own.
class NoReportHost final : public ReportHost {
 public:
  void showReport(const std::string&, const FaultReport&, const std::vector<bool>&) override {}
  void setCurrentFault(int) override {}
  void setFaultDone(int, bool) override {}
  void closeReport() override {}
  std::optional<std::string> chooseReportFile() override { return std::nullopt; }
  std::optional<std::string> chooseSheetFile() override { return std::nullopt; }
  bool printFaultSheet(const FaultSheetRequest&, std::string&) override { return true; }
  bool writeFaultSheet(const FaultSheetRequest&, const std::string&, std::string&) override {
    return true;
  }
};

}  // namespace plexaro
