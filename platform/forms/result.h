#pragma once

#include <string>
#include <utility>

namespace tarvex::forms {

// Outcome of a write by name or of an operator action: success, or why not.
class Result {
 public:
  static Result Ok() { return Result(); }
  static Result Error(std::string message) { return Result(std::move(message)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  Result() = default;
  explicit Result(std::string message) : failed_(true), message_(std::move(message)) {}

  bool failed_ = false;
  std::string message_;
};

}  // namespace tarvex::forms
