# Refuses includes that the include roots of the targets cannot stop: a third-party library's headers
# outside the folders that own that library (they all sit on the system include path), and quoted
# includes that climb out of their folder with "..".
#   cmake -DROOT=<project root> -DSTAMP=<file written on success> -P CheckIncludes.cmake

# Library header pattern, then the folders (regex on the path from the project root) allowed to use it.
set(owners
  # The raw-Bullet reference benchmark measures Bullet alone, beside the engine's own scene.
  "^(bt[A-Za-z]+\\.h|Bullet[A-Za-z]+/|LinearMath/|bullet/)" "^(engine/physics/|bench/RawBulletBench\\.cpp$)"
  "^sqlite3\\.h" "^(engine/prefs|platform/desktop/leaderboard|tests/engine)/"
  "^enet/" "^platform/desktop/net/"
  "^ZXing/" "^platform/desktop/qr/"
  "^(SDL2?[/._]|imgui|backends/imgui|GL/|GLES3/|X11/|fontconfig/)" "^apps/play/")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.cpp ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/apps/*.h ${ROOT}/apps/*.cpp
  ${ROOT}/tests/*.h ${ROOT}/tests/*.cpp ${ROOT}/bench/*.h ${ROOT}/bench/*.cpp)

set(faults)
foreach(source ${sources})
  file(STRINGS ${ROOT}/${source} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]*\\.\\./[^\"]*)\"")
      list(APPEND faults "${source}: \"${CMAKE_MATCH_1}\" climbs out of its folder; include from the project root")
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header ${CMAKE_MATCH_1})
      set(rest ${owners})
      while(rest)
        list(POP_FRONT rest pattern allowed)
        if(header MATCHES "${pattern}" AND NOT source MATCHES "${allowed}")
          list(APPEND faults "${source}: <${header}> belongs to ${allowed}")
        endif()
      endwhile()
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes in the wrong place:\n  ${text}")
endif()
file(TOUCH ${STAMP})
