# radixmill_add_icon(<target>)
# Renders the program icon from its SVG to a 32x32 PNG at build time and
# compiles it into <target> as the resource ":/Radixmill.png", and again as
# ":/ProgramIcon.png", the icon the platform layer gives every window of the
# program. The PNG's path is left in RADIXMILL_ICON_PNG, for installing it.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

function(radixmill_add_icon target)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon/Radixmill.png)
    set(program_png ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon/ProgramIcon.png)
    add_custom_command(
        OUTPUT ${png} ${program_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon
        COMMAND ${RSVG_CONVERT} -w 32 -h 32 -o ${png} ${PROJECT_SOURCE_DIR}/icons/Radixmill.svg
        COMMAND ${CMAKE_COMMAND} -E copy ${png} ${program_png}
        DEPENDS ${PROJECT_SOURCE_DIR}/icons/Radixmill.svg
        COMMENT "Rendering the window icon for ${target}")
    qt_add_resources(${target} ${target}Icon PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon
        FILES ${png} ${program_png})
    set(RADIXMILL_ICON_PNG ${png} PARENT_SCOPE)
endfunction()
