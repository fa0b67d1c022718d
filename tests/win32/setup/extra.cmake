# The wizard and the uninstaller run inside the test program.
set(extra_libs pelimo_setup_win32 pelimo_win32_test_support)
list(APPEND srcs $<TARGET_OBJECTS:pelimo_setup_resources>)
