# The page's libraries: built for the browser by scripts/web-deps.sh (once, into a cache folder it
# prints; KS_WEB_DEPS names another), and given the names the desktop's packages give them, so that
# every folder links alike.

set(KS_WEB_DEPS "" CACHE PATH "The page's libraries, as scripts/web-deps.sh builds them")
if(NOT KS_WEB_DEPS OR NOT EXISTS "${KS_WEB_DEPS}/.complete")
  message(STATUS "Building the page's libraries, or finding them built (scripts/web-deps.sh)")
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/web-deps.sh OUTPUT_VARIABLE deps_out RESULT_VARIABLE deps_rc)
  string(STRIP "${deps_out}" deps_out)
  string(REGEX REPLACE ".*\n" "" deps_out "${deps_out}")
  if(NOT deps_rc EQUAL 0 OR NOT EXISTS "${deps_out}/.complete")
    message(FATAL_ERROR "The page's libraries could not be built (scripts/web-deps.sh; `scripts/deps.sh web` "
                        "installs what it needs)")
  endif()
  set(KS_WEB_DEPS "${deps_out}" CACHE PATH "The page's libraries, as scripts/web-deps.sh builds them" FORCE)
endif()

function(ks_web_library name)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${A_LIBS})
    list(APPEND libs ${KS_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set(includes)
  foreach(dir ${A_INCLUDES})
    list(APPEND includes ${KS_WEB_DEPS}/include/${dir})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}"
    INTERFACE_LINK_OPTIONS "${A_OPTIONS}")
endfunction()

ks_web_library(fmt::fmt INCLUDES . DEFINES FMT_HEADER_ONLY=1)
ks_web_library(glm::glm INCLUDES .)
ks_web_library(nlohmann_json::nlohmann_json INCLUDES .)
ks_web_library(CLI11::CLI11 INCLUDES .)
ks_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES .)
ks_web_library(Threads::Threads)
ks_web_library(PkgConfig::stb INCLUDES stb)
add_library(ks_web_stb STATIC ${PROJECT_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(ks_web_stb SYSTEM PRIVATE ${KS_WEB_DEPS}/include)
set_property(TARGET PkgConfig::stb APPEND PROPERTY INTERFACE_LINK_LIBRARIES ks_web_stb)
ks_web_library(PkgConfig::sdl2 LIBS SDL2 INCLUDES SDL2)
# WebGL 2 is OpenGL ES 3.0: the renderers take its header instead of libepoxy's loader.
ks_web_library(PkgConfig::epoxy OPTIONS -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
ks_web_library(PkgConfig::imgui LIBS imgui INCLUDES imgui)
# Emscripten's own OpenAL, over Web Audio.
ks_web_library(PkgConfig::openal OPTIONS -lopenal)
set(BULLET_INCLUDE_DIRS ${KS_WEB_DEPS}/include/bullet)
set(BULLET_LIBRARIES ${KS_WEB_DEPS}/lib/libBulletDynamics.a ${KS_WEB_DEPS}/lib/libBulletCollision.a
                     ${KS_WEB_DEPS}/lib/libLinearMath.a)

# Exceptions are part of the game's error handling (scene files, scripts, the store).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's libc++ of this version keeps the coroutine library in std::experimental.
target_include_directories(ks_options SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web/include)
target_compile_options(ks_options INTERFACE -Wno-deprecated-experimental-coroutine)
