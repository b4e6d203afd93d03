# One interface target carries the language level, warnings and Qt strictness for every target.
add_library(quillan_common INTERFACE)
target_compile_features(quillan_common INTERFACE cxx_std_20)
target_compile_options(quillan_common INTERFACE -Wall -Wextra -Wpedantic)
target_compile_definitions(quillan_common INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_NO_KEYWORDS)

if(QUILLAN_WARNINGS_FATAL)
    target_compile_options(quillan_common INTERFACE -Werror)
endif()

if(QUILLAN_SANITIZE)
    target_compile_options(quillan_common INTERFACE
        -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quillan_common INTERFACE -fsanitize=address,undefined)
endif()

if(QUILLAN_BUILD_FUZZERS)
    # Every library carries libFuzzer's coverage instrumentation and the sanitizers; the fuzz
    # targets themselves link libFuzzer (fuzz/CMakeLists.txt).
    target_compile_options(quillan_common INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quillan_common INTERFACE -fsanitize=address,undefined)
endif()
