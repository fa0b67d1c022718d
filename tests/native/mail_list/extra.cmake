# The Dovecot fixture lives in tests/support.
set(extra_libs pelimo_test_support)
