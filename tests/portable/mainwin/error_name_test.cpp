/*
 * Checks that ErrorClassName returns the demangled name of an exception's most derived class, even
 * when the exception is passed as a std::exception reference or its class lives in an anonymous
 * namespace.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/app/error_name.h"

namespace pelimo {
namespace {

struct OwnError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

TEST(ErrorName, TheMostDerivedClassReadably) {
  const std::runtime_error base("x");
  const OwnError own("y");
  const std::exception& seenAsBase = own;
  EXPECT_EQ(ErrorClassName(base), "std::runtime_error");
  EXPECT_EQ(ErrorClassName(seenAsBase), "pelimo::(anonymous namespace)::OwnError");
  EXPECT_EQ(ErrorClassName(std::out_of_range("z")), "std::out_of_range");
}

}  // namespace
}  // namespace pelimo
