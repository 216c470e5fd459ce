/*
 * Shows a fault report as a dockable list with one row per report line, and passes the user's
 * clicks and done checks back through two callbacks. showReport fills the tree; only fault rows
 * carry their zero-based fault index, which faultItem, clicked and changed use to find or name a
 * fault and by which they skip other lines. The filling_ flag is set while the code itself sets
 * check states, so changed does not report those to the mark callback.
 */
#include "plexaro/platform/qt/qt_fault_list.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QTreeWidget>

#include "plexaro/platform/qt/qt_text.h"
#include "plexaro/ui/fault_report.h"

namespace plexaro {

namespace {

constexpr std::string_view kHeadings[] = {"#", "Done", "Search", "Inputs"};
constexpr int kFaultRole = Qt::UserRole;  // the fault's index, on fault rows only

// Everything after the first blank of the fault's text, or an empty string when there is no blank:
// "X 1 2" gives "1 2".
QString inputsText(const Fault& fault) {
  const std::string text = faultText(fault);
  const std::size_t blank = text.find(' ');
  return blank == std::string::npos ? QString() : toQString(text.substr(blank + 1));
}

}  // namespace

QtFaultList::QtFaultList(std::function<void(int)> choose, std::function<void(int, bool)> mark,
                         QWidget* parent)
    : QDockWidget(toQString(kFaultListTitle), parent),
      tree_(new QTreeWidget(this)),
      choose_(std::move(choose)),
      mark_(std::move(mark)) {
  setObjectName(QStringLiteral("FaultList"));
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  setFocusPolicy(Qt::NoFocus);
  tree_->setFocusPolicy(Qt::NoFocus);
  tree_->setRootIsDecorated(false);
  tree_->setUniformRowHeights(true);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  QStringList headings;
  for (std::string_view h : kHeadings) headings.append(toQString(h));
  tree_->setHeaderLabels(headings);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->header()->setStretchLastSection(true);
  setWidget(tree_);
  connect(tree_, &QTreeWidget::itemClicked, this, &QtFaultList::clicked);
  connect(tree_, &QTreeWidget::itemChanged, this, &QtFaultList::changed);
  hide();
}

void QtFaultList::showReport(const std::string& path, const FaultReport& report,
                             const std::vector<bool>& done) {
  // Checking a new item emits itemChanged; filling_ keeps changed from taking that as the user's
  // tick.
  filling_ = true;
  tree_->clear();
  setWindowTitle(toQString(kFaultListTitle) + QStringLiteral(": ") +
                 QFileInfo(toQString(path)).fileName());
  QList<QTreeWidgetItem*> items;
  // The fault counter counts fault lines only, so done needs an entry for each of them; the row
  // shows it one-based and stores it zero-based, so the third fault shows "3" and stores 2.
  int fault = 0;
  for (const ReportLine& line : report.lines) {
    auto* item = new QTreeWidgetItem;
    if (line.fault) {
      item->setText(kNumberColumn, QString::number(fault + 1));
      item->setCheckState(kDoneColumn, done[fault] ? Qt::Checked : Qt::Unchecked);
      item->setText(kKeywordColumn, toQString(faultKeyword(line.fault->search)));
      item->setText(kInputsColumn, inputsText(*line.fault));
      item->setData(kNumberColumn, kFaultRole, fault);
      ++fault;
    } else {
      // Listed so the technician sees what was passed over; it cannot be chosen.
      item->setFlags(Qt::ItemIsEnabled);
      item->setText(kInputsColumn, toQString(notUnderstoodText(line)));
      item->setForeground(kInputsColumn, palette().brush(QPalette::Disabled, QPalette::Text));
    }
    // The whole text, for a column too narrow to show it.
    item->setToolTip(kInputsColumn, item->text(kInputsColumn));
    items.append(item);
  }
  // The rows are gathered first and added to the tree in one call.
  tree_->addTopLevelItems(items);
  filling_ = false;
  show();
}

QTreeWidgetItem* QtFaultList::faultItem(int fault) const {
  // A linear scan; rows without a fault index never match, and nullptr comes back when no row
  // holds that fault.
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = tree_->topLevelItem(i);
    const QVariant index = item->data(kNumberColumn, kFaultRole);
    if (index.isValid() && index.toInt() == fault) return item;
  }
  return nullptr;
}

void QtFaultList::setCurrentFault(int fault) {
  QTreeWidgetItem* item = faultItem(fault);
  // A null item clears the current row, so an unknown fault shows nothing as current.
  tree_->setCurrentItem(item);
  if (item != nullptr) tree_->scrollToItem(item);
}

void QtFaultList::setFaultDone(int fault, bool done) {
  if (QTreeWidgetItem* item = faultItem(fault)) {
    // Setting the check state emits itemChanged; the flag keeps the change from going back to the
    // mark callback.
    filling_ = true;
    item->setCheckState(kDoneColumn, done ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
  }
}

void QtFaultList::closeReport() {
  tree_->clear();
  hide();
}

void QtFaultList::clicked(QTreeWidgetItem* item, int column) {
  const QVariant index = item->data(kNumberColumn, kFaultRole);
  // A click in the done column is the check box's; it does not run the search.
  if (!index.isValid() || column == kDoneColumn) return;
  choose_(index.toInt());
}

void QtFaultList::changed(QTreeWidgetItem* item, int column) {
  const QVariant index = item->data(kNumberColumn, kFaultRole);
  // Only the user's change to a fault row's done box reaches the mark callback, with the box's new
  // state.
  if (filling_ || column != kDoneColumn || !index.isValid()) return;
  mark_(index.toInt(), item->checkState(kDoneColumn) == Qt::Checked);
}

}  // namespace plexaro
