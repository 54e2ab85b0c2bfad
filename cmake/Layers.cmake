# One static library per layer of scripts/layers.txt (the order scripts/check-layers keeps),
# each linking only the layers above its line there. Every library is linked whole, because
# components and settings assets register themselves from static initialisers.
#
#   <layer>_whole  the layer and everything below it, e.g. platform_core_whole, game_crew_whole
#   crew_platform  the whole engine; crew_game  everything below the app

# What the engine takes from outside, given to the lowest layer and so to all.
add_library(crew_engine_deps INTERFACE)
target_include_directories(crew_engine_deps INTERFACE ${CMAKE_SOURCE_DIR})
if(EMSCRIPTEN)
  target_link_libraries(crew_engine_deps INTERFACE
    nlohmann_json::nlohmann_json crew_web_bullet crew_web_box2d crew_stb crew_tweeny)
  target_link_options(crew_engine_deps INTERFACE -sALLOW_MEMORY_GROWTH=1 -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2)
else()
  target_link_libraries(crew_engine_deps INTERFACE
    nlohmann_json::nlohmann_json Threads::Threads
    PkgConfig::BULLET PkgConfig::BOX2D PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::EGL PkgConfig::X11
    PkgConfig::DEFLATE crew_stb crew_tweeny)
  # Bullet's headers are not warning-clean.
  target_include_directories(crew_engine_deps SYSTEM INTERFACE
    ${BULLET_INCLUDE_DIRS} ${BOX2D_INCLUDE_DIRS})
endif()
# The browser build packs the fonts at the same path.
target_compile_definitions(crew_engine_deps INTERFACE
  CREW_FONT_DIR="/usr/share/fonts/truetype/quicksand"
  $<$<CONFIG:Debug,RelWithDebInfo>:PLATFORM_ASSERTS=1>)

if(EMSCRIPTEN)
  # The browser has no SDL, EGL or off-screen GL: the web host stands in for those hosts.
  set(CREW_HOST_EXCLUDE "/platform/host/(Sdl[^/]*|Egl[^/]*|WindowHost|HeadlessHost)\\.cpp$")
else()
  set(CREW_HOST_EXCLUDE "/platform/host/web/(WebGLContext|WebHost|NoOffscreenHost|StrtodWrap)\\.cpp$")
endif()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/layers.txt)
file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/layers.txt layer_lines)
set(CREW_LAYERS)
foreach(line ${layer_lines})
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND CREW_LAYERS ${line})
  endif()
endforeach()
# The app is the top layer; app/ builds its own targets on crew_game.
list(REMOVE_ITEM CREW_LAYERS app)

set(below crew_engine_deps)
foreach(layer ${CREW_LAYERS})
  string(REPLACE "/" "_" name "${layer}")
  # A layer's sources are those of its folder and of subfolders that are no layer of their own.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
  foreach(other ${CREW_LAYERS})
    string(FIND "${other}" "${layer}/" at)
    if(at EQUAL 0)
      list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${other}/")
    endif()
  endforeach()
  list(FILTER sources EXCLUDE REGEX "${CREW_HOST_EXCLUDE}")
  add_library(${name}_whole INTERFACE)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${below})
    target_link_libraries(${name}_whole INTERFACE ${below} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  else()
    target_link_libraries(${name}_whole INTERFACE ${below})
  endif()
  set(below ${name}_whole)
  if(layer MATCHES "^platform/")
    set(engine_top ${name}_whole)
  endif()
endforeach()
add_library(crew_platform ALIAS ${engine_top})
add_library(crew_game ALIAS ${below})

# The overlap lanes round alike at every width and in the browser: no fused multiply-adds.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/physics/OverlapLanes.cpp
  PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
