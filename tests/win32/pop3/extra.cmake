# A Windows test cannot start Dovecot, so CTest does it around the Wine run: the setup test
# starts the fixture (plain, TLS and wrong-host listeners) and fills a mailbox, the test reads
# the ports from the file the fixture writes, the cleanup test stops it.
set(pop3_fixture ${PROJECT_SOURCE_DIR}/tests/fixtures/dovecot/dovecot-fixture.py)
set(pop3_dir ${PROJECT_BINARY_DIR}/tests/win32/pop3/dovecot)
add_test(NAME win32_pop3_dovecot_start
         COMMAND sh -c "python3 '${pop3_fixture}' start --dir '${pop3_dir}' --user alice:alice-pass --user many:many-pass && python3 '${pop3_fixture}' load --dir '${pop3_dir}' --user many --generate 500")
add_test(NAME win32_pop3_dovecot_stop
         COMMAND python3 ${pop3_fixture} stop --remove --dir ${pop3_dir})
set_tests_properties(win32_pop3_dovecot_start PROPERTIES FIXTURES_SETUP pelimo_pop3_dovecot TIMEOUT 120)
set_tests_properties(win32_pop3_dovecot_stop PROPERTIES FIXTURES_CLEANUP pelimo_pop3_dovecot TIMEOUT 60)
# The test program itself is added after this file is read.
cmake_language(DEFER CALL set_tests_properties win32_pop3_tests
               PROPERTIES FIXTURES_REQUIRED pelimo_pop3_dovecot)
