# Shared build settings and the helpers every module uses.

set(TARVEX_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(TARVEX_WERROR)
  list(APPEND TARVEX_WARNINGS -Werror)
endif()

if(TARVEX_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(TARVEX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TARVEX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TARVEX_FUZZ needs clang")
  endif()
  if(TARVEX_SANITIZE STREQUAL "thread")
    message(FATAL_ERROR "TARVEX_FUZZ builds with AddressSanitizer, not with TARVEX_SANITIZE=thread")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tarvex_library(NAME SOURCES... [DEPS libs...] [SHARED])
function(tarvex_library name)
  cmake_parse_arguments(A "SHARED" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(A_SHARED)
    add_library(${name} SHARED ${A_SOURCES})
  else()
    add_library(${name} STATIC ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  if(A_DEPS)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
  endif()
  if(A_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# tarvex_test(NAME [NOT_DISCOVERED] SOURCES... DEPS libs...): one GoogleTest program, its cases
# registered with ctest.
function(tarvex_test name)
  cmake_parse_arguments(A "NOT_DISCOVERED" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TARVEX_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
  # Server libraries loaded at run time (the number box) bind to the program's own
  # COM and window layers, so every program exports its symbols.
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(TARGET qelt60)
    add_dependencies(${name} qelt60)
  endif()
  # A test that hangs fails after five minutes instead of holding up the whole run.
  # Tests name their scratch folders after themselves: each build tree keeps its own, so
  # two trees running the same tests at once never share one.
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-tmp)
  # NOT_DISCOVERED: a program that only runs under a wrapper of its own (add_test) gets no
  # CTest test of its own for each of its tests.
  if(NOT A_NOT_DISCOVERED)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                         PROPERTIES LABELS unit TIMEOUT 300 ENVIRONMENT TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-tmp)
    # The program run whole as well (NAME_whole, label whole), every test in one process, so
    # that a test that leans on what another left in the process (files, freed memory, a
    # library loaded) fails here as it fails for whoever runs the program by hand. Its
    # scratch folders are its own, apart from those of its tests running one by one beside
    # it. A test that skips is reported by its own CTest test; the program passes.
    set(whole_tmp ${CMAKE_BINARY_DIR}/test-tmp/whole/${name})
    file(MAKE_DIRECTORY ${whole_tmp})
    add_test(NAME ${name}_whole COMMAND ${name})
    set_tests_properties(${name}_whole PROPERTIES LABELS whole TIMEOUT 600
                         ENVIRONMENT "TEST_TMPDIR=${whole_tmp};TMPDIR=${whole_tmp}")
  endif()
endfunction()

# tarvex_benchmark(NAME SOURCES... DEPS libs...)
function(tarvex_benchmark name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# tarvex_fuzzer(NAME SOURCES... DEPS libs...)
function(tarvex_fuzzer name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${TARVEX_WARNINGS})
  target_link_libraries(${name} PRIVATE ${A_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_property(GLOBAL APPEND PROPERTY TARVEX_FUZZERS ${name})
endfunction()
