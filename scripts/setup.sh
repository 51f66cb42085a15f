#!/usr/bin/env bash
# One entry point for users, developers and CI.
#   scripts/setup.sh run    install what is missing, build, start the standalone program
#   scripts/setup.sh test   install what is missing, build, run every test
#   scripts/setup.sh build  install what is missing and build
#   scripts/setup.sh fuzz [SECONDS]  build the fuzz targets with libFuzzer and run each for a while (default 60 s)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DRAVOK_BUILD_DIR:-$ROOT/build}"
# The unit and host tests once more, with AddressSanitizer, UndefinedBehaviorSanitizer and JUCE's assertions.
SANITIZER_BUILD="${DRAVOK_SANITIZER_BUILD_DIR:-$BUILD-sanitizers}"
FUZZ_BUILD="${DRAVOK_FUZZ_BUILD_DIR:-$BUILD-fuzz}"
export DRAVOK_CACHE="${DRAVOK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravok}"
JOBS="${DRAVOK_JOBS:-$(nproc)}"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config dpkg-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev libxrender-dev
    zlib1g-dev libpng-dev libjpeg-dev
    libgtest-dev libbenchmark-dev
    libxtst-dev xvfb xauth x11-utils imagemagick jackd2 xdotool
)

current_step=""
step() { current_step="$*"; printf '\n==> %s\n' "$*"; }
trap 'status=$?; [ $status -eq 0 ] || printf "\nFAILED (exit %d) at step: %s\n" "$status" "$current_step" >&2' EXIT

install_packages() {
    step "checking system packages"
    local missing=()
    local p
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        step "installing ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

fetch_sources() {
    step "fetching JUCE 8 source (Debian trixie source package)"
    JUCE_DIR="$("$ROOT/scripts/fetch-sources.sh" juce | tail -n 1)"
    echo "JUCE tree: $JUCE_DIR"
}

configure() {
    if [ ! -f "$BUILD/build.ninja" ]; then
        step "configuring"
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAVOK_JUCE_DIR="$JUCE_DIR"
    fi
}

# Builds one of the instrumented configurations: a build folder, the targets (all when empty), cmake options.
build_instrumented() {
    local dir="$1" targets="$2"
    shift 2
    if [ ! -f "$dir/build.ninja" ]; then
        step "configuring $dir"
        cmake -S "$ROOT" -B "$dir" -G Ninja -DDRAVOK_JUCE_DIR="$JUCE_DIR" -DDRAVOK_SANITIZERS=ON \
            -DDRAVOK_BUILD_BENCH=OFF "$@"
    fi
    # The instrumented compiler needs up to 2 GB for one of the framework's larger files.
    local available jobs="$JOBS"
    available=$(awk '/MemAvailable/ { print int($2 / 2097152) }' /proc/meminfo)
    [ "$available" -ge 1 ] || available=1
    [ "$jobs" -le "$available" ] || jobs="$available"
    step "building $dir ($jobs jobs)"
    # shellcheck disable=SC2086
    cmake --build "$dir" --parallel "$jobs" ${targets:+--target $targets}
}

build() {
    install_packages
    fetch_sources
    configure
    step "building"
    cmake --build "$BUILD" --parallel "$JOBS" ${1:+--target "$@"}
}

case "${1:-}" in
    build)
        build
        ;;
    run)
        build Dravok_Standalone
        step "starting Dravok"
        exec "$BUILD/Dravok_artefacts/Release/Standalone/Dravok"
        ;;
    test)
        build
        step "fetching and building Steinberg's validator"
        "$ROOT/scripts/build-validator.sh"
        step "running every test"
        "$ROOT/scripts/run-tests.sh" "$BUILD"
        build_instrumented "$SANITIZER_BUILD" "DravokTests DravokHostTest DravokHostStateFuzz DravokPresetFileFuzz"
        step "running the unit and host tests with the sanitizers and JUCE's assertions"
        "$ROOT/scripts/run-tests.sh" "$SANITIZER_BUILD"
        ;;
    fuzz)
        install_packages clang-14 libclang-rt-14-dev
        fetch_sources
        CC=clang-14 CXX=clang++-14 build_instrumented "$FUZZ_BUILD" \
            "DravokHostStateFuzz DravokPresetFileFuzz DravokFuzzSeeds" -DDRAVOK_LIBFUZZER=ON
        seconds="${2:-60}"
        corpus="$ROOT/tests/fuzz/corpus"
        step "writing the seeds from the processor's own saved files"
        "$FUZZ_BUILD/tests/fuzz/DravokFuzzSeeds" "$corpus"
        for target in host-state preset-file; do
            binary="$FUZZ_BUILD/tests/fuzz/Dravok$(echo "$target" | sed -E 's/(^|-)(.)/\U\2/g')Fuzz"
            step "fuzzing the $target for $seconds s (new inputs go into $corpus/$target)"
            mkdir -p "$FUZZ_BUILD/findings/$target"
            "$binary" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 -max_len=4096 \
                -artifact_prefix="$FUZZ_BUILD/findings/$target/" "$corpus/$target" \
                "$ROOT/tests/fuzz/reproducers/$target"
        done
        echo "Findings (none when the run ended without a crash): $FUZZ_BUILD/findings"
        ;;
    *)
        echo "usage: $0 run|test|build|fuzz [SECONDS]" >&2
        exit 2
        ;;
esac
