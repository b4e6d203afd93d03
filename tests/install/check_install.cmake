# cmake -DBUILD_DIR=… -DPREFIX=… [-DDESKTOP_FILE_VALIDATE=…] -P check_install.cmake
# Installs the build into PREFIX (emptied first) and checks the programs (quillan and the converter
# and recorder it starts from its own folder), the desktop entry and the icon.

function(fail message)
    message(FATAL_ERROR "${message}")
endfunction()

file(REMOVE_RECURSE "${PREFIX}")

# The install takes the programs as built; build them first so the test stands on its own.
set(programs quillan sonofilt record)
foreach(target IN LISTS programs)
    execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target ${target} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        fail("building ${target} failed")
    endif()
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("cmake --install failed:\n${output}")
endif()

set(desktop "${PREFIX}/share/applications/quillan.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/quillan.svg")

# Every program lands in bin/, executable, with every library it needs to be found.
foreach(target IN LISTS programs)
    set(installed "${PREFIX}/bin/${target}")
    if(NOT EXISTS "${installed}" OR IS_DIRECTORY "${installed}")
        fail("${installed} is missing")
    endif()
    file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${installed}" UNRESOLVED_DEPENDENCIES_VAR unresolved)
    if(unresolved)
        fail("${installed} needs libraries that cannot be found: ${unresolved}")
    endif()
    execute_process(COMMAND test -x "${installed}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        fail("${installed} is not executable")
    endif()
endforeach()

if(NOT EXISTS "${desktop}")
    fail("${desktop} is missing")
endif()
file(STRINGS "${desktop}" lines ENCODING UTF-8)
list(GET lines 0 group)
if(NOT group STREQUAL "[Desktop Entry]")
    fail("${desktop} does not begin with [Desktop Entry]")
endif()
foreach(expected
        "Type=Application" "Name=Quillan" "Exec=quillan" "Icon=quillan" "Terminal=false"
        "Categories=AudioVideo;Utility;")
    list(FIND lines "${expected}" found)
    if(found EQUAL -1)
        fail("${desktop} lacks the line ${expected}")
    endif()
endforeach()
foreach(key "Name\\[ja\\]" "Comment")
    set(matches "${lines}")
    list(FILTER matches INCLUDE REGEX "^${key}=.+")
    if(NOT matches)
        fail("${desktop} has no ${key} with a value")
    endif()
endforeach()
if(DESKTOP_FILE_VALIDATE)
    execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}" RESULT_VARIABLE result
                    OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        fail("desktop-file-validate rejects ${desktop}:\n${output}")
    endif()
endif()

if(NOT EXISTS "${icon}")
    fail("${icon} is missing")
endif()
file(READ "${icon}" svg)
if(NOT svg MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"" OR NOT svg MATCHES "</svg>[ \r\n]*$")
    fail("${icon} is not an SVG document")
endif()

message(STATUS "installed ${programs} into ${PREFIX}/bin, ${desktop} and ${icon}")
