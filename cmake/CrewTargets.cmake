# One test executable per folder under tests/, linked with the given libraries.
function(crew_test_folder dir)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT found)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${found})
  target_link_libraries(${name} PRIVATE crew_test_support ${T_LIBS} GTest::gmock GTest::gtest_main)
  # The window host tests each start a private X server; two starting at once can be told
  # the same display, so they take turns.
  set(lock "")
  if(name STREQUAL "test_platform_host")
    set(lock RESOURCE_LOCK private_display)
  endif()
  # Listing runs at test time; a machine busy with other builds must not fail it.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "CREW_SOURCE_DIR=${CMAKE_SOURCE_DIR}" ${lock})
endfunction()
