# Clang has no -fexec-charset=CP932: it would store the program's narrow literals as UTF-8 and so
# build a program that compares and writes other bytes than the GCC build does. Under clang every
# source and header of the project is therefore compiled from an ASCII copy whose non-ASCII literal
# characters are written as escapes of their code page 932 bytes (tools/escape-literals.py);
# tests/platform/literal_bytes_test.cpp pins the bytes in both compilers.

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ESCAPED_SOURCE_DIR ${CMAKE_BINARY_DIR}/escaped)

# Every top folder of the source tree, so that a folder added later is taken too; the build folders
# inside the source tree (build*, out, this build's own) are not among them.
file(GLOB top_entries LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/*)
set(escaped_files)
foreach(folder IN LISTS top_entries)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} OR folder MATCHES "^(build|out$|\\.)"
       OR ${CMAKE_SOURCE_DIR}/${folder} STREQUAL ${CMAKE_BINARY_DIR})
        continue()
    endif()
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
         ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    list(APPEND escaped_files ${folder_files})
endforeach()
set(escaped_copies)
foreach(file IN LISTS escaped_files)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${file})
    list(APPEND escaped_copies ${ESCAPED_SOURCE_DIR}/${relative})
endforeach()
# One run converts them all; a copy is rewritten only when its text changes.
add_custom_command(
    OUTPUT ${ESCAPED_SOURCE_DIR}/.stamp
    BYPRODUCTS ${escaped_copies}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/escape-literals.py ${CMAKE_SOURCE_DIR}
            ${ESCAPED_SOURCE_DIR} ${escaped_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${ESCAPED_SOURCE_DIR}/.stamp
    DEPENDS ${escaped_files} ${CMAKE_SOURCE_DIR}/tools/escape-literals.py
    COMMENT "Writing code page 932 literals as escapes for clang"
    VERBATIM)
add_custom_target(escaped_sources DEPENDS ${ESCAPED_SOURCE_DIR}/.stamp)

# Points the target's own sources at their copies and puts the copied headers first.
function(imageloader_compile_escaped target)
    get_target_property(target_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
        return()
    endif()
    set(copies)
    foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<")
            list(APPEND copies ${source})
            continue()
        endif()
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${target_dir})
        file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
        if(path IN_LIST escaped_files)
            list(APPEND copies ${ESCAPED_SOURCE_DIR}/${relative})
        elseif(path MATCHES "\\.(cpp|h)$" AND NOT relative MATCHES "^\\.\\.")
            message(FATAL_ERROR "${path} lies outside the folders whose literals are escaped for clang")
        else()
            list(APPEND copies ${source})
        endif()
    endforeach()
    set_property(TARGET ${target} PROPERTY SOURCES ${copies})
    target_include_directories(${target} BEFORE PRIVATE ${ESCAPED_SOURCE_DIR})
    add_dependencies(${target} escaped_sources)
endfunction()

# Every compiled target of the project, in every folder; the distribution's GoogleTest is left alone.
function(imageloader_compile_all_escaped directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY)$")
            imageloader_compile_escaped(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        string(FIND "${subdirectory}/" "${CMAKE_SOURCE_DIR}/" at)
        if(at EQUAL 0)
            imageloader_compile_all_escaped(${subdirectory})
        endif()
    endforeach()
endfunction()
