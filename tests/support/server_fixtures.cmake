# Private servers the tests start themselves. Each lives in tests/support/<name>/ with a start.sh
# and a stop.sh that take a state folder; a CTest fixture starts the servers before the first
# test that needs them and stops them after the last. Such tests also take a lock on the
# servers, so one test's sound or mail never ends up in another's.

# quillan_requires_server(<test> <name> <environment>): <environment> is the test's list of
# VAR=value settings, in which @STATE@ stands for the servers' state folder.
function(quillan_requires_server test name environment)
    set(state ${CMAKE_BINARY_DIR}/${name})
    set(fixture quillan_${name})
    get_property(fixture_added GLOBAL PROPERTY ${fixture}_added)
    if(NOT fixture_added)
        set_property(GLOBAL PROPERTY ${fixture}_added TRUE)
        add_test(NAME ${name}_start COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}/start.sh ${state})
        add_test(NAME ${name}_stop COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}/stop.sh ${state})
        set_tests_properties(${name}_start PROPERTIES FIXTURES_SETUP ${fixture})
        set_tests_properties(${name}_stop PROPERTIES FIXTURES_CLEANUP ${fixture})
    endif()
    string(REPLACE "@STATE@" "${state}" environment "${environment}")
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED ${fixture}
        RESOURCE_LOCK ${fixture}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${environment}")
endfunction()

# The sound server's default input hears whatever is played into its default output (see
# sound_server/start.sh).
function(quillan_requires_sound_server test)
    quillan_requires_server(${test} sound_server "XDG_RUNTIME_DIR=@STATE@/xdg;PULSE_SERVER=unix:@STATE@/xdg/pulse/native")
endfunction()

# Dovecot (POP3) and Postfix (SMTP) on 127.0.0.1 with one mailbox (see mail_servers/start.sh).
# The test finds the ports, the CA file and the account in the KEY=value file named by
# QUILLAN_MAIL_SERVERS.
function(quillan_requires_mail_servers test)
    quillan_requires_server(${test} mail_servers "QUILLAN_MAIL_SERVERS=@STATE@/servers.env")
endfunction()
