# The Dovecot fixture and the loopback servers live in tests/support.
set(extra_libs pelimo_test_support)
