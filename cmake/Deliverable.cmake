# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The ifenum authors
# How both deliverables are linked: by the C compiler driver, which brings
# no C++ runtime.  Full RELRO, no lazy binding, no text relocations.
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "") # CMake would add libstdc++ for the C++ objects
# The sanitizers the objects are compiled with, whether given in the flags
# or, by a parent that vendors ifenum, as directory options: the C driver
# links their runtimes only when told.
get_directory_property(ifenum_compile_options COMPILE_OPTIONS)
string(REGEX MATCHALL "-fsanitize=[a-z,]+" IFENUM_SANITIZERS "${CMAKE_CXX_FLAGS} ${ifenum_compile_options}")
function(ifenum_link_deliverable target)
  # Sanitized, by the C++ driver, which brings their runtimes' C++ parts.
  if(IFENUM_SANITIZERS)
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  else()
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  endif()
  # Among the link items, which come after any linker flags a build passes,
  # so that those cannot undo them.
  target_link_libraries(${target} PRIVATE -Wl,-z,text -Wl,-z,now -Wl,-z,relro)
  target_link_options(${target} PRIVATE ${IFENUM_SANITIZERS})
  # In a build of ifenum's own, every symbol resolved at link time: a use of
  # the C++ runtime is then a link error rather than a silent NEEDED entry.
  # Not under a sanitizer, whose runtime clang links into programs only.
  if(PROJECT_IS_TOP_LEVEL AND NOT IFENUM_SANITIZERS)
    target_link_libraries(${target} PRIVATE -Wl,-z,defs)
  endif()
endfunction()

# The library's exports pinned by an anonymous version script: exactly the
# routine and main, under their plain names, whatever the toolchain and its
# C library add (musl's crti.o defines _init and _fini, for one).
function(ifenum_pin_exports target)
  set(map ${PROJECT_SOURCE_DIR}/cmake/exports.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()
