# radixmill_add_script_test(<name> TIMEOUT <seconds> [LABELS <labels...>]
#                           [ENVIRONMENT <VAR=value...>] [PROPERTIES <property value...>]
#                           COMMAND <command...>)
# A test run by a script on tests/e2e/checks.sh. Its waits get the test's
# time less a margin for its clean-up (CHECKS_SECONDS), so that the script,
# never CTest's timeout, is the first to say what it waited for.
# Labels: e2e, a real program on a real display (make test-under-load runs
# these); xdotool, one driven with xdotool (make test-under-load checks
# that each fails with its step named when xdotool fails).
function(radixmill_add_script_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS;ENVIRONMENT;PROPERTIES;COMMAND" ${ARGN})
    if(NOT ARG_TIMEOUT OR NOT ARG_COMMAND)
        message(FATAL_ERROR "radixmill_add_script_test(${name}) needs TIMEOUT and COMMAND")
    endif()
    math(EXPR margin "${ARG_TIMEOUT} / 10")
    if(margin LESS 40)
        set(margin 40)
    endif()
    math(EXPR seconds "${ARG_TIMEOUT} - ${margin}")
    add_test(NAME ${name} COMMAND ${ARG_COMMAND})
    set(env CHECKS_SECONDS=${seconds} ${ARG_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${env}" ${ARG_PROPERTIES})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()
