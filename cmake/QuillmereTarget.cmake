# Shared settings for every target of the project.

function(quillmere_defaults target)
  target_include_directories(${target} PUBLIC ${QUILLMERE_SOURCE_DIR})
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
      -Wno-missing-field-initializers)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wshadow=local)
      # NOTE: GCC 12's optimiser reports -Wrestrict on std::string code that cannot overlap ("literal" +
      # a temporary string, assigning a literal), with sizes near 2^63 (GCC bug 105651, fixed in 13).
      # Optimised builds would print it for ordinary string code all over the tree.
      if(CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12 AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
      endif()
    endif()
    if(QUILLMERE_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()

# quillmere_library(NAME SOURCES... [LIBS ...] [DEFINES ...]) — one static library per room.
function(quillmere_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINES" ${ARGN})
  if(NOT ARG_SOURCES)
    # A room that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${QUILLMERE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_compile_definitions(${name} PUBLIC ${ARG_DEFINES})
  quillmere_defaults(${name})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# quillmere_test(NAME SOURCES... [LIBS ...] [LABEL name] [TIMEOUT s]) — one GoogleTest binary, its cases known
# to CTest under one label (gtest_discover_tests cannot carry a list of labels).
function(quillmere_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT;LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quillmere_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${QUILLMERE_SOURCE_DIR}
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABEL}")
endfunction()

# quillmere_benchmark(NAME SOURCES... [LIBS ...])
function(quillmere_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  quillmere_defaults(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
