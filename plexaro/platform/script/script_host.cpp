/*
 * Implements the ScriptHost members that need more than one line: the status panels, dialogs
 * answered from the queue, fault-sheet output and message boxes. Every dialog takes the front
 * queued answer. When none is queued, takeAnswer returns a default DialogAnswer, whose close is
 * Cancel and which has no texts, so the dialog is cancelled.
 */
#include "plexaro/platform/script/script_host.h"

#include <ostream>

#include "plexaro/platform/qt/sheet_session.h"
#include "plexaro/ui/keys.h"
#include "plexaro/ui/search_dialog.h"

namespace plexaro {

ScriptHost::ScriptHost(std::ostream& out) : out_(out), canvas_(kInitialWidth, kInitialHeight) {}

void ScriptHost::setPanelText(int panel, std::string_view text) {
  // An index outside 0 to kStatusPanelCount−1 is ignored, not stored.
  if (panel >= 0 && panel < kStatusPanelCount) panels_[panel] = text;
}

DialogAnswer ScriptHost::takeAnswer() {
  if (answers_.empty()) return {};
  DialogAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::optional<std::string> ScriptHost::chooseBoardFile(std::string_view) {
  DialogAnswer answer = takeAnswer();
  // Only the first text is used as the path; any further texts are dropped.
  if (answer.close == DialogClose::Cancel || answer.texts.empty()) return std::nullopt;
  return answer.texts.front();
}

void ScriptHost::editDefaultSize(std::string& text) {
  DialogAnswer answer = takeAnswer();
  // On cancel or with no text, the field keeps its previous contents.
  if (answer.close != DialogClose::Cancel && !answer.texts.empty()) text = answer.texts.front();
}

bool ScriptHost::printFaultSheet(const FaultSheetRequest& request, std::string& error) {
  const std::optional<std::string> path = chooseBoardFile({});
  // The print dialog is answered like a file dialog. A cancelled one prints nothing and still
  // counts as success, with no error.
  return !path || writeFaultSheetPdf(request, *path, error);
}

bool ScriptHost::writeFaultSheet(const FaultSheetRequest& request, const std::string& path,
                                 std::string& error) {
  return writeFaultSheetPdf(request, path, error);
}

void ScriptHost::showMessageBox(std::string_view text) {
  out_ << kMessageBoxPrefix << text << '\n';
  // Flushed at once so the line reaches the output in order with what the script prints.
  out_.flush();
}

}  // namespace plexaro

namespace plexaro {

// The queued texts fill the inputs in order; OK clicks the button, Enter goes through the
// three inputs with the Enter key and confirms in the third, Cancel clicks Cancel.
void ScriptHost::showSearchDialog(SearchDialog& dialog) {
  // Called before the inputs are filled, so the queued texts are not overwritten by anything
  // shown() sets.
  dialog.shown();
  DialogAnswer answer = takeAnswer();
  // Extra texts are ignored, and inputs without a text keep what they held.
  for (std::size_t i = 0; i < answer.texts.size() && i < dialog.inputs.size(); ++i) {
    dialog.inputs[i] = answer.texts[i];
  }
  switch (answer.close) {
    case DialogClose::Ok:
      dialog.confirm();
      break;
    case DialogClose::Enter:
      // Enter is sent in each input in turn; only the Enter in the third input confirms.
      dialog.inputKeyDown(0, vk::kReturn);
      dialog.inputKeyDown(1, vk::kReturn);
      dialog.inputKeyDown(2, vk::kReturn);
      break;
    case DialogClose::Cancel:
      dialog.cancel();
      break;
  }
}

}  // namespace plexaro
