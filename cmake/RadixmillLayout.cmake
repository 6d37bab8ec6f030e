# radixmill_stored_layout(<name> <ui file>)
# The places and sizes that a stored layout (a Qt Designer .ui file) gives
# its widgets, for what checks or mirrors them without restating one:
# every widget's geometry and every dynamic point or size property
# (DesignPosition, DesignOuterSize), by name. Writes, in the build folder,
# <name>.h with constants QRect, QPoint and QSize in namespace <name>, read
# by the interface library Radixmill::<name>, and <name>.sh with shell
# variables <name>_<widget>="X Y WIDTH HEIGHT", <name>_<property>="X Y" or
# "WIDTH HEIGHT", whose path is in <name>_SH. Read again when the file changes.
function(radixmill_stored_layout name ui)
    get_filename_component(ui ${ui} ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ui})
    file(READ ${ui} xml)
    # Designer writes a rectangle on one line or on six: read both alike.
    string(REGEX REPLACE ">[ \t\r\n]+<" "><" xml "${xml}")
    set(id "([A-Za-z_][A-Za-z0-9_]*)")
    set(n "(-?[0-9]+)")
    set(xy "<x>${n}</x><y>${n}</y>")
    set(wh "<width>${n}</width><height>${n}</height>")
    set(dynamic "<property name=\"${id}\" stdset=\"0\">")
    # What is read, and as what: a widget's geometry, a dynamic point, a dynamic size.
    set(patterns
        "<widget [^>]*name=\"${id}\"><property name=\"geometry\"><rect>${xy}${wh}</rect>"
        "${dynamic}<point>${xy}</point>"
        "${dynamic}<size>${wh}</size>")
    set(types QRect QPoint QSize)
    set(header "")
    set(shell "")
    foreach(pattern type IN ZIP_LISTS patterns types)
        string(REGEX MATCHALL "${pattern}" found "${xml}")
        foreach(match IN LISTS found)
            string(REGEX MATCH "${pattern}" _ "${match}")
            set(numbers "")
            foreach(group RANGE 2 ${CMAKE_MATCH_COUNT})
                list(APPEND numbers ${CMAKE_MATCH_${group}})
            endforeach()
            list(JOIN numbers ", " arguments)
            list(JOIN numbers " " words)
            string(APPEND header "constexpr ${type} ${CMAKE_MATCH_1}{${arguments}};\n")
            string(APPEND shell "${name}_${CMAKE_MATCH_1}=\"${words}\"\n")
        endforeach()
    endforeach()
    if(header STREQUAL "")
        message(FATAL_ERROR "${ui}: no widget with a geometry")
    endif()
    file(RELATIVE_PATH from ${PROJECT_SOURCE_DIR} ${ui})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
    set(origin "The places and sizes ${from} gives; written from it by cmake/RadixmillLayout.cmake.")
    file(CONFIGURE OUTPUT ${dir}/${name}.h @ONLY CONTENT [[
// @origin@
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace @name@ {
@header@} // namespace @name@
]])
    file(CONFIGURE OUTPUT ${dir}/${name}.sh @ONLY CONTENT "# @origin@\n@shell@")
    add_library(${name} INTERFACE)
    add_library(Radixmill::${name} ALIAS ${name})
    target_include_directories(${name} INTERFACE ${dir})
    target_link_libraries(${name} INTERFACE Qt6::Core)
    set(${name}_SH ${dir}/${name}.sh PARENT_SCOPE)
endfunction()
