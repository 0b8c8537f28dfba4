# Shared build settings and the helpers every folder uses to declare its target.

add_library(ks_options INTERFACE)
target_compile_features(ks_options INTERFACE cxx_std_20)
target_compile_options(ks_options INTERFACE -Wall -Wextra -Werror)
target_include_directories(ks_options INTERFACE ${PROJECT_SOURCE_DIR})
if(KS_SANITIZE)
  target_compile_options(ks_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(ks_options INTERFACE -fsanitize=address,undefined)
endif()
# ThreadSanitizer cannot share a build with AddressSanitizer, so it has a build of its own.
option(KS_TSAN "Build with ThreadSanitizer" OFF)
if(KS_TSAN)
  if(KS_SANITIZE)
    message(FATAL_ERROR "KS_TSAN and KS_SANITIZE cannot be combined")
  endif()
  target_compile_options(ks_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(ks_options INTERFACE -fsanitize=thread)
endif()

# ks_sources(OUT): every .cpp below the current folder, except those of subfolders that declare
# a target of their own (a backend beside its subsystem, e.g. engine/render/gl).
function(ks_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(dir ${list} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# ks_library(NAME [DEPS targets...]): a static library of every .cpp below the current folder.
function(ks_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  ks_sources(srcs)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ks_options ${A_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ks_options ${A_DEPS})
  endif()
endfunction()

# ks_test(NAME DEPS targets...): one GoogleTest executable of every *_test.cpp below the folder.
function(ks_test name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  ks_sources(srcs)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ks_options ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KS_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KS_VECTORS_DIR="${PROJECT_SOURCE_DIR}/tests/data/vectors")
  include(GoogleTest)
  # Labelled with the executable, so that a preset can pick one folder's tests (ctest -L).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${name})
endfunction()

# ks_layer(NAME): one static library per subsystem folder below, gathered in the NAME target.
function(ks_layer name)
  set(parts)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${subdirs})
    if(EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
      get_filename_component(part ${dir} NAME)
      list(APPEND parts ${name}_${part})
    endif()
  endforeach()
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${parts})
endfunction()

# ks_headers_of(TARGET libs...): compiles TARGET against the headers of libs, and those they need
# in turn, without linking them.
function(ks_headers_of target)
  foreach(lib ${ARGN})
    target_include_directories(${target} PUBLIC $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_include_directories(${target} SYSTEM PUBLIC
      $<TARGET_PROPERTY:${lib},INTERFACE_SYSTEM_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PUBLIC $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
  endforeach()
endfunction()

# ks_backend(NAME ENGINE parts... HEADERS libs... LIBS libs...): a real backend (window, OpenGL, UI,
# sound) of the engine subsystems ENGINE on the outside libraries LIBS (and the headers alone of
# HEADERS), from every .cpp below the current folder. Its objects go into a module (window, drawing),
# which takes the engine from the executable that loads it: so they are position-independent and
# compiled against the engine's headers without linking it (a test of the backend links the engine
# parts itself).
function(ks_backend name)
  cmake_parse_arguments(A "" "" "ENGINE;HEADERS;LIBS" ${ARGN})
  ks_sources(srcs)
  add_library(${name} OBJECT ${srcs})
  # The page links its window in: there is no module there.
  if(NOT EMSCRIPTEN)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_link_libraries(${name} PUBLIC ks_options ${A_LIBS})
  ks_headers_of(${name} ${A_ENGINE} ${A_HEADERS})
endfunction()

# ks_whole_for_modules(TARGET): puts every object of the engine's render and UI parts into the
# executable TARGET, not only those its own code calls: the modules it loads take them from it, and
# their drawing uses code of those parts that nothing headless calls (the meshes, the shading, text
# wrapping). The libraries' own copies are then never pulled in.
function(ks_whole_for_modules target)
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:engine_render> $<TARGET_OBJECTS:engine_ui>)
endfunction()
