# quillan_requires_mail_servers(<test>): <test> runs against private Dovecot (POP3) and Postfix
# (SMTP) servers on 127.0.0.1 that a CTest fixture starts before it and stops after the last
# such test (see mail_servers/start.sh). The test finds the ports, the CA file and the account
# in the KEY=value file named by QUILLAN_MAIL_SERVERS. The servers hold one mailbox, so such
# tests take a lock and never run side by side.
set(QUILLAN_MAIL_SERVER_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/mail_servers)
set(QUILLAN_MAIL_SERVER_STATE ${CMAKE_BINARY_DIR}/mail-servers)

function(quillan_requires_mail_servers test)
    get_property(fixture_added GLOBAL PROPERTY QUILLAN_MAIL_SERVER_FIXTURE)
    if(NOT fixture_added)
        set_property(GLOBAL PROPERTY QUILLAN_MAIL_SERVER_FIXTURE TRUE)
        add_test(NAME mail_servers_start COMMAND ${QUILLAN_MAIL_SERVER_SCRIPTS}/start.sh ${QUILLAN_MAIL_SERVER_STATE})
        add_test(NAME mail_servers_stop COMMAND ${QUILLAN_MAIL_SERVER_SCRIPTS}/stop.sh ${QUILLAN_MAIL_SERVER_STATE})
        set_tests_properties(mail_servers_start PROPERTIES FIXTURES_SETUP quillan_mail_servers)
        set_tests_properties(mail_servers_stop PROPERTIES FIXTURES_CLEANUP quillan_mail_servers)
    endif()
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED quillan_mail_servers
        RESOURCE_LOCK quillan_mail_servers
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QUILLAN_MAIL_SERVERS=${QUILLAN_MAIL_SERVER_STATE}/servers.env")
endfunction()
