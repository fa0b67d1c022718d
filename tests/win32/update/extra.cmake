# The update and version dialogs. A Windows test cannot start the loopback web server, so
# CTest does it around the Wine run; the test reads the ports and writes the served files
# through Wine's drive Z:.
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support crypt32)
set(update_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/http/http-fixture.py)
set(update_dir ${PROJECT_BINARY_DIR}/tests/win32/update/http)
add_test(NAME win32_update_http_start
         COMMAND sh -c "rm -rf '${update_dir}' && mkdir -p '${update_dir}' && python3 '${update_fixture}' start --dir '${update_dir}'")
add_test(NAME win32_update_http_stop COMMAND python3 ${update_fixture} stop --dir ${update_dir})
set_tests_properties(win32_update_http_start PROPERTIES FIXTURES_SETUP pelimo_update_http TIMEOUT 120)
set_tests_properties(win32_update_http_stop PROPERTIES FIXTURES_CLEANUP pelimo_update_http TIMEOUT 60)
cmake_language(DEFER CALL set_tests_properties win32_update_tests
               PROPERTIES FIXTURES_REQUIRED pelimo_update_http)
