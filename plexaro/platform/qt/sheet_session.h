#pragma once

#include <string>

#include "plexaro/ui/report_host.h"

class QPagedPaintDevice;

namespace plexaro {

// The fault sheet of a request, made by a form of its own without a window: it opens the board
// and the report as the window has them, turns the board as the window has it, and runs each
// fault as the window would, at the window's board-area size. Returns false with the reason in
// `error` when the board or report cannot be read again or the device cannot be painted on.
bool paintFaultSheetFor(const FaultSheetRequest& request, QPagedPaintDevice& device,
                        std::string& error);

// The sheet as a PDF file at `path`, written beside it and renamed over it when whole.
bool writeFaultSheetPdf(const FaultSheetRequest& request, const std::string& path,
                        std::string& error);

}  // namespace plexaro
