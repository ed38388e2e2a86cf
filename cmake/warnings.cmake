# Warnings for our own targets; sanitizers for the whole build when asked.
add_library(simit_warnings INTERFACE)
# Descriptor structs are filled with designated initialisers that leave their defaults out on
# purpose, which -Wextra would report as missing initialisers.
target_compile_options(simit_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
                                                $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
# At -O3 GCC 12 takes std::string's own inlined copies (a literal assigned to a
# string, a literal joined to one) for overlapping memcpy calls: a false alarm
# of that compiler (its bug 105329, gone in GCC 13) that would fill the Release
# build's output with about 200 lines.
target_compile_options(simit_warnings INTERFACE
  $<$<AND:$<CONFIG:Release>,$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
if(SIMIT_WERROR)
  target_compile_options(simit_warnings INTERFACE -Werror)
endif()

if(SIMIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
