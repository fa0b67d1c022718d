# The settings dialog runs inside the test program, on the real shell library.
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support)
# The same tests with screenshots of the account page, the balloon colour page and the
# password prompt, taken of the Xvfb desktop while each shows.
add_test(NAME win32_settei_screenshots
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshots.sh $<TARGET_FILE:win32_settei_tests>
                 ${PROJECT_BINARY_DIR}/tests/settei_screenshots)
set_tests_properties(win32_settei_screenshots PROPERTIES TIMEOUT 300)
