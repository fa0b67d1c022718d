/*
 * Keeps one process-wide error handler, swapped by SetAppErrorHandler, and sends each reported
 * exception to it or, with none set, to the debugger output.
 */
#include "ui/win32/base/app_error.h"

#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/wide.h"

namespace pelimo::win32 {
namespace {

AppErrorHandlerFunction& Installed() {
  // A function-local static, so the handler exists before its first use whenever the first report
  // arrives.
  static AppErrorHandlerFunction handler;
  return handler;
}

}  // namespace

AppErrorHandlerFunction SetAppErrorHandler(AppErrorHandlerFunction handler) {
  AppErrorHandlerFunction previous = std::move(Installed());
  Installed() = std::move(handler);
  return previous;
}

void ReportAppError(const std::exception& error) noexcept {
  try {
    // A copy: the handler may replace itself while it runs.
    const AppErrorHandlerFunction handler = Installed();
    if (handler) {
      handler(error);
    } else {
      ::OutputDebugStringW(win32::ToWide(std::string("Pelimo: ") + error.what() + "\n").c_str());
    }
  } catch (...) {
  }
}

void ReportCurrentException() noexcept {
  try {
    // Rethrows the exception in flight so it can be sorted into std::exception or anything else.
    throw;
  } catch (const std::exception& error) {
    ReportAppError(error);
  } catch (...) {
    ReportAppError(std::runtime_error("unknown error"));
  }
}

}  // namespace pelimo::win32
