# Shared compile settings for every target of the project.
function(pq_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(PQ_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(PQ_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# pq_library(<name> [DEPS targets...] [LIBS libs...])
# One static library from the *.cpp files of the current folder.
function(pq_library name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_src)
    add_library(${name} STATIC ${_src} ${_hdr})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_LIBS})
    pq_settings(${name})
  else()
    add_library(${name} INTERFACE ${_hdr})
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_DEPS} ${A_LIBS})
  endif()
endfunction()

# pq_test(<name> [DEPS targets...] [LIBS libs...])
# One GoogleTest program from the *.cpp files of the current folder; each test case
# runs in its own process under ctest.
function(pq_test name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${A_LIBS} GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE PQ_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
  pq_settings(${name})
  # Names without the parameter's bytes: stable across builds, usable with ctest -R.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "PQ_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# pq_bench(<name> [DEPS targets...] [LIBS libs...])
# One Google Benchmark program from the *.cpp files of the current folder (bench/<name>/).
function(pq_bench name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${A_DEPS} ${A_LIBS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  pq_settings(${name})
endfunction()
