# radixmill_add_icon(<target> [DESKTOP_ENTRY <program>])
# Renders the program icon from its SVG to PNGs at build time, at every
# size of RADIXMILL_ICON_SIZES, and compiles those of
# RADIXMILL_WINDOW_ICON_SIZES into <target>: the 32x32 one as the resource
# ":/Radixmill.png", the others in ":/Radixmill/", and all again as
# ":/ProgramIcon.png" and ":/ProgramIcon/", the icon the platform layer
# gives every window of the program.
# DESKTOP_ENTRY compiles in the name of <program>'s desktop entry as
# ":/DesktopEntryName", the Wayland app id the platform layer sets.
# The PNGs' folder is left in RADIXMILL_ICON_DIR (a file NxN.png for each
# size), for installing them.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The sizes installed in the hicolor theme, so that no dock, menu or
# switcher, which find the icon by the desktop entry's name, scales one up.
set(RADIXMILL_ICON_SIZES 16 22 24 32 48 64 128 256)
# The sizes a window carries: those a window manager draws in a title bar
# or a task list. X11 is sent every one a window has when it maps, and the
# larger ones would cost a start-up some 11 M instructions.
set(RADIXMILL_WINDOW_ICON_SIZES 16 22 24 32 48)
# The desktop entries are named after the project's domain, radixmill.invalid,
# reversed, and the program: invalid.radixmill.Radixmill.desktop.
set(RADIXMILL_DESKTOP_DOMAIN invalid.radixmill)

function(radixmill_add_icon target)
    cmake_parse_arguments(ARG "" "DESKTOP_ENTRY" "" ${ARGN})
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-icon)
    set(svg ${PROJECT_SOURCE_DIR}/icons/Radixmill.svg)
    set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/sizes ${dir}/Radixmill ${dir}/ProgramIcon)
    set(outputs "")
    set(resources "")
    foreach(size ${RADIXMILL_ICON_SIZES})
        set(sized ${dir}/sizes/${size}x${size}.png)
        if(NOT size IN_LIST RADIXMILL_WINDOW_ICON_SIZES)
            set(copies "")
        elseif(size EQUAL 32)
            set(copies ${dir}/Radixmill.png ${dir}/ProgramIcon.png)
        else()
            set(copies ${dir}/Radixmill/${size}x${size}.png ${dir}/ProgramIcon/${size}x${size}.png)
        endif()
        list(APPEND commands COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${sized} ${svg})
        foreach(copy ${copies})
            list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy ${sized} ${copy})
        endforeach()
        list(APPEND outputs ${sized} ${copies})
        list(APPEND resources ${copies})
    endforeach()
    add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS ${svg}
        COMMENT "Rendering the window icon for ${target}")
    if(ARG_DESKTOP_ENTRY)
        file(WRITE ${dir}/DesktopEntryName "${RADIXMILL_DESKTOP_DOMAIN}.${ARG_DESKTOP_ENTRY}\n")
        list(APPEND resources ${dir}/DesktopEntryName)
    endif()
    string(MAKE_C_IDENTIFIER "${target}Icon" resource_name)
    qt_add_resources(${target} ${resource_name} PREFIX "/" BASE ${dir} FILES ${resources})
    set(RADIXMILL_ICON_DIR ${dir}/sizes PARENT_SCOPE)
endfunction()
