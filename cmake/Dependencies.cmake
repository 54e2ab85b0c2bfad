# Every outside library comes from Debian packages installed by scripts/setup; the browser
# build takes them from the folder scripts/web fills (see cmake/WebDependencies.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)

# Debian ships a single- and a double-precision Bullet with different ABIs; the plain
# "bullet" module is the single-precision one. Its CMake config exports no targets.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(BOX2D REQUIRED IMPORTED_TARGET box2d)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
# The window host starts the X server's GL driver through its own connection (SDL links it too).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Screenshots are deflated with it: several times faster than stb's writer.
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)

# Debian's libstb already compiles the implementations (stb_image, stb_image_write,
# stb_truetype, ...) into libstb.so: include the headers, never define *_IMPLEMENTATION.
find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
pkg_check_modules(STB_LIB REQUIRED stb)
add_library(crew_stb INTERFACE)
target_include_directories(crew_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
target_link_libraries(crew_stb INTERFACE ${STB_LIB_LINK_LIBRARIES})
# Header-only: Tweeny.
find_path(TWEENY_INCLUDE_DIR tweeny/easing.h REQUIRED)
add_library(crew_tweeny INTERFACE)
target_include_directories(crew_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

if(CREW_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CREW_BENCH)
  find_package(benchmark REQUIRED)
endif()
