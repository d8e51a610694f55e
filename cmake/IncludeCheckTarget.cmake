# Third-party headers outside their owners' folders, and includes that climb out with "..", fail the
# build before anything compiles. The folders given (below the project's root) are the ones watched.
function(dribbix_add_include_check)
  set(watched "")
  foreach(folder IN LISTS ARGN)
    list(APPEND watched ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${watched})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/include_check.stamp
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${CMAKE_BINARY_DIR}/include_check.stamp
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    DEPENDS ${sources} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking where third-party headers are included")
  add_custom_target(dribbix_include_check DEPENDS ${CMAKE_BINARY_DIR}/include_check.stamp)
endfunction()
