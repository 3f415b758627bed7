# The browser build (emcmake, from scripts/web): the libraries web/deps.sh made, under the target names the
# desktop build finds, and the flags every object of the game needs. Included from the top CMakeLists.txt
# instead of its find_package block; the desktop build never reads this file.
if(NOT JD_WEB_DEPS OR NOT EXISTS ${JD_WEB_DEPS}/include/SDL2/SDL.h)
  message(FATAL_ERROR "JD_WEB_DEPS must name the prefix web/deps.sh prints (scripts/web passes it)")
endif()
set(JD_BENCH OFF CACHE BOOL "" FORCE)
set(JD_FUZZ OFF CACHE BOOL "" FORCE)

# Exceptions as WebAssembly exceptions (the engine catches what a component throws); coroutine hand-offs
# as tail calls. The compatibility headers (web/include) come before the compiler library's own.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/include)

set(inc ${JD_WEB_DEPS}/include)
set(lib ${JD_WEB_DEPS}/lib)
function(jd_web_target name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}"
                        INTERFACE_LINK_LIBRARIES "${A_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
  # Their headers are not ours: no warnings from them.
  set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${A_INCLUDE}")
endfunction()
jd_web_target(Threads::Threads)  # one thread in the browser (see platform/core/threads.hpp)
jd_web_target(glm::glm INCLUDE ${inc})
jd_web_target(nlohmann_json::nlohmann_json INCLUDE ${inc})
jd_web_target(spdlog::spdlog INCLUDE ${inc} DEFINES FMT_HEADER_ONLY=1)
jd_web_target(CLI11::CLI11 INCLUDE ${inc})
jd_web_target(SQLite::SQLite3 INCLUDE ${inc} LIBS ${lib}/libsqlite3.a)
jd_web_target(PkgConfig::BULLET INCLUDE ${inc}/bullet
              LIBS ${lib}/libBulletDynamics.a ${lib}/libBulletCollision.a ${lib}/libLinearMath.a)
jd_web_target(SDL2::SDL2 INCLUDE ${inc}/SDL2 LIBS ${lib}/libSDL2.a)
jd_web_target(OpenGL::GL)  # WebGL2 comes with the link flags of jd_web_program
# What src/platform/backend/sdl_gl/CMakeLists.txt looks for; ImGui's own font rasteriser is inside it here.
set(JD_IMGUI_INCLUDE ${inc}/imgui CACHE PATH "" FORCE)
set(JD_IMGUI_LIB ${lib}/libimgui.a CACHE FILEPATH "" FORCE)
set(JD_STB_LIB ${lib}/libimgui.a CACHE FILEPATH "" FORCE)
set(JD_WINDOW ON)

# wasm-ld links whole archives the way the desktop linker does (component types register from statics).
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# The page's program: jellydash.js + .wasm + .data (assets and the UI fonts) in the build folder.
function(jd_web_program target)
  set(web ${PROJECT_SOURCE_DIR}/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -Wl,--wrap=flock
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=32MB
    "SHELL:-sEXPORTED_FUNCTIONS=[\"_main\",\"_jd_web_run\",\"_jd_web_fetch_done\",\"_jd_web_frame\",\"_jd_web_ui_rect\",\"_jd_web_set_online\",\"_malloc\",\"_free\"]"
    "SHELL:-sEXPORTED_RUNTIME_METHODS=[\"ccall\",\"callMain\"]"
    "SHELL:--pre-js ${web}/pre.js" "SHELL:--js-library ${web}/library_jellydash.js"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${web}/library_jellydash.js)
endfunction()
