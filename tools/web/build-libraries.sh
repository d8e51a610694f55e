#!/usr/bin/env bash
# Builds the browser game's third-party libraries with emscripten from Debian's source packages, into
#   OUT/src (the unpacked sources), OUT/prefix/{include,lib} (headers and static archives).
# Sources come through apt-get source with the source list beside this script and apt state of its own
# under OUT/apt; the system's apt configuration is not read or changed. Each library is built once: its
# stamp names the package version and the flags, so a changed version or flag rebuilds just that one.
#   tools/web/build-libraries.sh OUT
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
JOBS=${DRIBBIX_JOBS:-$(nproc 2>/dev/null || echo 2)}
PREFIX=$OUT/prefix
mkdir -p "$OUT/src" "$PREFIX/include" "$PREFIX/lib" "$OUT/apt/lists/partial" "$OUT/apt/cache/archives/partial"

# Every archive is built for one wasm ABI with the game: threads (the QR decoder has one) and -O3.
CFLAGS_WEB=(-O3 -pthread)

APT=(-o "Dir::Etc::SourceList=$HERE/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$OUT/apt/lists" -o "Dir::Cache=$OUT/apt/cache"
  -o APT::Sandbox::User=root)

PACKAGES=(bullet sqlite3 zxing-cpp imgui libpng1.6 zlib libsdl2 enet)

fetch_sources() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    compgen -G "$OUT/src/${p}_*.dsc" >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  echo "web: fetching Debian sources: ${missing[*]}"
  apt-get "${APT[@]}" -q update >/dev/null
  (cd "$OUT/src" && apt-get "${APT[@]}" -q source "${missing[@]}" >"$OUT/apt/source.log" 2>&1) ||
    { tail -20 "$OUT/apt/source.log" >&2; exit 1; }
}

# The unpacked tree of a package: apt-get source leaves NAME-VERSION beside NAME_VERSION.dsc.
tree() { # package
  local dsc version
  dsc=$(ls "$OUT/src/${1}"_*.dsc | head -1)
  version=$(sed -n 's/^Version: //p' "$dsc" | head -1)
  version=${version#*:}
  version=${version%-*}
  echo "$OUT/src/$1-$version"
}

# Runs the build of one library unless its stamp says it is there with these sources and flags.
once() { # name, function
  local stamp="$PREFIX/lib/.$1.stamp" key
  key="$(cd "$OUT/src" && ls "$1"_*.dsc) ${CFLAGS_WEB[*]} $(declare -f "$2" | md5sum | cut -c1-8)"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ]; then return; fi
  echo "web: building $1"
  "$2"
  echo "$key" >"$stamp"
}

# Compiles the given C or C++ sources in parallel into one archive. An object is kept from an earlier
# build while it is newer than its source and was compiled with the same flags.
archive() { # name, flags..., -- sources...
  local name=$1 flags=() objs=() src obj dir compiler
  shift
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  dir=$OUT/obj/$name
  if [ "$(cat "$dir/.flags" 2>/dev/null)" != "${CFLAGS_WEB[*]} ${flags[*]}" ]; then
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "${CFLAGS_WEB[*]} ${flags[*]}" >"$dir/.flags"
  fi
  : >"$dir/.commands"
  for src in "$@"; do
    # Sources of one name in two folders get objects of their own.
    obj="$dir/$(dirname "$src" | md5sum | cut -c1-8)-$(basename "$src").o"
    objs+=("$obj")
    [ "$obj" -nt "$src" ] && continue
    case "$src" in *.c) compiler=emcc ;; *) compiler=em++ ;; esac
    printf '%q ' "$compiler" "${CFLAGS_WEB[@]}" "${flags[@]}" -c "$src" -o "$obj" >>"$dir/.commands"
    echo >>"$dir/.commands"
  done
  tr '\n' '\0' <"$dir/.commands" | xargs -0 -r -P "$JOBS" -n1 bash -c
  rm -f "$PREFIX/lib/lib$name.a"
  emar rcs "$PREFIX/lib/lib$name.a" "${objs[@]}"
}

build_zlib() {
  local t
  t=$(tree zlib)
  # The gz* file functions are left out: libpng needs only the stream codec.
  archive z -- "$t"/{adler32,compress,crc32,deflate,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c
  cp "$t"/zlib.h "$t"/zconf.h "$PREFIX/include/"
}

build_libpng() {
  local t
  t=$(tree libpng1.6)
  cp "$t/scripts/pnglibconf.h.prebuilt" "$t/pnglibconf.h"
  archive png16 -I"$PREFIX/include" -DPNG_ARM_NEON_OPT=0 -DPNG_INTEL_SSE_OPT=0 -- \
    "$t"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c
  cp "$t"/png.h "$t"/pngconf.h "$t"/pnglibconf.h "$PREFIX/include/"
}

build_sqlite3() {
  local t
  t=$(tree sqlite3)
  # The single-file amalgamation is generated from the tree by its own host tools (tclsh).
  if [ ! -f "$t/bld/sqlite3.c" ]; then
    mkdir -p "$t/bld"
    (cd "$t/bld" && ../configure --disable-tcl >/dev/null && make -j "$JOBS" sqlite3.c >/dev/null)
  fi
  archive sqlite3 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION=1 \
    -- "$t/bld/sqlite3.c"
  cp "$t/bld/sqlite3.h" "$PREFIX/include/"
}

build_bullet() {
  local t sources
  t=$(tree bullet)
  # The three libraries the engine links, file by file as Debian builds them (Bullet's one-file builds
  # let one file's macros reach the next).
  mapfile -t sources < <(find "$t/src/LinearMath" "$t/src/BulletCollision" "$t/src/BulletDynamics" -name '*.cpp' | sort)
  archive bullet -I"$t/src" -Wno-deprecated-declarations -- "${sources[@]}"
  mkdir -p "$PREFIX/include/bullet"
  (cd "$t/src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} \
    "$PREFIX/include/bullet/" \; && cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$PREFIX/include/bullet/")
}

build_zxing() {
  local t
  t=$(tree zxing-cpp)
  # zxing reports unreadable input by throwing: its code keeps exceptions (the game's does not).
  emcmake cmake -S "$t" -B "$OUT/obj/zxing" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-pthread -fexceptions" -DCMAKE_C_FLAGS="-pthread" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_BLACKBOX_TESTS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYTHON_MODULE=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" >/dev/null
  ninja -C "$OUT/obj/zxing" -j "$JOBS" install >/dev/null
}

build_imgui() {
  local t
  t=$(tree imgui)
  # The OpenGL back end for WebGL2 (OpenGL ES 3.0); it would pick ES 2.0 in a browser by itself.
  archive imgui -I"$t" -DIMGUI_IMPL_OPENGL_ES3 -- "$t"/{imgui,imgui_draw,imgui_tables,imgui_widgets}.cpp "$t/backends/imgui_impl_opengl3.cpp"
  mkdir -p "$PREFIX/include/imgui/backends"
  cp "$t"/imgui.h "$t"/imconfig.h "$t"/imgui_internal.h "$t"/imstb_*.h "$PREFIX/include/imgui/"
  cp "$t"/backends/imgui_impl_opengl3.h "$t"/backends/imgui_impl_opengl3_loader.h "$PREFIX/include/imgui/backends/"
}

build_sdl2() {
  local t dir sources=()
  t=$(tree libsdl2)
  # SDL's own browser back end (a WebGL2 context on the page's canvas, touch and mouse, Web Audio), with
  # the configuration SDL ships for it; the common code of every folder and the browser's back ends.
  for dir in . atomic audio cpuinfo dynapi events file haptic joystick libm locale misc power render \
    sensor stdlib thread timer video audio/emscripten audio/disk audio/dummy filesystem/emscripten \
    haptic/dummy joystick/emscripten joystick/virtual loadso/dlopen locale/emscripten main/dummy \
    misc/emscripten power/emscripten render/opengles2 render/software sensor/dummy thread/pthread \
    timer/unix video/dummy video/emscripten video/yuv2rgb; do
    sources+=("$t/src/$dir"/*.c)
  done
  archive SDL2 -I"$t/include" -w -- "${sources[@]}"
  mkdir -p "$PREFIX/include/SDL2"
  cp "$t"/include/*.h "$PREFIX/include/SDL2/"
}

build_enet() {
  local t
  t=$(tree enet)
  # The relay's transport; a page plays through the in-memory relay, but the game links the real one.
  archive enet -I"$t/include" -DHAS_SOCKLEN_T=1 -DHAS_POLL=1 -DHAS_FCNTL=1 -DHAS_MSGHDR_FLAGS=1 \
    -DHAS_GETADDRINFO=1 -DHAS_GETNAMEINFO=1 -DHAS_INET_PTON=1 -DHAS_INET_NTOP=1 -- \
    "$t"/{callbacks,compress,host,list,packet,peer,protocol,unix}.c
  cp -r "$t/include/enet" "$PREFIX/include/"
}

fetch_sources
once zlib build_zlib
once libpng1.6 build_libpng
once sqlite3 build_sqlite3
once bullet build_bullet
once zxing-cpp build_zxing
once imgui build_imgui
once libsdl2 build_sdl2
once enet build_enet
echo "web: libraries in $PREFIX"
