#pragma once

#include <QWidget>
#include <functional>

#include "plexaro/ui/report_host.h"

namespace plexaro {

class QtFaultList;

inline constexpr std::string_view kOpenReportTitle = "Open Report";
inline constexpr std::string_view kExportSheetTitle = "Export Fault Sheet";
inline constexpr std::string_view kSheetFileFilter = "PDF[*.pdf]|*.pdf";

// The window's side of a failure report: the list dock, the report and sheet file dialogs,
// and the print dialog. `closed` runs after each dialog, as for the form's other dialogs.
class QtReportHost final : public ReportHost {
 public:
  QtReportHost(QtFaultList& list, QWidget* parent, std::function<void()> closed)
      : list_(list), parent_(parent), closed_(std::move(closed)) {}

  void showReport(const std::string& path, const FaultReport& report,
                  const std::vector<bool>& done) override;
  void setCurrentFault(int fault) override;
  void setFaultDone(int fault, bool done) override;
  void closeReport() override;
  std::optional<std::string> chooseReportFile() override;
  std::optional<std::string> chooseSheetFile() override;
  bool printFaultSheet(const FaultSheetRequest& request, std::string& error) override;
  bool writeFaultSheet(const FaultSheetRequest& request, const std::string& path,
                       std::string& error) override;

 private:
  QtFaultList& list_;
  QWidget* parent_;
  std::function<void()> closed_;
};

}  // namespace plexaro
