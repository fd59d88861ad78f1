# Helpers shared by the folder CMakeLists.

# veldra_library(<target> [DEPS <libs...>])
# A static library of every .cpp/.h directly in the current folder (tests/ excluded).
function(veldra_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# veldra_tests(<target> [DEPS <libs...>] [ENV <VAR=value...>])
# One GoogleTest executable of every .cpp in the current folder's tests/, registered with CTest.
function(veldra_tests target)
  if(NOT VELDRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    VELDRA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    VELDRA_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
    VELDRA_BUILD_ROOT="${CMAKE_BINARY_DIR}")
  add_dependencies(${target} veldra_resources)
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${ARG_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()
