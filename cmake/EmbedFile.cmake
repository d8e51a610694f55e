# Writes a C++ source that holds a file's bytes as an array, so that a binary carries a picture of its own.
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<array name> -DNAMESPACE=<namespace> -P EmbedFile.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.part "// Made by the build from ${INPUT}\n#include <cstddef>\n\nnamespace ${NAMESPACE} {\nextern const unsigned char ${NAME}[];\nextern const std::size_t ${NAME}_SIZE;\nconst unsigned char ${NAME}[] = {\n${bytes}};\nconst std::size_t ${NAME}_SIZE = ${size};\n} // namespace ${NAMESPACE}\n")
file(RENAME ${OUTPUT}.part ${OUTPUT})
