#pragma once

#include <QDockWidget>
#include <functional>

#include "plexaro/ui/fault_list_view.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace plexaro {

inline constexpr std::string_view kFaultListTitle = "Report";

// The open report beside the board: one row a report line, with the fault's number, its done
// check box, keyword and inputs, or the line number and reason of a line not understood. A
// click on a fault chooses it, a click on its check box sets or clears its done mark; both go
// to the form through the callbacks. The list never takes the keyboard focus, so the board's
// keys keep working while it is shown.
class QtFaultList final : public QDockWidget, public FaultListView {
 public:
  enum Column { kNumberColumn, kDoneColumn, kKeywordColumn, kInputsColumn };

  QtFaultList(std::function<void(int fault)> choose, std::function<void(int fault, bool done)> mark,
              QWidget* parent);

  void showReport(const std::string& path, const FaultReport& report,
                  const std::vector<bool>& done) override;
  void setCurrentFault(int fault) override;
  void setFaultDone(int fault, bool done) override;
  void closeReport() override;

  [[nodiscard]] QTreeWidget* tree() const { return tree_; }
  // The row of fault `fault` (from 0).
  [[nodiscard]] QTreeWidgetItem* faultItem(int fault) const;

 private:
  void clicked(QTreeWidgetItem* item, int column);
  void changed(QTreeWidgetItem* item, int column);

  QTreeWidget* tree_;
  std::function<void(int)> choose_;
  std::function<void(int, bool)> mark_;
  bool filling_ = false;
};

}  // namespace plexaro
