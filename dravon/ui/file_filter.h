#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dravon {

// A file dialog's filter written as pairs of a description and its patterns, each followed by
// "|", with an extra "|" at the end ("PDF Files (*.pdf)|*.PDF|All Files (*.*)|*.*||"), turned
// into one entry per pair as toolkits list them: "PDF Files (*.PDF *.pdf)", "All Files (*)".
// The patterns were matched without regard to case, so each is given in its lower and upper
// case too, and "*.*" matches every name, also one without a dot. A filter without "|" is
// already one entry and is kept as it is.
[[nodiscard]] std::vector<std::string> fileFilterEntries(std::string_view filter);

}  // namespace dravon
