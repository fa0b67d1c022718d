# The settings dialog runs inside the test program, on the real shell library.
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support)
# The same tests with screenshots of every page of the tree, the pages as their handlers leave
# them and the password prompt, taken of the Xvfb desktop while each shows.
add_test(NAME win32_settei_screenshots
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/screenshots.sh $<TARGET_FILE:win32_settei_tests>
                 ${PROJECT_BINARY_DIR}/tests/settei_screenshots)
set_tests_properties(win32_settei_screenshots PROPERTIES TIMEOUT 300)
# A newcomer's road: the account typed into the dialog is the one the next check reads. CTest
# starts a loopback Dovecot around the Wine run (a Windows test cannot start it).
set(st_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/dovecot/dovecot-fixture.py)
set(st_dir ${PROJECT_BINARY_DIR}/tests/win32/settei/dovecot)
add_test(NAME win32_settei_dovecot_start
         COMMAND sh -c "set -e
python3 '${st_fixture}' start --dir '${st_dir}' --user alice:alice-pass
mkdir -p '${st_dir}/load'
cp '${PROJECT_SOURCE_DIR}'/tests/fixtures/mail/01-* '${st_dir}/load/'
python3 '${st_fixture}' load --dir '${st_dir}' --user alice --messages '${st_dir}/load'")
add_test(NAME win32_settei_dovecot_stop
         COMMAND python3 ${st_fixture} stop --remove --dir ${st_dir})
set_tests_properties(win32_settei_dovecot_start PROPERTIES
                     FIXTURES_SETUP pelimo_settei_dovecot TIMEOUT 120)
set_tests_properties(win32_settei_dovecot_stop PROPERTIES
                     FIXTURES_CLEANUP pelimo_settei_dovecot TIMEOUT 60)
cmake_language(DEFER CALL set_tests_properties win32_settei_tests
               PROPERTIES FIXTURES_REQUIRED pelimo_settei_dovecot)
