# cmake -DPRESET=<name> -P cmake/PresetBinaryDir.cmake
# Prints the build folder of a configure preset of CMakePresets.json, its
# one place, relative to the source tree when it lies in it: the Makefile
# builds there.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(READ ${source_dir}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    string(JSON name GET "${presets}" configurePresets ${index} name)
    if(name STREQUAL PRESET)
        string(JSON binary_dir ERROR_VARIABLE missing GET "${presets}" configurePresets ${index} binaryDir)
        if(missing)
            message(FATAL_ERROR "CMakePresets.json: preset ${PRESET} has no binaryDir")
        endif()
        string(REPLACE "\${sourceDir}/" "" binary_dir "${binary_dir}")
        string(REPLACE "\${sourceDir}" "." binary_dir "${binary_dir}")
        string(REPLACE "\${presetName}" "${PRESET}" binary_dir "${binary_dir}")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${binary_dir}")
        return()
    endif()
endforeach()
message(FATAL_ERROR "CMakePresets.json has no configure preset ${PRESET}")
