# Five of JUCE's sources, compiled from patched copies (the patches beside this file).
#
# juce_VST3_Wrapper.patch, JUCE's VST3 client: JUCE 7.0.5 reads the VST2-compatible envelope of a
# saved state ("VstW" header and "CcnK" bank record), the VST3 preset form it also accepts, and
# its own private data at the end of the plug-in's block without bounds checks, so a crafted
# project could crash the host before any of the plug-in's code runs; and on Linux, closing one
# view forgot the host's run loop for every view that shares it, so the editors still open
# stopped painting and taking clicks. With it, juce_VST3Common.patch (the client's buffer remapping,
# a header of JUCE's hosting module that the client includes): every process call copied the input
# bus's channel table, one heap allocation per call on the audio thread. And a process call with
# more samples than setupProcessing announced was written past the client's buffers, which are
# sized from it (the heap broke, the host crashed later). Such a call is now processed in pieces
# of the announced size, as if the host had made one call per piece: the remapping takes a stretch
# of the host's buffers, each piece gets the MIDI events that fall in it, each parameter takes its
# last point before the piece's end (the last piece, its last point, as JUCE does for a whole
# call), and the play head's position moves on by each piece. A call with a negative count, or
# any samples when no block size was announced, is refused with silence.
#
# juce_linux_Windowing.patch, JUCE's Linux windows: every embedded window took the screen
# position of whichever host window was measured last, so with two of the plug-in's views open
# the pointer and the wheel over one view worked the other; and where two views overlap, the view
# last clicked kept the wheel and the hover after a window manager raised the other one. With it,
# juce_linux_XWindowSystem.patch (the same unit's X11 window system): in a plug-in JUCE installs
# no X error handler, so an error on the plug-in's own connection went to the host's, which Xlib
# keeps for the whole process and which (GTK's) ends the program on an error it did not trap. Any
# request can meet a window another client has destroyed (the host's window the view lies in, a
# window manager's frame, another client's focused window), and its error reaches whoever reads
# the connection next, on whichever path the host's thread, or JUCE's own message thread, came
# in. The connection now drops its own errors before Xlib calls any handler (Xlib's per-connection
# error hook, set right after the display is opened), and counts them: the walks that can meet a
# vanished window (the overlap walk, measuring a window) still tell a failed answer by the count.
# The host's own connections and handler are left alone. JUCE's test of shared memory counts the
# errors too, rather than putting a handler of its own in the host's place.
#
# juce_posix_SharedCode.patch, JUCE's child processes: ChildProcess started programs with fork(),
# which makes every page of the host copy-on-write, so its audio thread took a page fault on each
# page it wrote next (delay lines, reverbs) and missed blocks. The plug-in starts programs without
# being asked: JUCE's desktop runs gsettings (theme, display scale) where no XSettings daemon
# answers, the file dialogs run zenity or kdialog, and the menu's folder and web pages run
# xdg-open. posix_spawn starts them with vfork semantics instead; pipes, exit codes and kill stay
# as they were, and a program that cannot be run now fails start() rather than exiting with 255.
# JUCE 7.0.5 also closed the output pipe twice (fclose of the stream made from it, then close of
# the number), so in a host a file or socket another thread opened in between was closed under
# it: each descriptor is now closed once, and the pipe is made close-on-exec, so a program another
# host thread starts meanwhile holds no end of it (with the write end, our read of the output
# waited until that program ended). In a host that closed its standard output or error, the
# pipe's write end took descriptor 1 or 2, and the child's set-up closed it again after making it
# the program's output: it is moved above the standard streams first. A program still running when its ChildProcess went stayed a
# zombie of the host until something waited for it: its pid now goes to a reaper thread that
# waits for those pids only, never blocks the caller, and is joined when the library unloads,
# except in a forked copy of the host, whose exit leaves the reaper alone (it has none of its
# thread, and the copied mutex and condition variable may still name that thread), so the copy
# ends whatever the reaper was doing. Once a child is reaped, its object no longer waits for or
# signals that pid (the system may give the number to another process), and its exit code stays.
#
# juce_linux_XEmbedComponent.patch, JUCE's host-side embedding of a plug-in's view (used by the
# host-level tests, which host the bundle through JUCE): a resize of the plug-in's window queued a
# call on the embedding component, which ran after a view closed right then and crashed the host.
#
# At configure time the module's unit is copied and the patched source is written at its place
# beside the copy, so the copy's include finds it; every other relative include of the copies
# is made to name JUCE's own file (so every target that compiles the module, in any folder, builds
# the same). A patched header is written at its module path in the same tree, and the patched
# source's include of it names that copy. A JUCE that no longer takes a patch exactly stops the
# configuration here, rather than quietly building without the fixes.

find_program(VELK_PATCH_PROGRAM patch)
if(NOT VELK_PATCH_PROGRAM)
    message(FATAL_ERROR "Building JUCE's patched sources needs GNU patch (Debian package \"patch\").")
endif()

# Rewrites text's quoted includes that name a file relative to base_dir (JUCE's folder of the
# file the text was copied from) to that file's full path, all but those in the list `keep`.
function(velk_point_includes_at_juce text_var base_dir keep)
    set(text "${${text_var}}")
    string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
    list(REMOVE_DUPLICATES includes)
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^.*\"([^\"]+)\"$" "\\1" path "${include}")
        if(NOT path IN_LIST keep AND EXISTS "${base_dir}/${path}")
            string(REPLACE "\"${path}\"" "\"${base_dir}/${path}\"" pointed "${include}")
            string(REPLACE "${include}" "${pointed}" text "${text}")
        endif()
    endforeach()
    set(${text_var} "${text}" PARENT_SCOPE)
endfunction()

# Applies patch (written against `original` with LF line ends) to a copy of `original` in
# work_dir; the patched text goes to result_var. A JUCE that no longer takes the patch exactly
# stops the configuration.
function(velk_patch_juce_file original patch work_dir result_var)
    # JUCE's sources have CRLF line ends; the patches are plain text with LF.
    get_filename_component(name "${original}" NAME)
    file(READ "${original}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${work_dir}/${name}.original" "${text}")

    execute_process(
        COMMAND "${VELK_PATCH_PROGRAM}" --batch --forward --fuzz=0 --silent --reject-file=-
                --output=${work_dir}/${name}.patched "${work_dir}/${name}.original" "${patch}"
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    # Every marked line of the patch must be in the result.
    file(STRINGS "${patch}" marks_expected REGEX "^\\+.*\\[VELK\\]")
    set(marks)
    if(EXISTS "${work_dir}/${name}.patched")
        file(STRINGS "${work_dir}/${name}.patched" marks REGEX "\\[VELK\\]")
    endif()
    list(LENGTH marks_expected expected_count)
    list(LENGTH marks count)

    if(NOT result EQUAL 0 OR NOT count EQUAL expected_count OR count EQUAL 0)
        message(FATAL_ERROR "${patch} no longer applies to ${original}:\n${output}\n"
                            "Port the patch to this JUCE before building.")
    endif()

    file(READ "${work_dir}/${name}.patched" patched_text)
    set(${result_var} "${patched_text}" PARENT_SCOPE)
endfunction()

# target: JUCE's module target whose sources include the unit; unit and file: paths below JUCE's
# modules folder; patch: the patch, written against `file` with LF line ends. MORE: further pairs
# of a file the same unit includes and its patch. HEADERS: pairs of a header below the modules
# folder that `file` includes as <header>, and its patch.
function(velk_compile_patched_juce_source target unit file patch)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "MORE;HEADERS")
    set(original_unit "${VELK_JUCE_MODULES_DIR}/${unit}")
    set(work "${CMAKE_BINARY_DIR}/velk_patched_juce")
    set(copied_unit "${work}/${unit}")
    get_filename_component(original_unit_dir "${original_unit}" DIRECTORY)

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original_unit}")

    set(unit_text)
    if(EXISTS "${original_unit}")
        file(READ "${original_unit}" unit_text)
    endif()

    set(files "${file}" "${patch}" ${arg_MORE})
    set(files_from_unit)
    set(first TRUE)
    while(files)
        list(POP_FRONT files file patch)
        set(original "${VELK_JUCE_MODULES_DIR}/${file}")
        set(patched "${work}/${file}")
        set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}" "${patch}")

        get_filename_component(original_dir "${original}" DIRECTORY)
        file(RELATIVE_PATH file_from_unit "${original_unit_dir}" "${original}")
        list(APPEND files_from_unit "${file_from_unit}")

        # The unit must still compile the source through its relative include, or the patched copy
        # would never be built.
        string(FIND "${unit_text}" "\"${file_from_unit}\"" included_at)
        if(included_at EQUAL -1 OR NOT EXISTS "${original}")
            message(FATAL_ERROR "${original_unit} no longer includes ${original}: "
                                "port ${patch} and review cmake/VelkPatchedJuce.cmake for this JUCE.")
        endif()

        velk_patch_juce_file("${original}" "${patch}" "${work}" patched_text)
        velk_point_includes_at_juce (patched_text "${original_dir}" "")

        get_filename_component(patched_dir "${patched}" DIRECTORY)
        set(headers)
        if(first)
            set(headers ${arg_HEADERS})
        endif()
        while(headers)
            list(POP_FRONT headers header header_patch)
            set(original_header "${VELK_JUCE_MODULES_DIR}/${header}")
            set(patched_header "${work}/${header}")
            set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                "${original_header}" "${header_patch}")

            # The source must still include the header by its module path, or the copy would be unused.
            string(REGEX MATCH "#[ \t]*include[ \t]*<${header}>" header_include "${patched_text}")
            if(NOT header_include OR NOT EXISTS "${original_header}")
                message(FATAL_ERROR "${original} no longer includes <${header}>: "
                                    "port ${header_patch} and review cmake/VelkPatchedJuce.cmake for this JUCE.")
            endif()

            velk_patch_juce_file("${original_header}" "${header_patch}" "${work}" header_text)
            get_filename_component(original_header_dir "${original_header}" DIRECTORY)
            velk_point_includes_at_juce (header_text "${original_header_dir}" "")
            get_filename_component(header_name "${header}" NAME)
            file(WRITE "${work}/${header_name}.patched" "${header_text}")
            get_filename_component(patched_header_dir "${patched_header}" DIRECTORY)
            file(MAKE_DIRECTORY "${patched_header_dir}")
            file(COPY_FILE "${work}/${header_name}.patched" "${patched_header}" ONLY_IF_DIFFERENT)

            # Named relative to the patched source, as its own folder is searched first.
            file(RELATIVE_PATH header_from_patched "${patched_dir}" "${patched_header}")
            string(REPLACE "${header_include}" "#include \"${header_from_patched}\"" patched_text "${patched_text}")
        endwhile()
        set(first FALSE)

        # Only a changed result touches the compiled copies, so a new configuration rebuilds nothing.
        get_filename_component(name "${file}" NAME)
        file(WRITE "${work}/${name}.patched" "${patched_text}")
        file(MAKE_DIRECTORY "${patched_dir}")
        file(COPY_FILE "${work}/${name}.patched" "${patched}" ONLY_IF_DIFFERENT)
    endwhile()

    velk_point_includes_at_juce (unit_text "${original_unit_dir}" "${files_from_unit}")
    get_filename_component(unit_name "${unit}" NAME)
    file(WRITE "${work}/${unit_name}.copied" "${unit_text}")
    get_filename_component(copied_unit_dir "${copied_unit}" DIRECTORY)
    file(MAKE_DIRECTORY "${copied_unit_dir}")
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
    "${CMAKE_CURRENT_LIST_DIR}/juce_VST3_Wrapper.patch"
    HEADERS juce_audio_processors/format_types/juce_VST3Common.h
            "${CMAKE_CURRENT_LIST_DIR}/juce_VST3Common.patch")

velk_compile_patched_juce_source(juce_gui_basics
    juce_gui_basics/juce_gui_basics.cpp
    juce_gui_basics/native/juce_linux_Windowing.cpp
    "${CMAKE_CURRENT_LIST_DIR}/juce_linux_Windowing.patch"
    MORE juce_gui_basics/native/x11/juce_linux_XWindowSystem.cpp
         "${CMAKE_CURRENT_LIST_DIR}/juce_linux_XWindowSystem.patch")

velk_compile_patched_juce_source(juce_core
    juce_core/juce_core.cpp
    juce_core/native/juce_posix_SharedCode.h
    "${CMAKE_CURRENT_LIST_DIR}/juce_posix_SharedCode.patch")

velk_compile_patched_juce_source(juce_gui_extra
    juce_gui_extra/juce_gui_extra.cpp
    juce_gui_extra/native/juce_linux_XEmbedComponent.cpp
    "${CMAKE_CURRENT_LIST_DIR}/juce_linux_XEmbedComponent.patch")
