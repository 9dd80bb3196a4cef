# Third-party libraries of the browser build (scripts/web configures it with Emscripten). The
# targets carry the names cmake/Dependencies.cmake gives them, so every module links the same way:
#  - SDL2, Bullet and FreeType are built for the web from Debian's source packages by scripts/web
#    and installed into UNROLL_WEB_PREFIX;
#  - the header-only libraries are Debian's own headers, reached through a folder of links to
#    their directories (the rest of /usr/include is the desktop's and must stay out of sight);
#  - GL is WebGL 2 through Emscripten's OpenGL ES 3.0 headers, under epoxy's name (web/include).
set(UNROLL_WEB_PREFIX "" CACHE PATH "Where scripts/web installed SDL2, Bullet and FreeType for the web")
if(NOT UNROLL_WEB_PREFIX OR NOT EXISTS ${UNROLL_WEB_PREFIX}/lib)
    message(FATAL_ERROR "The browser build needs UNROLL_WEB_PREFIX, the libraries scripts/web builds; run ./scripts/web")
endif()

set(_headers ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${_headers})
foreach(_dir spdlog fmt nlohmann glm stb CLI)
    if(NOT EXISTS /usr/include/${_dir})
        message(FATAL_ERROR "/usr/include/${_dir} is missing; ./scripts/setup installs it")
    endif()
    file(CREATE_LINK /usr/include/${_dir} ${_headers}/${_dir} SYMBOLIC)
endforeach()

function(_unroll_web_header_library name)
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(${name} SYSTEM INTERFACE ${_headers} ${ARGN})
endfunction()

_unroll_web_header_library(Threads::Threads)
_unroll_web_header_library(nlohmann_json::nlohmann_json)
_unroll_web_header_library(CLI11::CLI11)
_unroll_web_header_library(glm::glm)
# Debian's spdlog is built on the separate fmt library; both compile in from their headers here.
_unroll_web_header_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)

# The compatibility headers of this toolchain (web/include): OpenGL ES 3.0 under epoxy's name and
# <coroutine> for a standard library that has it only as std::experimental.
_unroll_web_header_library(PkgConfig::EPOXY)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/include)
include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/web/include/std)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# A task that resumes the one awaiting it hands over by a tail call (symmetric transfer), which
# WebAssembly has as its tail-call feature (Chromium 112, Firefox 121, Safari 18.2 and later).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)

# Exceptions carry content errors to the boundaries that log them: they must be caught in the page too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# One thread: see engine/assets/internal/Worker.h.
add_compile_definitions(UNROLL_NO_THREADS)

add_library(SDL2::SDL2 STATIC IMPORTED GLOBAL)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION ${UNROLL_WEB_PREFIX}/lib/libSDL2.a)
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE ${UNROLL_WEB_PREFIX}/include/SDL2)

add_library(Freetype::Freetype STATIC IMPORTED GLOBAL)
set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION ${UNROLL_WEB_PREFIX}/lib/libfreetype.a)
target_include_directories(Freetype::Freetype SYSTEM INTERFACE ${UNROLL_WEB_PREFIX}/include/freetype2)

add_library(unroll_stb INTERFACE)
target_include_directories(unroll_stb SYSTEM INTERFACE ${_headers}/stb)

add_library(unroll_glm INTERFACE)
target_link_libraries(unroll_glm INTERFACE glm::glm)
target_compile_definitions(unroll_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

add_library(unroll_bullet INTERFACE)
target_include_directories(unroll_bullet SYSTEM INTERFACE ${UNROLL_WEB_PREFIX}/include/bullet)
# Dynamics before collision before the maths: the order a static link resolves them in.
target_link_libraries(unroll_bullet INTERFACE ${UNROLL_WEB_PREFIX}/lib/libBulletDynamics.a
                                              ${UNROLL_WEB_PREFIX}/lib/libBulletCollision.a
                                              ${UNROLL_WEB_PREFIX}/lib/libLinearMath.a)
