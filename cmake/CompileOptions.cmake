# One place for the warnings and sanitizer flags every target of the project shares.
add_library(project_options INTERFACE)
# Four-character message codes ('_QRQ') are the kit's convention, hence -Wno-multichar.
target_compile_options(project_options INTERFACE -Wall -Wextra -Wno-multichar
  -Wshadow -Wnon-virtual-dtor -Wsuggest-override -Wimplicit-fallthrough
  -Wmissing-declarations -Wold-style-cast -Woverloaded-virtual)
if(PICTAVO_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()

if(PICTAVO_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=${PICTAVO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(project_options INTERFACE -fsanitize=${PICTAVO_SANITIZE})
endif()

# The kit's invariant checks (platform/support/InvariantCheck.h) are compiled in either way;
# the option makes the kit run them.
if(KIT_CHECKS)
  target_compile_definitions(project_options INTERFACE KIT_CHECKS)
endif()
