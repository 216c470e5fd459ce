#pragma once

#include <string>
#include <utility>

namespace dravon {

// What reading or writing one of the card's files gives: whether it succeeded and, when it
// failed, the message the user is to see (empty when the failure shows none).
struct [[nodiscard]] FileResult {
  bool ok = false;
  std::string message;

  static FileResult success() { return {true, {}}; }
  static FileResult failure(std::string message = {}) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace dravon
