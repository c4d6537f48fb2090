# Installing the kit and the framework as a package other programs use: the libraries, their
# public headers under include/pictavo/, the CMake package (Pictavo::<name>) and one
# pkg-config file per library (pictavo-<name>). A library takes part with one line,
# pictavo_install_library(<target>), and links the system libraries it needs from pkg-config
# with pictavo_link_packages, so that the package files can find them again.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PICTAVO_INCLUDE_DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pictavo)
set(PICTAVO_CMAKE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Pictavo)
set(PICTAVO_PKGCONFIG_DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
set(PICTAVO_LIBEXEC_DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/pictavo)

# Links <target> to the pkg-config modules given, PUBLIC (its public headers include theirs)
# or PRIVATE (only its sources do), and records them for the package files.
function(pictavo_link_packages target visibility)
  set(modules ${ARGN})
  set(prefix Pictavo_${target}_${visibility})
  pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${modules})
  target_link_libraries(${target} ${visibility} PkgConfig::${prefix})
  set_property(TARGET ${target} APPEND PROPERTY PICTAVO_PACKAGES_${visibility} ${modules})
  # A static library's private dependencies are still needed where it is linked.
  if(visibility STREQUAL "PUBLIC" OR NOT BUILD_SHARED_LIBS)
    list(JOIN modules " " module_list)
    set_property(GLOBAL APPEND PROPERTY PICTAVO_PACKAGE_LOOKUPS
        "pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module_list})\n"
        "if(NOT ${prefix}_FOUND)\n"
        "  set(Pictavo_NOT_FOUND_MESSAGE \"Pictavo needs the pkg-config modules ${module_list}\")\n"
        "  set(Pictavo_FOUND FALSE)\n"
        "  return()\n"
        "endif()\n")
  endif()
endfunction()

# Makes <target> part of the installed package as Pictavo::<name> and pictavo-<name> (NAME,
# the target's own name unless given). The headers in its PUBLIC include folders are its
# public headers. Call it where the target is made; the work is done once the whole tree
# is read, after other folders have added sources and include folders.
function(pictavo_install_library target)
  cmake_parse_arguments(ARG "" "NAME;DESCRIPTION" "" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  if(NOT ARG_DESCRIPTION)
    set(ARG_DESCRIPTION "Pictavo ${ARG_NAME} library")
  endif()
  set_target_properties(${target} PROPERTIES
      EXPORT_NAME ${ARG_NAME}
      PICTAVO_NAME ${ARG_NAME}
      PICTAVO_DESCRIPTION "${ARG_DESCRIPTION}")
  add_library(Pictavo::${ARG_NAME} ALIAS ${target})
  # The public headers are C++20; whoever includes them compiles as such.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_compile_features(${target} INTERFACE cxx_std_20)
  else()
    target_compile_features(${target} PUBLIC cxx_std_20)
  endif()
  set_property(GLOBAL APPEND PROPERTY PICTAVO_INSTALLED_LIBRARIES ${target})
  # A deferred call reads its arguments when it runs, hence the target's name written in.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                            CALL _pictavo_install_library [[${target}]])")
endfunction()

# The public include folders of the source tree become the target's header file set, which
# installs them and gives the installed target its include folder.
function(_pictavo_take_public_headers target)
  get_target_property(include_dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT include_dirs)
    return()
  endif()
  set(kept)
  set(public_dirs)
  set(headers)
  foreach(dir IN LISTS include_dirs)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${dir}" NORMALIZE in_tree)
    if(in_tree AND NOT dir MATCHES "^\\$<")
      list(APPEND public_dirs ${dir})
      file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
      list(APPEND headers ${dir_headers})
    else()
      list(APPEND kept ${dir})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${kept})
  if(public_dirs)
    target_sources(${target} PUBLIC FILE_SET HEADERS BASE_DIRS ${public_dirs} FILES ${headers})
  endif()
endfunction()

# What <target> links itself: the project's installed libraries and the plain libraries
# (-pthread, -lname), the PUBLIC ones and the others apart. The pkg-config modules it links
# are recorded by pictavo_link_packages.
function(_pictavo_direct_links target out_parts out_private_parts out_flags out_private_flags)
  get_target_property(all_links ${target} LINK_LIBRARIES)
  get_target_property(public_links ${target} INTERFACE_LINK_LIBRARIES)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    set(all_links ${public_links})
  endif()
  get_property(installed GLOBAL PROPERTY PICTAVO_INSTALLED_LIBRARIES)
  foreach(kind parts private_parts flags private_flags)
    set(${kind})
  endforeach()
  foreach(link IN LISTS all_links)
    if(link MATCHES "^\\$<BUILD_INTERFACE:" OR link MATCHES "^PkgConfig::Pictavo_")
      continue()  # project-only, or the modules recorded by pictavo_link_packages
    endif()
    list(FIND public_links ${link} public_index)
    if(public_index EQUAL -1)
      set(prefix private_)
    else()
      set(prefix "")
    endif()
    if(link IN_LIST installed)
      list(APPEND ${prefix}parts ${link})
    elseif(link STREQUAL "Threads::Threads")
      list(APPEND ${prefix}flags -pthread)
    elseif(NOT TARGET ${link} AND link MATCHES "^[A-Za-z0-9_+.-]+$")
      list(APPEND ${prefix}flags -l${link})
    else()
      message(FATAL_ERROR "${target} links ${link}, which its pkg-config file cannot name: "
                          "link a pkg-config module with pictavo_link_packages, or a "
                          "library installed with pictavo_install_library")
    endif()
  endforeach()
  foreach(kind parts private_parts flags private_flags)
    set(${out_${kind}} ${${kind}} PARENT_SCOPE)
  endforeach()
endfunction()

# Appends <target> and the installed libraries it links, through its PUBLIC links alone if
# public_only is TRUE, to the list ${out}, each after everything it links: reversed, that is
# an order in which static libraries link.
function(_pictavo_visit target public_only out)
  set(visited ${${out}})
  if(target IN_LIST visited)
    return()
  endif()
  _pictavo_direct_links(${target} parts private_parts flags private_flags)
  if(NOT public_only)
    list(APPEND parts ${private_parts})
  endif()
  foreach(part IN LISTS parts)
    _pictavo_visit(${part} ${public_only} visited)
  endforeach()
  list(APPEND visited ${target})
  set(${out} ${visited} PARENT_SCOPE)
endfunction()

# One pkg-config file a library, complete in itself: the project's libraries below it are
# listed in it in their link order rather than required, since pkg-config --static would
# repeat every shared one of them once for each path that leads to it.
function(_pictavo_write_pc_file target)
  get_target_property(name ${target} PICTAVO_NAME)
  get_target_property(description ${target} PICTAVO_DESCRIPTION)
  set(everything)
  _pictavo_visit(${target} FALSE everything)
  list(REVERSE everything)
  set(public)
  _pictavo_visit(${target} TRUE public)
  foreach(kind requires requires_private libs libs_private linked linked_private)
    set(${kind})
  endforeach()
  foreach(library IN LISTS everything)
    _pictavo_direct_links(${library} parts private_parts flags private_flags)
    get_target_property(modules ${library} PICTAVO_PACKAGES_PUBLIC)
    get_target_property(private_modules ${library} PICTAVO_PACKAGES_PRIVATE)
    get_target_property(type ${library} TYPE)
    set(library_flags)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(output_name ${library} OUTPUT_NAME)
      set(library_flags -l${output_name})
    endif()
    if(library IN_LIST public)
      list(APPEND linked ${library_flags})
      list(APPEND libs ${flags})
      list(APPEND requires ${modules})
    else()
      list(APPEND libs_private ${flags})
      list(APPEND requires_private ${modules})
    endif()
    if(NOT library STREQUAL target)
      list(APPEND linked_private ${library_flags})
    endif()
    list(APPEND libs_private ${private_flags})
    list(APPEND requires_private ${private_modules})
  endforeach()
  list(FILTER requires EXCLUDE REGEX "-NOTFOUND$")
  list(FILTER requires_private EXCLUDE REGEX "-NOTFOUND$")
  foreach(kind requires requires_private libs libs_private)
    list(REMOVE_DUPLICATES ${kind})
  endforeach()
  # What the public side already asks for is left out of the private side.
  foreach(item IN LISTS requires)
    list(REMOVE_ITEM requires_private ${item})
  endforeach()
  foreach(item IN LISTS libs)
    list(REMOVE_ITEM libs_private ${item})
  endforeach()
  # A static link needs the libraries that only the private links reach too, after those
  # that link them: all of them go again in their order.
  list(LENGTH everything all_count)
  list(LENGTH public public_count)
  if(NOT all_count EQUAL public_count)
    list(PREPEND libs_private ${linked_private})
  endif()
  set(libs "-L\${libdir}" ${linked} ${libs})
  foreach(kind requires requires_private libs libs_private)
    list(JOIN ${kind} " " ${kind})
  endforeach()
  # The prefix is found from the file's own place, so that an install with --prefix works.
  file(RELATIVE_PATH to_prefix
      ${CMAKE_INSTALL_PREFIX}/${PICTAVO_PKGCONFIG_DESTINATION} ${CMAKE_INSTALL_PREFIX})
  string(REGEX REPLACE "/$" "" to_prefix "${to_prefix}")
  set(content "prefix=\${pcfiledir}/${to_prefix}\n")
  string(APPEND content "libdir=\${prefix}/${CMAKE_INSTALL_LIBDIR}\n")
  string(APPEND content "includedir=\${prefix}/${PICTAVO_INCLUDE_DESTINATION}\n\n")
  string(APPEND content "Name: pictavo-${name}\n")
  string(APPEND content "Description: ${description}\n")
  string(APPEND content "Version: ${PROJECT_VERSION}\n")
  foreach(field Requires Requires.private Libs Libs.private)
    string(TOLOWER ${field} variable)
    string(REPLACE "." "_" variable ${variable})
    string(STRIP "${${variable}}" value)
    if(value)
      string(APPEND content "${field}: ${value}\n")
    endif()
  endforeach()
  string(APPEND content "Cflags: -I\${includedir}\n")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/pkgconfig/pictavo-${name}.pc CONTENT "${content}")
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/pictavo-${name}.pc
          DESTINATION ${PICTAVO_PKGCONFIG_DESTINATION})
endfunction()

function(_pictavo_install_library target)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} PICTAVO_NAME)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME pictavo-${name}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  _pictavo_take_public_headers(${target})
  install(TARGETS ${target} EXPORT PictavoTargets
      ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
      LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      FILE_SET HEADERS DESTINATION ${PICTAVO_INCLUDE_DESTINATION}
      INCLUDES DESTINATION ${PICTAVO_INCLUDE_DESTINATION})
  _pictavo_write_pc_file(${target})
endfunction()

# The package files: the exported targets and PictavoConfig.cmake, which finds the
# dependencies again. Runs once, after every library has been installed.
function(_pictavo_install_package)
  install(EXPORT PictavoTargets NAMESPACE Pictavo:: DESTINATION ${PICTAVO_CMAKE_DESTINATION})
  get_property(lookups GLOBAL PROPERTY PICTAVO_PACKAGE_LOOKUPS)
  list(JOIN lookups "" PICTAVO_FIND_DEPENDENCIES)
  configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PictavoConfig.cmake.in
      ${PROJECT_BINARY_DIR}/PictavoConfig.cmake
      INSTALL_DESTINATION ${PICTAVO_CMAKE_DESTINATION})
  write_basic_package_version_file(${PROJECT_BINARY_DIR}/PictavoConfigVersion.cmake
      COMPATIBILITY SameMinorVersion)
  install(FILES ${PROJECT_BINARY_DIR}/PictavoConfig.cmake
                ${PROJECT_BINARY_DIR}/PictavoConfigVersion.cmake
          DESTINATION ${PICTAVO_CMAKE_DESTINATION})
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _pictavo_add_docs)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _pictavo_install_package)

# The API documentation of the public headers, made by the `docs` target when Doxygen is
# there. Deferred from the first deferred call, it runs after every library has taken its
# public headers.
function(_pictavo_add_docs)
  find_package(Doxygen QUIET)
  if(NOT DOXYGEN_FOUND)
    message(STATUS "Doxygen not found: no docs target")
    return()
  endif()
  get_property(libraries GLOBAL PROPERTY PICTAVO_INSTALLED_LIBRARIES)
  set(headers)
  foreach(library IN LISTS libraries)
    get_target_property(library_headers ${library} HEADER_SET)
    if(library_headers)
      list(APPEND headers ${library_headers})
    endif()
  endforeach()
  list(JOIN headers " \\\n    " PICTAVO_DOCS_INPUT)
  set(PICTAVO_DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PICTAVO_DOCS_OUTPUT}
      COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/Doxyfile
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      COMMENT "API documentation in ${PICTAVO_DOCS_OUTPUT}/html"
      VERBATIM)
  # Doxygen fails on a warning: the test keeps the headers' comments readable to it.
  if(PICTAVO_BUILD_TESTS AND NOT PICTAVO_SANITIZE)
    add_test(NAME docs COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target docs)
    set_tests_properties(docs PROPERTIES LABELS docs TIMEOUT 300)
  endif()
endfunction()

