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
# of CMakePresets.json (default, sanitize, fuzz, windows) when it has not been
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
# to run its programs, the GoogleTest sources to build for that target, and
# zlib built for it.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 googletest
                  libz-mingw-w64-dev)

# Cross-builds the core and its tests for 64-bit Windows in build-windows/ and
# runs them under Wine, in a Wine prefix of their own that is removed after.
run_windows_tests() {
    ensure_packages "${WINDOWS_PACKAGES[@]}"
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
    # Unoptimised (the preset's Debug): it compiles in half the time, and the
    # tests' time goes to starting Wine. The preset finds GoogleTest in $gtest.
    configure_and_build windows "$dir/build"

    local wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver64
    WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/protowright-wine.XXXXXX")"
    export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
    # No Mono or Gecko installer dialogs, and no display: the tests need neither.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
    # Expanded now: the trap runs after this function has returned.
    trap "'$wineserver' -k 2>/dev/null || true; rm -rf '$WINEPREFIX'" EXIT
    # One server for the whole run, instead of one per test program.
    "$wineserver" -p
    "$wine" wineboot --init >/dev/null 2>&1
    run_tests windows
}
