# Fails when the program's folders reach past their layer:
# - only app/ includes app/ headers and names MainDialog's members (tests aside; fuzz targets included);
# - platform/ includes nothing of the program but platform/;
# - framework/ includes nothing of the program but framework/ and platform/;
# - decode/ includes nothing of the floors above it: only decode/, exif/, catalogue/, text/ and platform/;
# - eyes/ includes nothing of the program but eyes/: it judges pixel rows and knows no file, window or OS;
# - in view/, the picture (view/picture/) includes neither the marking nor the way through the pictures,
#   the way through the pictures (view/browsing/) includes neither the picture nor the marking, and the
#   marking (view/marking/) may include the picture, which it draws over.
# Run as: cmake -DSOURCE_DIR=<root> -P layering_check.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(program_folders app bench catalogue decode exif eyes framework fuzz layout output platform res settings text view)
set(violations "")

foreach(folder IN LISTS program_folders)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]+)/.*$" "\\1" included "${line}")
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included_path "${line}")
            if(included STREQUAL "app" AND NOT folder STREQUAL "app")
                list(APPEND violations "${source}: includes an app/ header: ${line}")
            elseif(folder STREQUAL "platform" AND NOT included STREQUAL "platform")
                list(APPEND violations "${source}: platform/ includes the program: ${line}")
            elseif(folder STREQUAL "framework" AND NOT included MATCHES "^(framework|platform)$")
                list(APPEND violations "${source}: framework/ includes the program: ${line}")
            elseif(folder STREQUAL "decode" AND NOT included MATCHES "^(decode|exif|catalogue|text|platform)$")
                list(APPEND violations "${source}: decode/ includes a floor above it: ${line}")
            elseif(folder STREQUAL "eyes" AND NOT included STREQUAL "eyes")
                list(APPEND violations "${source}: eyes/ includes the program: ${line}")
            elseif(source MATCHES "^view/picture/" AND included_path MATCHES "^view/(marking|browsing)/")
                list(APPEND violations "${source}: the picture includes the marking or the browsing: ${line}")
            elseif(source MATCHES "^view/browsing/" AND included_path MATCHES "^view/(picture|marking)/")
                list(APPEND violations "${source}: the browsing includes the picture or the marking: ${line}")
            endif()
        endforeach()
        if(NOT folder STREQUAL "app")
            file(STRINGS ${SOURCE_DIR}/${source} members REGEX "MainDialog[ \t]*::")
            foreach(line IN LISTS members)
                list(APPEND violations "${source}: names a MainDialog member outside app/: ${line}")
            endforeach()
        endif()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n" report)
    message(FATAL_ERROR "Layering broken:\n${report}")
endif()
message(STATUS "Layering holds")
