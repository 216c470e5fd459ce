#pragma once

#include <string>
#include <vector>

namespace plexaro {

struct FaultReport;

// The list of an open failure report beside the board: each line of the report (a fault with
// its keyword, inputs and done check box, or a line not understood with its reason), the fault
// chosen last highlighted. The user's clicks come back as FaultList calls through the form.
class FaultListView {
 public:
  virtual ~FaultListView() = default;
  virtual void showReport(const std::string& path, const FaultReport& report,
                          const std::vector<bool>& done) = 0;
  // The fault (index from 0 in fault order) chosen last, or -1 for none.
  virtual void setCurrentFault(int fault) = 0;
  virtual void setFaultDone(int fault, bool done) = 0;
  virtual void closeReport() = 0;
};

}  // namespace plexaro
