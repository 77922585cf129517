# Checks a built bundle for the embedded fonts' licence texts:
#   cmake -Dbundle=<VELK-VORNIX.vst3> -Dfonts=<resources/fonts> -P BundleFontLicences.cmake
# Every licence text and the list are in Contents/Resources as in the sources, and the list names
# every licence text and every embedded font file.
set(resources "${bundle}/Contents/Resources")
set(problems)

file(GLOB licences "${fonts}/licences/*.txt")
set(texts ${licences} "${fonts}/FONT-LICENCES.txt")

foreach(text IN LISTS texts)
    get_filename_component(name "${text}" NAME)
    if(NOT EXISTS "${resources}/${name}")
        list(APPEND problems "missing from the bundle: ${name}")
        continue()
    endif()
    file(SHA256 "${text}" expected)
    file(SHA256 "${resources}/${name}" found)
    if(NOT expected STREQUAL found)
        list(APPEND problems "differs from its source: ${name}")
    endif()
endforeach()

if(EXISTS "${resources}/FONT-LICENCES.txt")
    file(READ "${resources}/FONT-LICENCES.txt" list_text)
    file(GLOB faces "${fonts}/*.ttf" "${fonts}/*.otf")
    set(named ${licences} ${faces})
    foreach(file IN LISTS named)
        get_filename_component(name "${file}" NAME)
        string(FIND "${list_text}" "${name}" at)
        if(at EQUAL -1)
            list(APPEND problems "not named in FONT-LICENCES.txt: ${name}")
        endif()
    endforeach()
endif()

list(LENGTH texts count)
if(count LESS 2)
    list(APPEND problems "no licence texts found in ${fonts}/licences")
endif()

if(problems)
    list(JOIN problems "\n  " report)
    message(FATAL_ERROR "Font licences in ${resources}:\n  ${report}")
endif()

message(STATUS "${count} licence files in ${resources}")
