#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace plexaro {

// Diagnostics on standard error: "line N: REASON" for a bad line, where the reason is one of
// these with what it names, or the usage of the line's command after kUsagePrefix.
inline constexpr std::string_view kLinePrefix = "line ";
inline constexpr std::string_view kLineSeparator = ": ";
inline constexpr std::string_view kUsagePrefix = "usage: ";
inline constexpr std::string_view kUnknownCommand = "unknown command ";
inline constexpr std::string_view kNoMenuItem = "no menu item ";
inline constexpr std::string_view kNoPrintTopic = "no print topic ";
// Followed by the largest side a size line may give.
inline constexpr std::string_view kSizeOutOfRange = "each side of the board area is 1 to ";
inline constexpr std::string_view kUnterminatedQuote = "unterminated quote";
inline constexpr std::string_view kCannotWrite = "cannot write ";
inline constexpr std::string_view kNoBoard = "no board open";
inline constexpr std::string_view kNoReport = "no report open";
inline constexpr std::string_view kNoFault = "no fault ";
inline constexpr std::string_view kEmptyPath = "\"\": the path is empty";

// Runs a scripted session: one command per line, driving the main form through the same
// handlers as the window's events. Writes what `print` asks for and every message box to
// `out`, diagnostics to `err`. Returns the exit status: 0 at the end of the script or after
// Exit, 2 for a line that is not a valid command.
int runScript(std::istream& script, std::ostream& out, std::ostream& err);

// Splits a script line into its arguments: blanks separate them, double quotes hold blanks or
// an empty text, and inside quotes \" is a quote and \\ a backslash. Returns false on an
// unterminated quote.
bool splitScriptLine(const std::string& line, std::vector<std::string>& words);

// The usage of a script command as its table states it ("size W H"); empty for no command.
[[nodiscard]] std::string_view commandUsage(std::string_view command);

}  // namespace plexaro
