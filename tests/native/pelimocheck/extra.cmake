# The test runs the built pelimocheck; building the test builds the program too. The test
# target is defined after this file is read.
cmake_language(DEFER CALL add_dependencies native_pelimocheck_tests pelimocheck)
# The Dovecot fixture and the shell helpers live in tests/support.
set(extra_libs pelimo_test_support pelimocheck_lib)
