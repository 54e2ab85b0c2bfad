# The game proper, the UI kit, the level layer, services and helpers: one library on top of
# the engine, linked whole like the engine so that no type registration is dropped.
crew_sources(GAME_SOURCES game ui levelmanagement services util)
add_library(crewgame STATIC ${GAME_SOURCES})
target_link_libraries(crewgame PUBLIC crew_platform)

add_library(crew_game INTERFACE)
target_link_libraries(crew_game INTERFACE crew_platform "$<LINK_LIBRARY:WHOLE_ARCHIVE,crewgame>")
