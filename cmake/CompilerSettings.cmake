set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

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
