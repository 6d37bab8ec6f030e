# Warnings for the project's own targets only, never for its users.
function(radixmill_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()
