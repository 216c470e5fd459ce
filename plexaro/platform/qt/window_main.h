#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace plexaro {

inline constexpr std::string_view kErrorPrefix = "plexaro: ";

// The main window; a board named on the command line is opened as if chosen in Open, and then
// a report as if chosen in Open Report.
// `platformOption` and `displayOption` are Qt's -platform value and whether -display was given.
// Where no display can be had the program says so in one line and returns 1; a window system
// that fails to start ends the program with one line and status 1 too.
int runWindow(const std::optional<std::string>& board, const std::optional<std::string>& report,
              const QString& platformOption, bool displayOption, int argc, char** argv);

}  // namespace plexaro
