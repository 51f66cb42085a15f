set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# The sanitizer build: AddressSanitizer and UndefinedBehaviorSanitizer on everything, JUCE's assertions on (no
# NDEBUG) and fatal, -O1 so that the long signal tests stay quick. It builds the unit, host and fuzz replay tests.
option(DRAVOK_SANITIZERS "Build with AddressSanitizer, UndefinedBehaviorSanitizer and fatal JUCE assertions" OFF)
# With the sanitizers and clang: the code instrumented for libFuzzer, the fuzz targets linked with it.
option(DRAVOK_LIBFUZZER "Build the fuzz targets with libFuzzer (clang, with DRAVOK_SANITIZERS)" OFF)
if(DRAVOK_SANITIZERS)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1" CACHE STRING "" FORCE)
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1" CACHE STRING "" FORCE)
    # Undefined behaviour is recoverable only so that the suppressions can name third-party code: the options in
    # tests/sanitizers/SanitizerOptions.cpp make every report fatal.
    set(DRAVOK_SANITIZER_FLAGS -fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer)
    if(DRAVOK_LIBFUZZER)
        list(APPEND DRAVOK_SANITIZER_FLAGS -fsanitize=fuzzer-no-link)
    endif()
    add_compile_options(${DRAVOK_SANITIZER_FLAGS}
        "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/sanitizers/FailOnAssertion.h")
    add_link_options(${DRAVOK_SANITIZER_FLAGS})
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# The preset file format stores exact single-precision values, so no fast-math
# and no machine-specific code generation.
set(DRAVOK_WARNINGS -Wall -Wextra -Wshadow)

# Adds the project's own sources to a target; JUCE's module sources in the same
# target keep JUCE's own flags.
function(dravok_add_sources target)
    set(files "")
    foreach(file IN LISTS ARGN)
        get_filename_component(file "${file}" ABSOLUTE)
        list(APPEND files "${file}")
    endforeach()
    target_sources(${target} PRIVATE ${files})
    # Source properties are per directory: set them where the target lives.
    set_source_files_properties(${files} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "${DRAVOK_WARNINGS}")
endfunction()
