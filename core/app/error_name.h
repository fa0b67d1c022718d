// The class name an error log entry carries for an error.
#pragma once

#include <exception>
#include <string>

namespace pelimo {

// The error's own (most derived) class, readable: "std::runtime_error", "pelimo::PictureError".
std::string ErrorClassName(const std::exception& error);

}  // namespace pelimo
