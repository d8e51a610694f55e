# The targets the desktop binary and the page build alike.

# A phone as the binary builds it (the wired game in its data folder) and the headless bot: a library,
# so that tests can run several phones in one process the way the binary runs one.
function(dribbix_add_app_library)
  file(GLOB_RECURSE phone_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/apps/sim/*.cpp)
  file(GLOB wiring_srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/apps/*.cpp)
  list(FILTER wiring_srcs EXCLUDE REGEX "/apps/main[.]cpp$")
  add_library(dribbix_app STATIC ${wiring_srcs} ${phone_srcs})
  dribbix_expose(dribbix_app PUBLIC apps/AppContext.h apps/GameSetup.h apps/DataFolderLock.h apps/PrefStoreOpen.h
                 apps/sim)
  target_compile_options(dribbix_app PRIVATE ${DRIBBIX_WARNINGS})
  target_compile_definitions(dribbix_app PRIVATE DRIBBIX_VERSION="${PROJECT_VERSION}")
  target_link_libraries(dribbix_app PUBLIC dribbix_game dribbix_platform_desktop dribbix_engine)
  add_dependencies(dribbix_app dribbix_include_check)
  # The summaries of sim are JSON.
  dribbix_precompile(dribbix_app ${DRIBBIX_PCH_HEADERS} <nlohmann/json.hpp>)
endfunction()

# The window's icon is the installed one, carried inside the executable.
function(dribbix_embed_window_icon target)
  set(icon_png ${PROJECT_SOURCE_DIR}/packaging/dribbix.png)
  set(icon_source ${CMAKE_CURRENT_BINARY_DIR}/WindowIconPng.cpp)
  add_custom_command(OUTPUT ${icon_source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${icon_png} -DOUTPUT=${icon_source} -DNAME=WINDOW_ICON_PNG
            -DNAMESPACE=dribbix::play -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake
    DEPENDS ${icon_png} ${PROJECT_SOURCE_DIR}/cmake/EmbedFile.cmake VERBATIM)
  target_sources(${target} PRIVATE ${icon_source})
  set_source_files_properties(${icon_source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
