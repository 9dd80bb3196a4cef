# Third-party libraries, all from Debian packages installed by scripts/setup.
find_package(Threads REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(glm REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# GL stays behind the renderer's GL backend, SDL behind the hosts and the input translator.
unroll_header_owner(PkgConfig::EPOXY "epoxy/")
unroll_header_owner(SDL2::SDL2 "SDL")
find_package(Bullet REQUIRED)
find_package(CLI11 REQUIRED)
# Fonts: FreeType reads font files, which it is built and fuzzed to do safely on broken input.
find_package(Freetype REQUIRED)
if(UNROLL_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
endif()
if(UNROLL_BUILD_BENCH)
    find_package(benchmark REQUIRED)
endif()

# stb is header-only; Debian puts it under /usr/include/stb.
find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb REQUIRED)
add_library(unroll_stb INTERFACE)
target_include_directories(unroll_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# glm: keep the include system-wide so its headers never trip our warnings.
add_library(unroll_glm INTERFACE)
target_link_libraries(unroll_glm INTERFACE glm::glm)
target_compile_definitions(unroll_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

# Bullet ships plain variables rather than targets.
add_library(unroll_bullet INTERFACE)
target_include_directories(unroll_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(unroll_bullet INTERFACE ${BULLET_LIBRARIES})
# Bullet stays inside the physics module.
foreach(_prefix bt BulletCollision/ BulletDynamics/ LinearMath/)
    unroll_header_owner(unroll_bullet ${_prefix})
endforeach()
