/*
 * Turns an exception's dynamic type name into readable form with the ABI demangler.
 */
#include "core/app/error_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace pelimo {

std::string ErrorClassName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  // A nonzero status or a null buffer keeps the mangled name; unique_ptr frees the buffer with
  // free.
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

}  // namespace pelimo
