// Expected failures as values: a status says whether an operation worked and, when not, what
// kind of failure it was (for the caller to branch on) and why (for the user to read, in the
// program's own words); a result is a value or the status that explains why there is none.
//
// Each area names its failures with its own enum, whose first enumerator (value 0) means
// success, and its own short names: pop3::Status and pop3::Result<T> (pop3::ErrorKind) for the
// POP3 client, FileStatus (FileErrorKind, core/file_status.h) for the data files. Unexpected
// errors are not values; they travel as exceptions to the application's error handler.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace pelimo {

template <typename Kind>
class StatusOf {
 public:
  StatusOf() = default;
  StatusOf(Kind kind, std::string reason) : kind_(kind), reason_(std::move(reason)) {}

  bool ok() const { return kind_ == Kind{}; }
  Kind kind() const { return kind_; }
  const std::string& reason() const { return reason_; }

 private:
  Kind kind_{};
  std::string reason_;
};

template <typename T, typename Kind>
class ResultOf {
 public:
  ResultOf(T value) : value_(std::move(value)) {}
  ResultOf(StatusOf<Kind> status) : status_(std::move(status)) {}

  bool ok() const { return value_.has_value(); }
  const StatusOf<Kind>& status() const { return status_; }
  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }

 private:
  std::optional<T> value_;
  StatusOf<Kind> status_;
};

}  // namespace pelimo
