# quillan_requires_sound_server(<test>): <test> runs against a private PulseAudio server that a
# CTest fixture starts before it and stops after the last such test. The server's default input
# hears whatever is played into its default output (see sound_server/start.sh). Such tests also
# take a lock on the server, so one test's sound never ends up in another's recording.
set(QUILLAN_SOUND_SERVER_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sound_server)
set(QUILLAN_SOUND_SERVER_STATE ${CMAKE_BINARY_DIR}/sound-server)

function(quillan_requires_sound_server test)
    get_property(fixture_added GLOBAL PROPERTY QUILLAN_SOUND_SERVER_FIXTURE)
    if(NOT fixture_added)
        set_property(GLOBAL PROPERTY QUILLAN_SOUND_SERVER_FIXTURE TRUE)
        add_test(NAME sound_server_start COMMAND ${QUILLAN_SOUND_SERVER_SCRIPTS}/start.sh ${QUILLAN_SOUND_SERVER_STATE})
        add_test(NAME sound_server_stop COMMAND ${QUILLAN_SOUND_SERVER_SCRIPTS}/stop.sh ${QUILLAN_SOUND_SERVER_STATE})
        set_tests_properties(sound_server_start PROPERTIES FIXTURES_SETUP quillan_sound_server)
        set_tests_properties(sound_server_stop PROPERTIES FIXTURES_CLEANUP quillan_sound_server)
    endif()
    set_tests_properties(${test} PROPERTIES
        FIXTURES_REQUIRED quillan_sound_server
        RESOURCE_LOCK quillan_sound_server
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${QUILLAN_SOUND_SERVER_STATE}/xdg;PULSE_SERVER=unix:${QUILLAN_SOUND_SERVER_STATE}/xdg/pulse/native")
endfunction()
