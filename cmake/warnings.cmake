# Warnings for our own targets; sanitizers for the whole build when asked.
add_library(simit_warnings INTERFACE)
# Descriptor structs are filled with designated initialisers that leave their defaults out on
# purpose, which -Wextra would report as missing initialisers.
target_compile_options(simit_warnings INTERFACE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers
                                                $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>)
if(SIMIT_WERROR)
  target_compile_options(simit_warnings INTERFACE -Werror)
endif()

if(SIMIT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
