# Helpers shared by the folder CMakeLists.

# veldra_library(<target> [DEPS <libs...>])
# A static library of every .cpp/.h directly in the current folder (tests/ excluded).
function(veldra_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A folder without code yet is an interface library, so its dependents link already.
  if(sources MATCHES "\\.cpp")
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# veldra_leak_check_options(<target>)
# Leaks inside system libraries are not ours: a sanitized program knows the suppression list
# itself, so a plain ctest run (and the programs tests start) judge leaks as scripts/test does.
function(veldra_leak_check_options target)
  if(VELDRA_SANITIZE)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/LeakCheckOptions.cpp)
    target_compile_definitions(${target} PRIVATE VELDRA_LSAN_SUPPRESSIONS="${CMAKE_SOURCE_DIR}/scripts/lsan.supp")
  endif()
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
  veldra_leak_check_options(${target})
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${ARG_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# The libraries of the given folders' targets that exist in this build (kits come and go with
# the issues that build them; their users link whatever is there).
function(veldra_existing_targets out)
  set(result)
  foreach(t ${ARGN})
    if(TARGET ${t})
      list(APPEND result ${t})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# veldra_discover_window_tests(<target> [TEST_PREFIX <prefix>] [TEST_FILTER <filter>] [ENV <VAR=value...>])
# Registers the tests of a GoogleTest program that shows windows on the X server (keys and clicks
# sent through it, focus, the clipboard, pictures of the screen). Each test runs on an X server of
# its own (scripts/own-x-server), so these tests run beside each other and beside every other
# test, with no lock between them.
function(veldra_discover_window_tests target)
  cmake_parse_arguments(ARG "" "TEST_PREFIX;TEST_FILTER" "ENV" ${ARGN})
  set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/own-x-server)
  set(options)
  if(ARG_TEST_PREFIX)
    list(APPEND options TEST_PREFIX ${ARG_TEST_PREFIX})
  endif()
  if(ARG_TEST_FILTER)
    list(APPEND options TEST_FILTER ${ARG_TEST_FILTER})
  endif()
  gtest_discover_tests(${target} ${options}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${ARG_ENV}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# veldra_event_window_tests(<target> LIBS <libs...> [SCALED_FILTER <filter>])
# The window tests of a folder (tests/window/*.cpp) as one program on the xcb platform with the
# shared window-test main and the X input helper, run at scale 1 and, for the tests the filter
# names (all by default), at scale 1.5; it needs the shipped root folder, the stand-in methods and
# the generic database and sample case where the build makes them.
function(veldra_event_window_tests target)
  if(NOT VELDRA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SCALED_FILTER" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/window/*.cpp)
  if(NOT sources)
    return()
  endif()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
  add_executable(${target} ${sources} ${CMAKE_SOURCE_DIR}/cmake/WindowTestMain.cpp
    ${CMAKE_SOURCE_DIR}/foundation/widgets/tests/x11/XServerInput.cpp)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} veldra_platform Qt5::Test PkgConfig::XCB GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE VELDRA_TEST_DATA="${CMAKE_SOURCE_DIR}/app/tests/data"
    VELDRA_SOURCE_ROOT="${CMAKE_SOURCE_DIR}" VELDRA_BUILD_ROOT="${CMAKE_BINARY_DIR}")
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  add_dependencies(${target} veldra_resources veldra_methods)
  foreach(made veldra_generic_database veldra_sample_case_file)
    if(TARGET ${made})
      add_dependencies(${target} ${made})
    endif()
  endforeach()
  veldra_leak_check_options(${target})
  veldra_discover_window_tests(${target} ENV QT_SCALE_FACTOR=1)
  if(ARG_SCALED_FILTER)
    veldra_discover_window_tests(${target} TEST_PREFIX "scale1.5." TEST_FILTER "${ARG_SCALED_FILTER}"
      ENV QT_SCALE_FACTOR=1.5)
  else()
    veldra_discover_window_tests(${target} TEST_PREFIX "scale1.5." ENV QT_SCALE_FACTOR=1.5)
  endif()
endfunction()

# veldra_forbid_links(<target> <library...>)
# The target may not link the libraries, directly or through the libraries it links (a folder
# above the shell links app/api, never the application library). Checked once every folder has
# declared its targets; a link that breaks the rule stops the configuration.
function(veldra_forbid_links target)
  set_property(GLOBAL APPEND PROPERTY VELDRA_FORBIDDEN_LINKS "${target}=${ARGN}")
endfunction()

# Every library the target links, directly or through others (targets of this build only).
function(veldra_linked_libraries target out)
  set(seen)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(NOT TARGET ${current} OR current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link ${links})
      # A library named inside a generator expression ($<LINK_ONLY:x>) is still linked.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(TARGET ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(veldra_check_forbidden_links)
  get_property(rules GLOBAL PROPERTY VELDRA_FORBIDDEN_LINKS)
  foreach(rule ${rules})
    string(REPLACE "=" ";" parts "${rule}")
    list(POP_FRONT parts target)
    if(NOT TARGET ${target})
      continue()
    endif()
    veldra_linked_libraries(${target} linked)
    foreach(forbidden ${parts})
      if(forbidden IN_LIST linked)
        message(FATAL_ERROR "${target} links ${forbidden}; it may use app/api (veldra_app_api) only")
      endif()
    endforeach()
  endforeach()
endfunction()
