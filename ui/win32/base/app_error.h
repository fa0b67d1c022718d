// The one road for errors that leave a window handler. Every window of the program (and of
// setup.exe) runs its handlers inside GuardHandler, so an exception never crosses
// DispatchMessage (on Windows that ends the program; under Wine a modal loop hangs). The
// program points the road at LogAppException; setup points it at its own handler.
//
//   SetAppErrorHandler([&](const std::exception& e) { form.LogAppException(e); });
//   LRESULT r = GuardHandler([&] { return HandleMessage(...); }, 0);
//
// Anything that is not a std::exception arrives as a std::runtime_error "unknown error".
// Without a handler set, the error is written to the debugger output and otherwise dropped.
#pragma once

#include <exception>
#include <functional>
#include <utility>

namespace pelimo::win32 {

using AppErrorHandlerFunction = std::function<void(const std::exception&)>;

// Installs `handler` for the whole process and returns the one it replaces.
AppErrorHandlerFunction SetAppErrorHandler(AppErrorHandlerFunction handler);

// Hands `error` to the installed handler. An error thrown by the handler itself is dropped:
// there is nowhere left to send it.
void ReportAppError(const std::exception& error) noexcept;

// Hands the exception being handled (inside a catch block) to ReportAppError.
void ReportCurrentException() noexcept;

// Runs `body`; an exception leaving it goes to the handler and `onError` is returned instead.
template <typename Body, typename Result>
Result GuardHandler(Body&& body, Result onError) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    ReportCurrentException();
  }
  return onError;
}

// Installs a handler for one scope and puts the previous one back (tests, setup's wizard).
class ScopedAppErrorHandler {
 public:
  explicit ScopedAppErrorHandler(AppErrorHandlerFunction handler)
      : previous_(SetAppErrorHandler(std::move(handler))) {}
  ~ScopedAppErrorHandler() { SetAppErrorHandler(std::move(previous_)); }
  ScopedAppErrorHandler(const ScopedAppErrorHandler&) = delete;
  ScopedAppErrorHandler& operator=(const ScopedAppErrorHandler&) = delete;

 private:
  AppErrorHandlerFunction previous_;
};

}  // namespace pelimo::win32
