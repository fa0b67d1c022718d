# The window base on its own, as setup.exe links it: no main window, no shell.
set(extra_libs pelimo_win32_base pelimo_win32_test_support comctl32)
