# Common settings for every target of the project: warnings are errors, sanitizers when asked.
function(unroll_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
    if(UNROLL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(UNROLL_FUZZ)
        # Coverage for libFuzzer in every object; only a fuzz target links libFuzzer's main
        # (unroll_fuzz_target adds -fsanitize=fuzzer). An undefined behaviour stops the run, so the
        # fuzzer sees it as a crash.
        # clang 14 cannot emit the function-type check's prologue into a coroutine ("Cannot
        # represent a difference across sections"), so that one check is left out (the gcc
        # sanitizer build has no such check either).
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                                                 -fno-sanitize=function -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# An engine module: engine/<name>/ becomes the library target engine_<name>.
# Public headers are included as "engine/<name>/Header.h".
function(unroll_engine_module name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(engine_${name} STATIC ${ARG_SOURCES})
    target_include_directories(engine_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(engine_${name} PUBLIC ${ARG_DEPS})
    unroll_target_defaults(engine_${name})
    if(UNROLL_SANITIZE)
        # Sanitizer flags travel to everything that links the module.
        target_compile_options(engine_${name} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
        target_link_options(engine_${name} PUBLIC -fsanitize=address,undefined)
    endif()
    if(UNROLL_FUZZ)
        target_link_options(engine_${name} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# A test binary registered with CTest. Every test binary links gtest_main.
function(unroll_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} unroll_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    unroll_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # The source tree's content and fixture directories are compiled into the test support
    # library; UNROLL_CONTENT_DIR / UNROLL_TEST_FIXTURES in the environment override them.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# A Google Benchmark binary; scripts/bench runs every one of them.
function(unroll_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
    unroll_target_defaults(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
