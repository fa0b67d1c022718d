# The mail list window against the Dovecot that CTest starts around the Wine run (a Windows
# test cannot start it): alice is read over plain POP3, bob over TLS, carol has no mail. A
# watcher takes the screenshots the test asks for (import -window root) while it runs.
set(ml_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/dovecot/dovecot-fixture.py)
set(ml_dir ${PROJECT_BINARY_DIR}/tests/win32/mail_list/dovecot)
set(ml_mail ${PROJECT_SOURCE_DIR}/tests/fixtures/mail)
set(ml_own ${CMAKE_CURRENT_LIST_DIR}/mail)
set(ml_shots ${PROJECT_BINARY_DIR}/tests/win32/mail_list/shots)
add_test(NAME win32_mail_list_dovecot_start
         COMMAND sh -c "set -e
python3 '${ml_fixture}' start --dir '${ml_dir}' --user alice:alice-pass --user bob:bob-pass --user carol:carol-pass
mkdir '${ml_dir}/load'
cp '${ml_mail}'/01-* '${ml_mail}'/02-* '${ml_mail}'/04-* '${ml_mail}'/05-* '${ml_own}'/* '${ml_dir}/load/'
python3 '${ml_fixture}' load --dir '${ml_dir}' --user alice --messages '${ml_dir}/load'
python3 '${ml_fixture}' load --dir '${ml_dir}' --user bob --messages '${ml_dir}/load'
rm -rf '${ml_shots}'; mkdir -p '${ml_shots}'
nohup bash '${CMAKE_CURRENT_LIST_DIR}/shots.sh' '${ml_shots}' >/dev/null 2>&1 &
echo $! > '${ml_shots}/watcher.pid'")
add_test(NAME win32_mail_list_dovecot_stop
         COMMAND sh -c "kill $(cat '${ml_shots}/watcher.pid') 2>/dev/null; python3 '${ml_fixture}' stop --remove --dir '${ml_dir}'")
set_tests_properties(win32_mail_list_dovecot_start PROPERTIES
                     FIXTURES_SETUP pelimo_mail_list_dovecot TIMEOUT 120)
set_tests_properties(win32_mail_list_dovecot_stop PROPERTIES
                     FIXTURES_CLEANUP pelimo_mail_list_dovecot TIMEOUT 60)
set(extra_libs pelimo_shell pelimo_shell_resources pelimo_win32_test_support)
cmake_language(DEFER CALL set_tests_properties win32_mail_list_tests
               PROPERTIES FIXTURES_REQUIRED pelimo_mail_list_dovecot)
