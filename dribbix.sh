#!/usr/bin/env bash
# One entry point for setting up, building, testing and playing Dribbix on Debian.
#   ./dribbix.sh deps | build | test | play [args] | web [--listen ADDR:PORT] [--no-serve] | web-test | bench [args] | fuzz | format
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format libclang-rt-14-dev lld
  libbullet-dev libsqlite3-dev libglm-dev nlohmann-json3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libenet-dev libzxing-dev libpng-dev
  libsdl2-dev libgl-dev libimgui-dev libx11-dev libxext-dev libfontconfig-dev
  xvfb xauth x11-utils libgl1-mesa-dri fonts-dejavu-core sqlite3 glslang-tools
  fonts-inter fonts-bebas-neue fonts-font-awesome
  iproute2 nftables util-linux
  emscripten dpkg-dev tcl chromium
)

jobs() { nproc 2>/dev/null || echo 2; }

deps() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -eq 0 ]; then
    echo "deps: everything is installed"
    return
  fi
  echo "deps: installing ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure() { # dir, extra cmake args...
  local dir=$1
  shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

# Every binary of the release build: the game, its window, the QR module and the benchmarks.
build_release() {
  configure build/release -DCMAKE_BUILD_TYPE=Release -DDRIBBIX_TESTS=OFF -DDRIBBIX_BENCH=ON
  ninja -C build/release -j "$(jobs)"
}

# Every build/release binary the README names is there after build_release.
check_readme_binaries() {
  local path missing=0
  for path in $(grep -o 'build/release/[A-Za-z0-9_/.-]*[A-Za-z0-9_]' README.md | sort -u); do
    [ -x "$path" ] || { echo "readme: $path is not built" >&2; missing=1; }
  done
  return $missing
}

# The demo leaves the player's own data folder alone.
check_play_demo() {
  local home
  home=$(mktemp -d "${TMPDIR:-/tmp}/dribbix-home-XXXXXX")
  env -u DRIBBIX_DATA_DIR -u XDG_DATA_HOME HOME="$home" bash -c "$(declare -f play_demo); ROOT='$ROOT' play_demo" \
    >/dev/null 2>&1 || { echo "play: the demo failed" >&2; return 1; }
  if [ -n "$(ls -A "$home")" ]; then
    echo "play: the demo wrote into the player's home: $(find "$home" -mindepth 1 | head -3)" >&2
    return 1
  fi
  rmdir "$home"
  echo "play: the demo ran in a data folder of its own"
}

# Without a display, a bot plays the first level headless, in a data folder of its own that goes
# afterwards: a demo must not add to the player's progress.
play_demo() {
  local demo code=0
  demo=$(mktemp -d "${TMPDIR:-/tmp}/dribbix-demo-XXXXXX")
  echo "play: no display; a bot plays the first level headless instead" >&2
  "$ROOT/build/release/apps/dribbix" --data-dir "$demo" sim adventure --level LEVEL_CLASSIC --size floor \
    --ball classic --seed 1 || code=$?
  rm -rf "$demo"
  return $code
}

# Sanitizer and fuzz builds keep line tables only (-g1): their reports name files and lines, and the
# compile is a quarter quicker than with full debug information.
DEBUG_LINES=(-DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1)

# clang compiles the sanitizer build in half the time gcc takes; gcc still compiles every source but the
# tests' in the release build, with the same warnings as errors.
CLANG=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

build_test() {
  configure build/test "${CLANG[@]}" -DCMAKE_BUILD_TYPE=Debug "${DEBUG_LINES[@]}" -DDRIBBIX_SANITIZE=ON \
    -DDRIBBIX_TESTS=ON -DDRIBBIX_BENCH=OFF
  ninja -C build/test -j "$(jobs)"
}

# Our sources must be as the repository's .clang-format lays them out.
check_format() {
  local files
  mapfile -t files < <(git ls-files '*.h' '*.cpp' 2>/dev/null ||
    find engine platform game apps tests bench -name '*.h' -o -name '*.cpp')
  clang-format --dry-run --Werror "${files[@]}" ||
    { echo "format: run clang-format -i on the files above" >&2; return 1; }
  echo "format: ${#files[@]} files as .clang-format lays them out"
}

# The code shared between threads, alone under ThreadSanitizer (it cannot share a build with ASan).
run_tsan() {
  cmake -S "$ROOT/tests/tsan" -B build/tsan -G Ninja >/dev/null
  ninja -C build/tsan -j "$(jobs)"
  for t in build/tsan/test_*; do
    TSAN_OPTIONS=halt_on_error=1 "$t" --gtest_brief=1
  done
}

# The browser game: its libraries from Debian's sources (built once into build/web/libs), then the page
# into build/web/game/apps/web.
WEB_PAGE=build/web/game/apps/web
build_web() {
  # emscripten's JavaScript passes need Debian's node modules, which a node from elsewhere does not look in.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  DRIBBIX_JOBS=$(jobs) tools/web/build-libraries.sh build/web/libs
  emcmake cmake -S "$ROOT" -B build/web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DDRIBBIX_WEB_PREFIX="$ROOT/build/web/libs/prefix" >/dev/null
  ninja -C build/web/game -j "$(jobs)" dribbix
}

run_web() { # [--listen ADDR:PORT] [--no-serve]
  local listen=127.0.0.1:8080 serve=1
  while [ $# -gt 0 ]; do
    case "$1" in
      --listen) listen=${2:?--listen wants ADDR:PORT}; shift 2 ;;
      --no-serve) serve=0; shift ;;
      *) echo "web: unknown option $1 (--listen ADDR:PORT, --no-serve)" >&2; return 2 ;;
    esac
  done
  build_web
  [ $serve -eq 1 ] || { echo "web: the page is in $WEB_PAGE"; return; }
  exec python3 tools/web/serve.py "$WEB_PAGE" --listen "$listen"
}

# The page in headless Chromium, driven by puppeteer-core at the version tests/web's lock file pins.
run_web_tests() {
  build_web
  if ! command -v npm >/dev/null; then
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends npm
  fi
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node --test tests/web/page.test.mjs
}

build_fuzz() {
  configure build/fuzz "${CLANG[@]}" -DCMAKE_BUILD_TYPE=Debug "${DEBUG_LINES[@]}" \
    -DDRIBBIX_FUZZ=ON -DDRIBBIX_TESTS=OFF -DDRIBBIX_BENCH=OFF -DDRIBBIX_PLAY=OFF
  ninja -C build/fuzz -j "$(jobs)" $(ninja -C build/fuzz -t targets all | grep -o '^fuzz_[a-z_]*' | sort -u)
}

# Fuzzes one target for the seconds given: its committed seeds (tests/fuzz/corpus/NAME) start it; what it
# finds goes to build/fuzz.
# Inputs as long as a target's input can be, from the start: datagrams reach 1,200 bytes, and libFuzzer's
# default grows its lengths from a few bytes, too slowly to reach them in a short run.
declare -A FUZZ_MAX_LEN=([fuzz_packet]=1400 [fuzz_session_client]=1400 [fuzz_relay_protocol]=1300)

fuzz_target() { # binary, seconds
  local name seeds work options=()
  name=$(basename "$1")
  seeds="tests/fuzz/corpus/${name#fuzz_}"
  [ "$name" = fuzz_session_client ] && seeds="tests/fuzz/corpus/packet"
  work="build/fuzz/corpus/${name#fuzz_}"
  mkdir -p "$work"
  [ -d "$seeds" ] || seeds=""
  [ -n "${FUZZ_MAX_LEN[$name]:-}" ] && options+=(-max_len="${FUZZ_MAX_LEN[$name]}" -len_control=0)
  "$1" -max_total_time="$2" -print_final_stats=1 "${options[@]}" "$work" $seeds >/dev/null \
    2>"build/fuzz/$name.log"
}

run_fuzz() { # seconds per target
  local secs=${1:-20} f i running failed=0 pids=() names=()
  build_fuzz
  for f in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$f" ] || continue
    # As many targets at once as there are cores, so that each still has a core for its time.
    running=$(builtin jobs -rp)
    while [ "$(grep -c . <<<"$running")" -ge "$(jobs)" ]; do
      wait -n || true
      running=$(builtin jobs -rp)
    done
    echo "fuzz: $(basename "$f") for ${secs}s"
    fuzz_target "$f" "$secs" &
    pids+=($!)
    names+=("$(basename "$f")")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      grep -h 'stat::number_of_executed_units' "build/fuzz/${names[$i]}.log" | sed "s/^/fuzz: ${names[$i]} /"
    else
      tail -40 "build/fuzz/${names[$i]}.log"
      failed=1
    fi
  done
  return $failed
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  deps) deps ;;
  build) build_release && check_readme_binaries ;;
  test)
    deps
    check_format
    build_test
    (cd build/test && ctest --output-on-failure -j "$(jobs)" "$@")
    build_release
    check_readme_binaries
    check_play_demo
    tests/install/check_install.sh build/release
    run_tsan
    run_fuzz "${DRIBBIX_FUZZ_SECONDS:-5}"
    ;;
  # The browser stage stays out of `test` until a fresh build of its libraries is timed on a 2-core machine.
  web-test) deps; run_web_tests ;;
  play)
    deps
    build_release
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      play_demo
      exit
    fi
    exec "$ROOT/build/release/apps/dribbix" play "$@"
    ;;
  bench)
    deps
    build_release
    "$ROOT/build/release/bench/dribbix_bench" "$@"
    ;;
  web) deps; run_web "$@" ;;
  fuzz) deps; run_fuzz "${1:-60}" ;;
  format) check_format ;;
  *)
    echo "usage: $0 deps|build|test|play|web|web-test|bench|fuzz|format" >&2
    exit 2
    ;;
esac
