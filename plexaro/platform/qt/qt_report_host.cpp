/*
 * Passes the four list calls straight to the fault list dock, and runs the modal dialogs a report
 * needs: open report, save sheet, and print. Each dialog calls `closed_` as soon as it returns and
 * before its result is looked at, so the callback runs whether the user accepts or cancels. An
 * empty path from a file dialog means the user cancelled, and becomes an empty optional; any other
 * path is converted with `toLocalPath`.
 */
#include "plexaro/platform/qt/qt_report_host.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

#include "plexaro/platform/qt/fault_sheet.h"
#include "plexaro/platform/qt/qt_dialogs.h"
#include "plexaro/platform/qt/qt_fault_list.h"
#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/platform/qt/sheet_session.h"
#include "plexaro/ui/fault_report.h"

namespace plexaro {

void QtReportHost::showReport(const std::string& path, const FaultReport& report,
                              const std::vector<bool>& done) {
  list_.showReport(path, report, done);
}
void QtReportHost::setCurrentFault(int fault) {
  list_.setCurrentFault(fault);
}
void QtReportHost::setFaultDone(int fault, bool done) {
  list_.setFaultDone(fault, done);
}
void QtReportHost::closeReport() {
  list_.closeReport();
}

std::optional<std::string> QtReportHost::chooseReportFile() {
  const QString path = QFileDialog::getOpenFileName(
      parent_, toQString(kOpenReportTitle), QDir::currentPath(), qtFileFilter(kReportFileFilter));
  closed_();
  if (path.isEmpty()) return std::nullopt;
  return toLocalPath(path);
}

std::optional<std::string> QtReportHost::chooseSheetFile() {
  const QString path = QFileDialog::getSaveFileName(
      parent_, toQString(kExportSheetTitle), QDir::currentPath(), qtFileFilter(kSheetFileFilter));
  closed_();
  if (path.isEmpty()) return std::nullopt;
  return toLocalPath(path);
}

bool QtReportHost::printFaultSheet(const FaultSheetRequest& request, std::string& error) {
  QPrinter printer{QPrinter::HighResolution};
  printer.setPageLayout(faultSheetLayout());
  printer.setDocName(QFileInfo(toQString(request.reportPath)).fileName());
  QPrintDialog dialog{&printer, parent_};
  const bool accepted = dialog.exec() == QDialog::Accepted;
  closed_();
  // A cancelled print dialog is not a failure: the method returns true without painting and leaves
  // `error` untouched.
  if (!accepted) return true;
  return paintFaultSheetFor(request, printer, error);
}

bool QtReportHost::writeFaultSheet(const FaultSheetRequest& request, const std::string& path,
                                   std::string& error) {
  // Writing the PDF opens no dialog, so `closed_` does not run here.
  return writeFaultSheetPdf(request, path, error);
}

}  // namespace plexaro
