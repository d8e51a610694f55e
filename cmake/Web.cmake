# The browser build (emscripten): the engine, the game, the desktop's platform stand-ins and the
# window's front end as WebAssembly, with the page's own front door in apps/web. The third-party
# libraries come built from Debian's source packages (tools/web/build-libraries.sh) in
# DRIBBIX_WEB_PREFIX; header-only ones are Debian's installed headers.
set(DRIBBIX_WEB_PREFIX "" CACHE PATH "Where tools/web/build-libraries.sh installed the browser's libraries")
if(NOT EXISTS "${DRIBBIX_WEB_PREFIX}/lib/libbullet.a")
  message(FATAL_ERROR "DRIBBIX_WEB_PREFIX must name the folder tools/web/build-libraries.sh built")
endif()
set(web_prefix ${DRIBBIX_WEB_PREFIX})

# One ABI for every object of the page: threads (the code scanner decodes on one of its own).
add_compile_options(-pthread)
# clang 14 asks for <coroutine>, which this standard library does not have yet.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread)
# The browser's standard library has the coroutine types only under <experimental/coroutine>.
list(REMOVE_ITEM DRIBBIX_PCH_HEADERS <coroutine>)

function(dribbix_web_archive name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION ${web_prefix}/lib/${file}
                                           INTERFACE_INCLUDE_DIRECTORIES "${ARGN}")
endfunction()
dribbix_web_archive(ZLIB::ZLIB libz.a ${web_prefix}/include)
dribbix_web_archive(PNG::PNG libpng16.a ${web_prefix}/include)
set_property(TARGET PNG::PNG APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
dribbix_web_archive(SQLite::SQLite3 libsqlite3.a ${web_prefix}/include)
dribbix_web_archive(ZXing::ZXing libZXing.a ${web_prefix}/include)
dribbix_web_archive(dribbix_web_imgui libimgui.a ${web_prefix}/include/imgui)
dribbix_web_archive(dribbix_web_sdl2 libSDL2.a ${web_prefix}/include/SDL2)
dribbix_web_archive(dribbix_web_enet libenet.a ${web_prefix}/include)
set(BULLET_LIBRARIES ${web_prefix}/lib/libbullet.a)
set(BULLET_INCLUDE_DIRS ${web_prefix}/include/bullet)
set(BULLET_DEFINITIONS "")
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Header-only libraries from Debian's packages, each through a folder of its own so that the rest of
# the build machine's /usr/include stays out of the browser build.
set(web_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder glm nlohmann CLI)
  file(MAKE_DIRECTORY ${web_headers})
  if(NOT IS_SYMLINK ${web_headers}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
  endif()
endforeach()
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})

include(${PROJECT_SOURCE_DIR}/cmake/IncludeCheckTarget.cmake)
dribbix_add_include_check(engine platform game apps)

add_subdirectory(engine)
add_subdirectory(platform/web)
add_subdirectory(game)
add_subdirectory(apps/web)

# The ten-ball frame of the benchmarks as a program run by node, to compare the browser's engine with
# the desktop's (bench/tenballs).
add_executable(dribbix_ten_balls ${PROJECT_SOURCE_DIR}/bench/tenballs/TenBallsRun.cpp)
dribbix_expose(dribbix_ten_balls PRIVATE tests/support)
target_compile_options(dribbix_ten_balls PRIVATE ${DRIBBIX_WARNINGS})
target_link_libraries(dribbix_ten_balls PRIVATE dribbix_game dribbix_platform_desktop dribbix_engine)
target_link_options(dribbix_ten_balls PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1)
set_target_properties(dribbix_ten_balls PROPERTIES SUFFIX .js)
