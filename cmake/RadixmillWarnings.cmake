# Warnings for the project's own targets only, never for its users.
# RADIXMILL_WERROR (on in CI) turns them into errors, so none slips in.
option(RADIXMILL_WERROR "Treat compiler warnings in the project's own code as errors" OFF)

function(radixmill_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${RADIXMILL_WERROR})
endfunction()
