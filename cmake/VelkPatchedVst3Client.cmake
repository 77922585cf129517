# JUCE's VST3 client, with bounds checks on the state it reads and one fix to its Linux run loops.
#
# JUCE 7.0.5's VST3 client reads the VST2-compatible envelope of a saved state ("VstW" header and
# "CcnK" bank record), the VST3 preset form it also accepts, and its own private data at the end
# of the plug-in's block without bounds checks: a crafted project could crash the host before any
# of the plug-in's code runs. On Linux, closing one view forgets the host's run loop for every view
# that shares it, so the editors still open stop painting and taking clicks. At configure time the
# client's source is copied from JUCE's modules, patched with juce_VST3_Wrapper.patch (beside this
# file) and compiled in place of the original. A JUCE whose client no longer takes the patch
# exactly stops the configuration here, rather than quietly building the client without the fixes.

get_target_property(velk_client_modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(velk_client_unit "${velk_client_modules}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp")
set(velk_client_original "${velk_client_modules}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
set(velk_client_patch "${CMAKE_CURRENT_LIST_DIR}/juce_VST3_Wrapper.patch")
set(velk_client_dir "${CMAKE_CURRENT_BINARY_DIR}/juce_vst3_client")
set(velk_client_patched "${velk_client_dir}/juce_VST3_Wrapper.cpp")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${velk_client_unit}" "${velk_client_original}" "${velk_client_patch}")

find_program(VELK_PATCH_PROGRAM patch)
if(NOT VELK_PATCH_PROGRAM)
    message(FATAL_ERROR "Building the VST3 client needs GNU patch (Debian package \"patch\").")
endif()

# The module's unit for the client must be nothing but an include of the client's source, since
# the patched source takes its place whole.
file(STRINGS "${velk_client_unit}" velk_client_unit_lines REGEX "^[ \t]*#")
string(STRIP "${velk_client_unit_lines}" velk_client_unit_lines)
if(NOT velk_client_unit_lines STREQUAL "#include \"VST3/juce_VST3_Wrapper.cpp\"")
    message(FATAL_ERROR "${velk_client_unit} is no longer just the VST3 client's source: "
                        "review cmake/VelkPatchedVst3Client.cmake for this JUCE.")
endif()

# The source has CRLF line ends; the patch is kept as plain text with LF.
file(READ "${velk_client_original}" velk_client_text)
string(REPLACE "\r\n" "\n" velk_client_text "${velk_client_text}")
file(WRITE "${velk_client_dir}/original.cpp" "${velk_client_text}")

execute_process(
    COMMAND "${VELK_PATCH_PROGRAM}" --batch --forward --fuzz=0 --silent --reject-file=-
            --output=${velk_client_dir}/patched.cpp "${velk_client_dir}/original.cpp" "${velk_client_patch}"
    RESULT_VARIABLE velk_client_result
    OUTPUT_VARIABLE velk_client_output
    ERROR_VARIABLE velk_client_output)

# Every marked line of the patch must be in the result.
file(STRINGS "${velk_client_patch}" velk_client_marks_expected REGEX "^\\+.*\\[VELK\\]")
if(EXISTS "${velk_client_dir}/patched.cpp")
    file(STRINGS "${velk_client_dir}/patched.cpp" velk_client_marks REGEX "\\[VELK\\]")
else()
    set(velk_client_marks)
endif()
list(LENGTH velk_client_marks_expected velk_client_expected_count)
list(LENGTH velk_client_marks velk_client_count)

if(NOT velk_client_result EQUAL 0 OR NOT velk_client_count EQUAL velk_client_expected_count OR velk_client_count EQUAL 0)
    message(FATAL_ERROR "The client patch no longer applies to JUCE's VST3 client "
                        "(${velk_client_original}):\n${velk_client_output}\n"
                        "Port cmake/juce_VST3_Wrapper.patch to this JUCE before building.")
endif()

# Only a changed result touches the compiled copy, so a new configuration rebuilds nothing.
file(COPY_FILE "${velk_client_dir}/patched.cpp" "${velk_client_patched}" ONLY_IF_DIFFERENT)

get_target_property(velk_client_sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND velk_client_sources "${velk_client_unit}" velk_client_index)
if(velk_client_index EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 client target no longer compiles ${velk_client_unit}: "
                        "review cmake/VelkPatchedVst3Client.cmake for this JUCE.")
endif()
list(REMOVE_AT velk_client_sources ${velk_client_index})
list(APPEND velk_client_sources "${velk_client_patched}")
set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES ${velk_client_sources})

# The copy's relative includes ("../utility/...") are found from the original's folder.
set_source_files_properties("${velk_client_patched}" PROPERTIES
    INCLUDE_DIRECTORIES "${velk_client_modules}/juce_audio_plugin_client/VST3")
