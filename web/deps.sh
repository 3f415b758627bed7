#!/usr/bin/env bash
# The libraries the browser build links, made once from Debian's own source packages with Debian's
# emscripten, into a cache folder outside the clone. Prints that folder's prefix (include/, lib/) last.
#
#   SDL2, Bullet    emcmake + ninja, static
#   SQLite          the amalgamation made by its own tool (configure + make sqlite3.c, needs tcl), then emcc
#   Dear ImGui      its four core sources compiled with em++, with the font rasteriser it ships
#   glm, nlohmann-json, spdlog, fmt, CLI11, fast_float
#                   header-only: the Debian -dev packages' own headers, linked into include/
#
# The cache folder is JD_WEB_CACHE, else $XDG_CACHE_HOME/jellydash-web, else ~/.cache/jellydash-web. Its
# entry is named by a hash of this file, the compiler's version and the source packages' versions, so a
# changed recipe or a new Debian upload builds afresh; older entries are removed after a build succeeds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${JD_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/jellydash-web}
jobs=${JD_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs  # Debian's emscripten finds acorn there
sources=(libsdl2 bullet sqlite3 imgui)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs a deb-src line; Debian images ship only deb. Add one beside each deb entry.
has_deb_src() {
  grep -rqsE '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qsE '^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list
}
if ! has_deb_src; then
  echo "web deps: adding deb-src entries so apt-get source can fetch Debian's sources" >&2
  tmp=$(mktemp)
  if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
    sed 's/^Types: *deb$/Types: deb-src/' /etc/apt/sources.list.d/*.sources > "$tmp"
    $sudo install -m 644 "$tmp" /etc/apt/sources.list.d/jellydash-deb-src.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$tmp"
    $sudo install -m 644 "$tmp" /etc/apt/sources.list.d/jellydash-deb-src.list
  fi
  rm -f "$tmp"
  $sudo apt-get update -q >&2
fi
versions=""
for p in "${sources[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  if [ -z "$v" ]; then
    $sudo apt-get update -q >&2
    v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  fi
  [ -n "$v" ] || { echo "web deps: no Debian source package '$p' (apt-cache showsrc $p)" >&2; exit 1; }
  versions+="$p=$v "
done
key=$({ cat "$0"; emcc --version | head -1; echo "$versions"; } | sha256sum | cut -c1-16)
top="$cache/deps-$key"
prefix="$top/prefix"
if [ -f "$top/done" ]; then
  echo "$prefix"
  exit 0
fi

echo "web deps: building $versions into $top" >&2
rm -rf "$top"
mkdir -p "$top/src" "$top/build" "$prefix/include" "$prefix/lib"
cd "$top/src"
apt-get source -q "${sources[@]}" >&2 2>"$top/apt-source.log" || { cat "$top/apt-source.log" >&2; exit 1; }
srcdir() { find "$top/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -1; }
# Size over speed is not what a game wants: -O3 for the physics and the rest.
cflags="-O3 -DNDEBUG"

echo "web deps: SDL2" >&2
emcmake cmake -S "$(srcdir libsdl2)" -B "$top/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF >&2
ninja -C "$top/build/sdl2" -j "$jobs" install >&2

echo "web deps: Bullet" >&2
emcmake cmake -S "$(srcdir bullet)" -B "$top/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$cflags" -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF -DINSTALL_LIBS=ON >&2
ninja -C "$top/build/bullet" -j "$jobs" install >&2

echo "web deps: SQLite" >&2
mkdir -p "$top/build/sqlite"
(cd "$top/build/sqlite" && "$(srcdir sqlite3)/configure" --disable-tcl >&2 && make -j "$jobs" sqlite3.c >&2)
# One thread; no extensions to load; the rest as Debian builds it where the game can tell.
emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_USE_URI=1 -DSQLITE_DEFAULT_MEMSTATUS=0 \
  -c "$top/build/sqlite/sqlite3.c" -o "$top/build/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$top/build/sqlite/sqlite3.o"
cp "$top/build/sqlite/sqlite3.h" "$top/build/sqlite/sqlite3ext.h" "$prefix/include/"

echo "web deps: Dear ImGui" >&2
imgui=$(srcdir imgui)
mkdir -p "$top/build/imgui" "$prefix/include/imgui"
for f in imgui imgui_draw imgui_tables imgui_widgets; do
  em++ $cflags -I"$imgui" -c "$imgui/$f.cpp" -o "$top/build/imgui/$f.o" &
done
wait
emar rcs "$prefix/lib/libimgui.a" "$top/build/imgui"/*.o
cp "$imgui"/imgui.h "$imgui"/imconfig.h "$imgui"/imgui_internal.h "$imgui"/imstb_*.h "$prefix/include/imgui/"

# Header-only libraries: Debian's headers, architecture-independent; never /usr/include as a whole.
for h in glm nlohmann spdlog fmt CLI fast_float; do
  [ -d "/usr/include/$h" ] || { echo "web deps: /usr/include/$h is missing (its -dev package)" >&2; exit 1; }
  ln -s "/usr/include/$h" "$prefix/include/$h"
done

echo "$versions" > "$top/versions"
touch "$top/done"
for old in "$cache"/deps-*; do
  [ "$old" = "$top" ] || rm -rf "$old"
done
echo "web deps: done" >&2
echo "$prefix"
