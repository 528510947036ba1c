# Shared by the scripts: install missing Debian packages, configure and build.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages every build needs; util-linux brings flock and unshare, with
# which tests hold a lock from another program and mount a small file system.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
                libcli11-dev nlohmann-json3-dev zlib1g-dev libpng-dev git util-linux)

# Packages the Qt application needs, to build and to run, and help2man,
# which makes both programs' manual pages in the same build.
UI_PACKAGES=(qt6-base-dev qt6-base-dev-tools fonts-liberation2 help2man)

# Packages the install and package checks need: the validators of the
# desktop entry and the AppStream metainfo, dpkg-shlibdeps for the package's
# dependencies, man to read the manual pages and lintian for Debian's checks.
PACKAGE_PACKAGES=(desktop-file-utils appstream dpkg-dev file man-db lintian)

# The SVG renderer that scripts/make-icons draws the icon's PNGs with.
ICON_PACKAGES=(librsvg2-bin)

# Packages the fuzz build needs: clang, the libFuzzer and sanitizer runtimes,
# and llvm-symbolizer for readable reports.
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev llvm-14)

# The spreadsheet that scripts/check-csv-roundtrip opens and saves the CSV
# with, headless, and python3 for its edit of one cell.
CSV_CHECK_PACKAGES=(libreoffice-calc-nogui python3)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "error: installing packages needs root or sudo: $*" >&2
        return 1
    fi
}

# Installs the named Debian packages that are not installed yet, quietly.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# configure_and_build PRESET BUILD_DIR: configures the build folder of a preset
# of CMakePresets.json (default, sanitize, fuzz, windows-gui, ...) when it has not been
# yet, then builds it. BUILD_DIR is the preset's binaryDir.
configure_and_build() {
    local preset="$1" dir="$2"
    if [ ! -f "$dir/build.ninja" ]; then
        (cd "$ROOT" && cmake --preset "$preset")
    fi
    (cd "$ROOT" && cmake --build --preset "$preset")
}

# run_tests PRESET: runs the tests of a preset's build, all cores busy.
run_tests() {
    (cd "$ROOT" && ctest --preset "$1" -j "$(nproc)")
}

# Packages the Windows cross build needs: MinGW-w64 with POSIX threads, Wine
# to run its programs, the GoogleTest sources to build for that target, zlib
# built for it, and Xvfb for the displays the window tests and the zip's
# check run on.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest
                  libz-mingw-w64-dev xvfb)

# What the portable zip is made and tried with: zip and unzip, and the real
# keys and the screenshot of the smoke run.
WINDOWS_ZIP_PACKAGES=(zip unzip xdotool imagemagick)

# The cache of the libraries scripts/build-qt-windows builds for Windows,
# outside the tree so that every clone and every clean build shares them.
windows_cache() {
    echo "${PROTOWRIGHT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/protowright}"
}
# Qt for Windows, of the version of the installed host tools.
windows_qt_prefix() {
    echo "$(windows_cache)/qt-$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)-x86_64-w64-mingw32"
}
# libpng for Windows, of the version of the installed libpng.
windows_png_prefix() {
    echo "$(windows_cache)/libpng-$(dpkg-query -W -f='${source:Version}' libpng-dev)-x86_64-w64-mingw32"
}

# The header-only libraries protowright-cli compiles in (CLI11, nlohmann-json),
# copied with their CMake files from their Debian packages into a prefix of
# the cross build's own: the build machine's /usr/include, which the packages'
# CMake files name, would mix its C library into the Windows build.
mirror_header_libraries() {
    local dest="$1" file
    rm -rf "$dest"
    dpkg-query -L libcli11-dev nlohmann-json3-dev | while read -r file; do
        case "$file" in
            /usr/include/*|/usr/share/cmake/*) [ -f "$file" ] && install -D -m 644 "$file" "$dest/${file#/usr/}" ;;
        esac
    done
}

# Puts under build-windows/ what the windows-gui and windows-package presets
# find there: GoogleTest built for the target, the header-only libraries, and
# links to Qt and libpng in the cache (built by scripts/build-qt-windows when
# missing).
prepare_windows_build() {
    ensure_packages "${WINDOWS_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" "${UI_PACKAGES[@]}"
    local dir="$ROOT/build-windows"
    local toolchain="$ROOT/cmake/mingw-w64-x86_64.cmake"
    local gtest="$dir/googletest"
    if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
        cmake -S /usr/src/googletest -B "$dir/googletest-build" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$gtest" >/dev/null
        cmake --build "$dir/googletest-build"
        cmake --install "$dir/googletest-build" >/dev/null
    fi
    "$ROOT/scripts/build-qt-windows"
    ln -sfn "$(windows_qt_prefix)" "$dir/qt"
    ln -sfn "$(windows_png_prefix)" "$dir/libpng"
    mirror_header_libraries "$dir/headers"
}

# start_xvfb: a display of its own for this run, in DISPLAY; stop_xvfb ends it.
start_xvfb() {
    local file
    file="$(mktemp "${TMPDIR:-/tmp}/protowright-display.XXXXXX")"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$file" >/dev/null 2>&1 &
    XVFB_PID=$!
    local _
    for _ in $(seq 100); do
        [ -s "$file" ] && break
        sleep 0.1
    done
    [ -s "$file" ] || { echo "error: Xvfb did not start" >&2; rm -f "$file"; return 1; }
    export DISPLAY=":$(cat "$file")"
    rm -f "$file"
}
stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

# start_wine: a Wine prefix of its own for this run, with one server for the
# whole run instead of one per program. Its desktop takes the display (or
# none) that DISPLAY names now, for every program of the run. stop_wine ends
# the server and removes the prefix; callers run it at exit.
start_wine() {
    WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/protowright-wine.XXXXXX")"
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    # No Mono or Gecko installer dialogs: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    /usr/lib/wine/wineserver64 -p
    /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
}
stop_wine() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
}

# Cross-builds the editor, the command line and every test for 64-bit Windows
# in build-windows/gui and runs the tests under Wine, the window tests on a
# display of their own (see tests/ui/CMakeLists.txt).
run_windows_tests() {
    prepare_windows_build
    # Unoptimised (the preset's Debug): it compiles in half the time, and the
    # tests' time goes to starting Wine.
    configure_and_build windows-gui "$ROOT/build-windows/gui"
    unset WAYLAND_DISPLAY
    trap 'stop_wine; stop_xvfb' EXIT
    start_xvfb
    start_wine
    run_tests windows-gui
}

# ensure_deb_src PACKAGE VERSION: makes Debian's source package of that
# version reachable by apt-get source. When apt does not know it, adds a
# deb-src entry, in a file of its own, for every enabled binary entry of this
# release's own suites (the codename and codename-*, so no third-party archive
# that has no sources), and updates apt's lists.
ensure_deb_src() {
    local pkg="$1" version="$2"
    local dir=/etc/apt/sources.list.d own=protowright-deb-src
    known() { apt-cache showsrc "$pkg" 2>/dev/null | grep -qxF "Version: $version"; }
    known && return 0
    if grep -rqsE '^[[:space:]]*(deb-src|Types:.*deb-src)' /etc/apt/sources.list "$dir"; then
        # Entries may be there with old lists.
        as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
        known && return 0
    fi
    if [ -e "$dir/$own.sources" ] || [ -e "$dir/$own.list" ]; then
        echo "error: Debian's source package $pkg $version is not in the archive" >&2
        return 1
    fi
    local codename files
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    local deb822="" list
    files="$(ls "$dir"/*.sources 2>/dev/null | grep -v "/$own.sources$" || true)"
    # deb822 stanzas (Types: deb ...): copied whole with Types: deb-src.
    [ -n "$files" ] && deb822="$(awk -v suite="$codename" '
        function flush() {
            if (isdeb && ok && stanza != "") { printf "%s\n", stanza }
            stanza = ""; isdeb = 0; ok = 0
        }
        FNR == 1 { flush() }
        /^[ \t]*$/ { flush(); next }
        /^#/ { next }
        {
            line = $0
            if (tolower($1) == "types:") {
                for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1
                line = "Types: deb-src"
            } else if (tolower($1) == "suites:") {
                for (i = 2; i <= NF; i++)
                    if ($i == suite || index($i, suite "-") == 1) ok = 1
            } else if (tolower($1) == "enabled:" && tolower($2) == "no") {
                isdeb = 0
            }
            stanza = stanza line "\n"
        }
        END { flush() }' $files)"
    # One-line entries: "deb [options] URI SUITE COMPONENTS".
    list="$(cat /etc/apt/sources.list $(ls "$dir"/*.list 2>/dev/null | grep -v "/$own.list$") 2>/dev/null |
        awk -v suite="$codename" '
            $1 == "deb" {
                s = ($2 ~ /^\[/) ? 0 : 3
                if (s == 0) { for (i = 2; i <= NF; i++) if ($i ~ /\]$/) { s = i + 2; break } }
                if ($s == suite || index($s, suite "-") == 1) { sub(/^deb/, "deb-src"); print }
            }' || true)"
    if [ -z "$deb822" ] && [ -z "$list" ]; then
        echo "error: no Debian $codename archive found in apt's sources to add deb-src lines for" >&2
        return 1
    fi
    echo "Adding deb-src entries for Debian's source packages"
    [ -n "$deb822" ] && printf '%s\n' "$deb822" | as_root tee "$dir/$own.sources" >/dev/null
    [ -n "$list" ] && printf '%s\n' "$list" | as_root tee "$dir/$own.list" >/dev/null
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    known || { echo "error: Debian's source package $pkg $version is not in the archive" >&2; return 1; }
}

# debian_source PACKAGE VERSION DIR: unpacks Debian's source package of
# exactly that version into DIR (which must not exist yet) and prints the
# folder of the unpacked tree.
debian_source() {
    local pkg="$1" version="$2" dir="$3"
    ensure_packages dpkg-dev
    ensure_deb_src "$pkg" "$version"
    mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq --only-source "$pkg=$version" >"$dir/apt-source.log" 2>&1) || {
        cat "$dir/apt-source.log" >&2
        echo "error: apt-get source $pkg=$version failed" >&2
        return 1
    }
    local tree
    tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d -name "$pkg-*" | head -n1)"
    [ -n "$tree" ] || { echo "error: no source tree of $pkg in $dir" >&2; return 1; }
    echo "$tree"
}

# The licence of each library in the Windows zip that is not the program's:
# Qt's texts and notices (kept by scripts/build-qt-windows), libpng's, and
# Debian's copyright files of the MinGW runtime, zlib and the header-only
# libraries compiled into protowright-cli.
copy_windows_licences() {
    local out="$1"
    mkdir -p "$out/qt" "$out/libpng" "$out/mingw-w64-runtime"
    cp -R "$(windows_qt_prefix)/licenses/." "$out/qt/"
    cp -R "$(windows_png_prefix)/licenses/." "$out/libpng/"
    cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright \
        "$out/mingw-w64-runtime/gcc-runtime-copyright.txt"
    cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$out/mingw-w64-runtime/winpthreads-copyright.txt"
    cp /usr/share/doc/libz-mingw-w64-dev/copyright "$out/zlib-copyright.txt"
    cp /usr/share/doc/libcli11-dev/copyright "$out/cli11-copyright.txt"
    cp /usr/share/doc/nlohmann-json3-dev/copyright "$out/nlohmann-json-copyright.txt"
}

# Makes build-windows/protowright-<version>-windows-x64.zip from a release
# build in build-windows/package, then checks it under Wine.
package_windows() {
    prepare_windows_build
    ensure_packages "${WINDOWS_ZIP_PACKAGES[@]}"
    local dir="$ROOT/build-windows/package"
    configure_and_build windows-package "$dir"
    local version
    version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")"
    local name="protowright-$version-windows-x64"
    local stage="$dir/stage"
    rm -rf "$stage"
    cmake --install "$dir" --prefix "$stage/$name" >/dev/null
    # Symbol tables are of no use to users.
    x86_64-w64-mingw32-strip --strip-unneeded "$stage/$name"/*.exe
    copy_windows_licences "$stage/$name/licenses"
    local zip="$ROOT/build-windows/$name.zip"
    rm -f "$zip"
    (cd "$stage" && zip -q -r -X "$zip" "$name")
    "$ROOT/scripts/check-windows-zip" "$zip" "$dir"
    echo "Package: $zip"
}
