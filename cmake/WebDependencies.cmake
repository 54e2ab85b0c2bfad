# The browser build: Bullet and Box2D compiled for wasm by scripts/web from Debian's source
# packages, and copies of the header-only libraries (the emscripten sysroot must not see the
# rest of /usr/include). No SDL, epoxy or EGL: the web host talks to the browser directly.
set(CREW_WEB_DEPS "" CACHE PATH "Folder with the wasm builds of Bullet and Box2D (scripts/web)")
if(NOT EXISTS "${CREW_WEB_DEPS}/done")
  message(FATAL_ERROR "CREW_WEB_DEPS='${CREW_WEB_DEPS}' holds no wasm dependencies: use scripts/web")
endif()
find_package(Threads REQUIRED)

add_library(crew_web_bullet INTERFACE)
target_include_directories(crew_web_bullet SYSTEM INTERFACE ${CREW_WEB_DEPS}/include/bullet)
target_link_libraries(crew_web_bullet INTERFACE
  ${CREW_WEB_DEPS}/lib/libBulletDynamics.a ${CREW_WEB_DEPS}/lib/libBulletCollision.a
  ${CREW_WEB_DEPS}/lib/libLinearMath.a)
add_library(crew_web_box2d INTERFACE)
target_include_directories(crew_web_box2d SYSTEM INTERFACE ${CREW_WEB_DEPS}/include)
target_link_libraries(crew_web_box2d INTERFACE ${CREW_WEB_DEPS}/lib/libbox2d.a)

# Dear ImGui for the page's inspector, from Debian's source package (the native build links
# Debian's libimgui-dev); the OpenGL backend speaks WebGL 2's shading language.
set(CREW_WEB_IMGUI "" CACHE PATH "Folder with Dear ImGui's sources (scripts/web)")
if(NOT EXISTS "${CREW_WEB_IMGUI}/done")
  message(FATAL_ERROR "CREW_WEB_IMGUI='${CREW_WEB_IMGUI}' holds no Dear ImGui sources: use scripts/web")
endif()
add_library(crew_web_imgui STATIC
  ${CREW_WEB_IMGUI}/imgui.cpp ${CREW_WEB_IMGUI}/imgui_draw.cpp ${CREW_WEB_IMGUI}/imgui_tables.cpp
  ${CREW_WEB_IMGUI}/imgui_widgets.cpp ${CREW_WEB_IMGUI}/backends/imgui_impl_opengl3.cpp)
target_include_directories(crew_web_imgui SYSTEM PUBLIC ${CREW_WEB_IMGUI})
target_compile_definitions(crew_web_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_compile_options(crew_web_imgui PRIVATE -w)

add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${CREW_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

# Debian's libstb is a native shared library; the wasm build compiles the parts it uses.
add_library(crew_stb STATIC ${CMAKE_SOURCE_DIR}/platform/host/web/StbParts.c)
target_include_directories(crew_stb SYSTEM PUBLIC ${CREW_WEB_DEPS}/include/stb)
target_compile_options(crew_stb PRIVATE -w)
add_library(crew_tweeny INTERFACE)
target_include_directories(crew_tweeny SYSTEM INTERFACE ${CREW_WEB_DEPS}/include)

# Stand-ins for standard headers this toolchain's libc++ lacks.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/platform/host/web/include)
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)

# C++ exceptions are caught inside the engine (data loading), so they must work in wasm too:
# as wasm's own exceptions, which cost nothing until thrown (emscripten's default ones route
# every call that could unwind through JavaScript).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Wasm SIMD: the overlap lanes' vectors, and what the optimiser vectorizes. Its operations
# round as the scalar ones do and it has no fused multiply-add, so sums stay native's.
add_compile_options(-msimd128)
# Whole-program optimisation: the engine's small calls across files (transforms, components,
# queries) inline in wasm as they do natively; about 7% faster on the bot's levels.
add_compile_options(-flto)
add_link_options(-flto)

# The C library's strtod computes in software long double; the web host's takes the short
# decimals of scene files and traces exactly on doubles first.
add_link_options(-Wl,--wrap=strtod)

# CMake knows no whole-archive linking for this platform; wasm-ld takes the GNU flags.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
