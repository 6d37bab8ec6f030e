# vcl_embed_text(<target> <file> <function>)
# Compiles <file>'s text into <target>, to be read by
#     std::string_view <function>();
# so that a stored layout is one file in the tree and needs no file beside
# the program.
function(vcl_embed_text target file function)
    get_filename_component(input ${file} ABSOLUTE)
    set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/EmbedTextScript.cmake)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}-embedded/${function}.cpp)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function} -P ${script}
        DEPENDS ${input} ${script}
        COMMENT "Embedding ${file} in ${target}")
    target_sources(${target} PRIVATE ${output})
endfunction()
