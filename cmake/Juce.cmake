# JUCE 8 comes from a tree the setup script unpacks (Debian's juce source
# package); point DRAVOK_JUCE_DIR at any other JUCE 8 tree to use that instead.
set(DRAVOK_JUCE_DIR "" CACHE PATH "Path to a JUCE 8 source tree")

if(NOT DRAVOK_JUCE_DIR)
    set(_default "$ENV{HOME}/.cache/dravok/juce-8.0.6+ds-2")
    if(DEFINED ENV{DRAVOK_CACHE})
        set(_default "$ENV{DRAVOK_CACHE}/juce-8.0.6+ds-2")
    endif()
    if(EXISTS "${_default}/CMakeLists.txt")
        set(DRAVOK_JUCE_DIR "${_default}" CACHE PATH "Path to a JUCE 8 source tree" FORCE)
    else()
        message(FATAL_ERROR "No JUCE tree: run scripts/setup.sh, or pass -DDRAVOK_JUCE_DIR=/path/to/JUCE")
    endif()
endif()

# The project's patches to the framework, which the setup applies: a tree without one builds, but with the fault
# the patch mends.
file(GLOB _patches "${CMAKE_SOURCE_DIR}/patches/juce-*.patch")
find_program(DRAVOK_PATCH_PROGRAM patch)
foreach(_patch IN LISTS _patches)
    execute_process(COMMAND "${DRAVOK_PATCH_PROGRAM}" -d "${DRAVOK_JUCE_DIR}" -p1 -R -f -s --dry-run -i "${_patch}"
                    RESULT_VARIABLE _missing OUTPUT_QUIET ERROR_QUIET)
    if(_missing)
        message(WARNING "${DRAVOK_JUCE_DIR} lacks ${_patch}: run scripts/fetch-sources.sh, or apply it with patch -p1")
    endif()
endforeach()

add_subdirectory("${DRAVOK_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)

# Definitions every target built on JUCE here shares.
set(DRAVOK_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    # The standalone program plays through JACK as well as ALSA.
    JUCE_JACK=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    # processBlock flushes denormals for the whole call; the dsp module's own snapping of
    # tiny oversampler states after every call would make the output depend on how the
    # host cuts its blocks.
    JUCE_DSP_ENABLE_SNAP_TO_ZERO=0)

# Debian's tree links the system zlib, libpng and libjpeg instead of bundled copies.
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
set(DRAVOK_SYSTEM_LIBS ZLIB::ZLIB PNG::PNG JPEG::JPEG)
