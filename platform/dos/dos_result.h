// The result of a DOS file operation that the caller must test: a value,
// or the run-time error number (program_exit.h) that DOS would have given.
#pragma once

#include <optional>
#include <utility>

#include "platform/runtime/program_exit.h"

namespace torvel {

// 0 is success for the operations that return a bare error number.
inline constexpr int kDosOk = 0;

template <typename T>
class DosResult {
 public:
  DosResult(T value) : value_(std::move(value)) {}  // NOLINT: implicit
  static DosResult Failure(int error) { return DosResult(error, 0); }

  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  // The run-time error number; kDosOk when there is a value.
  int Error() const { return error_; }

  T& Value() { return *value_; }
  const T& Value() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  DosResult(int error, int) : error_(error) {}

  std::optional<T> value_;
  int error_ = kDosOk;
};

}  // namespace torvel
