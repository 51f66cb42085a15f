juce_add_plugin(Dravok
    PRODUCT_NAME "Dravok"
    COMPANY_NAME "Quenmire"
    BUNDLE_ID "com.quenmire.dravok"
    PLUGIN_MANUFACTURER_CODE Qnmr
    PLUGIN_CODE Dvok
    VERSION 1.0.0
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Fx Distortion
    COPY_PLUGIN_AFTER_BUILD FALSE)

target_compile_definitions(Dravok PUBLIC ${DRAVOK_JUCE_DEFINITIONS})

target_include_directories(Dravok PUBLIC "${CMAKE_SOURCE_DIR}")

# The modules are linked privately so that the JUCE sources compile into this
# target only; tests and tools link it and copy its definitions and includes.
target_link_libraries(Dravok
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_recommended_config_flags
    PUBLIC
        ${DRAVOK_SYSTEM_LIBS})

# Everything else built here (tests, benchmarks, tools) uses the plug-in's
# compiled shared code with its exact definitions.
function(dravok_use_shared_code target)
    target_link_libraries(${target} PRIVATE Dravok)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Dravok,COMPILE_DEFINITIONS>)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Dravok,INCLUDE_DIRECTORIES>)
    target_compile_options(${target} PRIVATE ${DRAVOK_WARNINGS})
    dravok_add_sanitizer_options(${target})
endfunction()

# Every executable of the sanitizer build carries the sanitizers' default options.
function(dravok_add_sanitizer_options target)
    get_target_property(type ${target} TYPE)
    if(DRAVOK_SANITIZERS AND type STREQUAL "EXECUTABLE")
        target_sources(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/sanitizers/SanitizerOptions.cpp")
        target_compile_definitions(${target} PRIVATE
            DRAVOK_SANITIZER_FOLDER="${CMAKE_SOURCE_DIR}/tests/sanitizers")
    endif()
endfunction()
