# pelimocheck.exe against the Dovecot that CTest starts around the Wine run (a Windows test
# cannot start it): alice's mailbox is read over plain POP3, bob's over TLS, filled with the
# mail of the native end-to-end test (tests/native/pelimocheck/expected_balloon.h).
set(pc_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/dovecot/dovecot-fixture.py)
set(pc_dir ${PROJECT_BINARY_DIR}/tests/win32/pelimocheck/dovecot)
set(pc_mail ${PROJECT_SOURCE_DIR}/tests/fixtures/mail)
set(pc_own ${PROJECT_SOURCE_DIR}/tests/native/pelimocheck/mail)
add_test(NAME win32_pelimocheck_dovecot_start
         COMMAND sh -c "set -e
python3 '${pc_fixture}' start --dir '${pc_dir}' --user alice:alice-pass --user bob:bob-pass
mkdir '${pc_dir}/load-alice' '${pc_dir}/load-bob'
cp '${pc_mail}'/01-* '${pc_mail}'/02-* '${pc_mail}'/03-* '${pc_mail}'/06-* '${pc_mail}'/07-* '${pc_mail}'/08-* '${pc_own}'/10-* '${pc_dir}/load-alice/'
cp '${pc_mail}'/04-* '${pc_mail}'/05-* '${pc_mail}'/09-* '${pc_own}'/11-* '${pc_dir}/load-bob/'
python3 '${pc_fixture}' load --dir '${pc_dir}' --user alice --messages '${pc_dir}/load-alice'
python3 '${pc_fixture}' load --dir '${pc_dir}' --user bob --messages '${pc_dir}/load-bob'")
add_test(NAME win32_pelimocheck_dovecot_stop
         COMMAND python3 ${pc_fixture} stop --remove --dir ${pc_dir})
set_tests_properties(win32_pelimocheck_dovecot_start PROPERTIES
                     FIXTURES_SETUP pelimo_pelimocheck_dovecot TIMEOUT 120)
set_tests_properties(win32_pelimocheck_dovecot_stop PROPERTIES
                     FIXTURES_CLEANUP pelimo_pelimocheck_dovecot TIMEOUT 60)
# The test program is added after this file is read; it runs the built pelimocheck.exe.
cmake_language(DEFER CALL set_tests_properties win32_pelimocheck_tests
               PROPERTIES FIXTURES_REQUIRED pelimo_pelimocheck_dovecot)
cmake_language(DEFER CALL add_dependencies win32_pelimocheck_tests pelimocheck)
