# Writes OUTPUT, a C++ source whose FUNCTION returns INPUT's bytes. Run by
# vcl_embed_text (EmbedText.cmake) at build time.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Lines of sixteen bytes.
string(REPEAT "'[^']*'," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Generated from ${name}; do not edit.
#include <string_view>

namespace {
constexpr char Text[] = {
    ${bytes}'\\0'};
} // namespace

std::string_view ${FUNCTION}();

std::string_view ${FUNCTION}()
{
    return {Text, ${size}};
}
")
