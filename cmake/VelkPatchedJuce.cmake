# Two of JUCE's sources, compiled from patched copies (the patches beside this file).
#
# juce_VST3_Wrapper.patch, JUCE's VST3 client: JUCE 7.0.5 reads the VST2-compatible envelope of a
# saved state ("VstW" header and "CcnK" bank record), the VST3 preset form it also accepts, and
# its own private data at the end of the plug-in's block without bounds checks, so a crafted
# project could crash the host before any of the plug-in's code runs; and on Linux, closing one
# view forgot the host's run loop for every view that shares it, so the editors still open
# stopped painting and taking clicks.
#
# juce_linux_Windowing.patch, JUCE's Linux windows: every embedded window took the screen
# position of whichever host window was measured last, so with two of the plug-in's views open
# the pointer and the wheel over one view worked the other; and where two views overlap, the view
# last clicked kept the wheel and the hover after a window manager raised the other one.
#
# At configure time the module's unit is copied and the patched source is written at its place
# beside the copy, so the copy's include finds it; every other relative include of the two copies
# is made to name JUCE's own file (so every target that compiles the module, in any folder, builds
# the same). A JUCE that no longer takes a patch exactly stops the configuration here, rather than
# quietly building without the fixes.

find_program(VELK_PATCH_PROGRAM patch)
if(NOT VELK_PATCH_PROGRAM)
    message(FATAL_ERROR "Building JUCE's patched sources needs GNU patch (Debian package \"patch\").")
endif()

# Rewrites text's quoted includes that name a file relative to base_dir (JUCE's folder of the
# file the text was copied from) to that file's full path, all but `keep`.
function(velk_point_includes_at_juce text_var base_dir keep)
    set(text "${${text_var}}")
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^.*\"([^\"]+)\"$" "\\1" path "${include}")
        if(NOT path STREQUAL keep AND EXISTS "${base_dir}/${path}")
            string(REPLACE "\"${path}\"" "\"${base_dir}/${path}\"" pointed "${include}")
            string(REPLACE "${include}" "${pointed}" text "${text}")
        endif()
    endforeach()
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# target: JUCE's module target whose sources include the unit; unit and file: paths below JUCE's
# modules folder; patch: the patch, written against `file` with LF line ends.
function(velk_compile_patched_juce_source target unit file patch)
    set(original_unit "${VELK_JUCE_MODULES_DIR}/${unit}")
    set(original "${VELK_JUCE_MODULES_DIR}/${file}")
    set(work "${CMAKE_BINARY_DIR}/velk_patched_juce")
    set(copied_unit "${work}/${unit}")
    set(patched "${work}/${file}")

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        "${original_unit}" "${original}" "${patch}")

    get_filename_component(original_dir "${original}" DIRECTORY)
    get_filename_component(original_unit_dir "${original_unit}" DIRECTORY)
    file(RELATIVE_PATH file_from_unit "${original_unit_dir}" "${original}")

    # The unit must still compile the source through its relative include, or the patched copy
    # would never be built.
    set(unit_text)
    if(EXISTS "${original}" AND EXISTS "${original_unit}")
        file(READ "${original_unit}" unit_text)
    endif()
    string(FIND "${unit_text}" "\"${file_from_unit}\"" included_at)
    if(included_at EQUAL -1)
        message(FATAL_ERROR "${original_unit} no longer includes ${original}: "
                            "port ${patch} and review cmake/VelkPatchedJuce.cmake for this JUCE.")
    endif()

    # JUCE's sources have CRLF line ends; the patches are plain text with LF.
    get_filename_component(name "${file}" NAME)
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work}/${name}.original" "${text}")

    execute_process(
        COMMAND "${VELK_PATCH_PROGRAM}" --batch --forward --fuzz=0 --silent --reject-file=-
                --output=${work}/${name}.patched "${work}/${name}.original" "${patch}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    # Every marked line of the patch must be in the result.
    file(STRINGS "${patch}" marks_expected REGEX "^\\+.*\\[VELK\\]")
    set(marks)
    if(EXISTS "${work}/${name}.patched")
        file(STRINGS "${work}/${name}.patched" marks REGEX "\\[VELK\\]")
    endif()
    list(LENGTH marks_expected expected_count)
    list(LENGTH marks count)

    if(NOT result EQUAL 0 OR NOT count EQUAL expected_count OR count EQUAL 0)
        message(FATAL_ERROR "${patch} no longer applies to ${original}:\n${output}\n"
                            "Port the patch to this JUCE before building.")
    endif()

    file(READ "${work}/${name}.patched" patched_text)
    velk_point_includes_at_juce (patched_text "${original_dir}" "")
    velk_point_includes_at_juce (unit_text "${original_unit_dir}" "${file_from_unit}")
    file(WRITE "${work}/${name}.patched" "${patched_text}")
    get_filename_component(unit_name "${unit}" NAME)
    file(WRITE "${work}/${unit_name}.copied" "${unit_text}")

    # Only a changed result touches the compiled copies, so a new configuration rebuilds nothing.
    get_filename_component(patched_dir "${patched}" DIRECTORY)
    get_filename_component(copied_unit_dir "${copied_unit}" DIRECTORY)
    file(MAKE_DIRECTORY "${patched_dir}" "${copied_unit_dir}")
    file(COPY_FILE "${work}/${name}.patched" "${patched}" ONLY_IF_DIFFERENT)
    file(COPY_FILE "${work}/${unit_name}.copied" "${copied_unit}" ONLY_IF_DIFFERENT)

    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources "${original_unit}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's target ${target} no longer compiles ${original_unit}: "
                            "review cmake/VelkPatchedJuce.cmake for this JUCE.")
    endif()
    list(REMOVE_AT sources ${index})
    list(APPEND sources "${copied_unit}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES ${sources})
endfunction()

velk_compile_patched_juce_source(juce_audio_plugin_client_VST3
    juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp
    juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp
    "${CMAKE_CURRENT_LIST_DIR}/juce_VST3_Wrapper.patch")

velk_compile_patched_juce_source(juce_gui_basics
    juce_gui_basics/juce_gui_basics.cpp
    juce_gui_basics/native/juce_linux_Windowing.cpp
    "${CMAKE_CURRENT_LIST_DIR}/juce_linux_Windowing.patch")
