#!/usr/bin/env bash
# Fetches Debian's trixie source packages for JUCE and the VST3 SDK into a cache
# folder, through a private apt configuration on the machine's own mirror.
# Applies the project's patches/juce-*.patch to the JUCE tree. Nothing is installed on the system.
# Prints the unpacked trees' paths.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JUCE_VERSION="${JUCE_VERSION:-8.0.6+ds-2}"
CACHE="${DRAVOK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/dravok}"
APT_DIR="$CACHE/apt"

step() { printf '\n==> %s\n' "$*"; }
fail() { printf 'FAILED: %s\n' "$*" >&2; exit 1; }

mirror() {
    # The first Debian mirror the machine's own apt sources use.
    local uri
    uri=$(grep -hoE '^(URIs:|deb(-src)?)[[:space:]]+(\[[^]]*\][[:space:]]+)?[a-z]+://[^ ]+' \
            /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list 2>/dev/null |
          grep -oE '[a-z]+://[^ ]+/debian/?$' | head -n 1 || true)
    [ -n "$uri" ] || fail "no Debian mirror found under /etc/apt"
    echo "${uri%/}"
}

apt_private() {
    apt-get -o Dir::Etc::sourcelist="$APT_DIR/sources.list" \
            -o Dir::Etc::sourceparts="$APT_DIR/sources.list.d" \
            -o Dir::State::Lists="$APT_DIR/lists" \
            -o Dir::Cache::archives="$APT_DIR/archives" \
            -o APT::Get::List-Cleanup=0 "$@"
}

prepare_apt() {
    mkdir -p "$APT_DIR/lists/partial" "$APT_DIR/sources.list.d" "$APT_DIR/archives/partial"
    local want="deb-src $(mirror) trixie main"
    if [ ! -s "$APT_DIR/sources.list" ] || [ "$(cat "$APT_DIR/sources.list")" != "$want" ] ||
       [ -z "$(ls "$APT_DIR/lists" | grep -i sources || true)" ]; then
        echo "$want" > "$APT_DIR/sources.list"
        step "apt-get update (private trixie source list)"
        apt_private update -qq || fail "apt-get update of the private trixie source list"
    fi
}

# The project's own patches to the JUCE tree, after Debian's. A tree that has a patch already (this cache
# may have been unpacked before the patch existed) is left as it is; one it does not apply to stops the setup.
patch_juce() {
    local dest="$1" p name
    for p in "$ROOT"/patches/juce-*.patch; do
        name="$(basename "$p")"
        if patch -d "$dest" -p1 -R -f -s --dry-run < "$p" >/dev/null 2>&1; then continue; fi
        patch -d "$dest" -p1 -N -f -s --dry-run < "$p" >/dev/null 2>&1 ||
            fail "patches/$name does not apply to $dest (neither applied nor applicable; unpack it afresh by deleting it)"
        step "applying patches/$name" >&2
        patch -d "$dest" -p1 -N -f -s --no-backup-if-mismatch < "$p" >&2 || fail "applying patches/$name to $dest"
    done
}

fetch_juce() {
    local dest="$CACHE/juce-$JUCE_VERSION"
    if [ ! -f "$dest/.unpacked" ]; then
        prepare_apt
        local work="$CACHE/dl-juce"
        rm -rf "$work" "$dest"; mkdir -p "$work"
        step "downloading juce=$JUCE_VERSION source" >&2
        (cd "$work" && apt_private source --download-only "juce=$JUCE_VERSION" >&2) || fail "apt-get source juce=$JUCE_VERSION"
        step "unpacking juce with Debian's patches" >&2
        (cd "$work" && dpkg-source -x --no-check ./*.dsc "$dest" >&2) || fail "dpkg-source -x juce"
        touch "$dest/.unpacked"
        rm -rf "$work"
    fi
    patch_juce "$dest"
    echo "$dest"
}

fetch_vst3sdk() {
    local dest="$CACHE/vst3sdk"
    if [ -f "$dest/.unpacked" ]; then echo "$dest"; return; fi
    prepare_apt
    local work="$CACHE/dl-vst3sdk"
    rm -rf "$work" "$dest"; mkdir -p "$work" "$dest"
    step "downloading vst3sdk source" >&2
    (cd "$work" && apt_private source --download-only --tar-only vst3sdk >&2) || fail "apt-get source vst3sdk"
    step "unpacking vst3sdk" >&2
    local main
    main=$(ls "$work"/vst3sdk_*.orig.tar.* | head -n 1)
    tar -xf "$main" -C "$dest" --strip-components=1
    local comp
    for comp in base pluginterfaces public-sdk cmake; do
        local tarball
        tarball=$(ls "$work"/vst3sdk_*.orig-"$comp".tar.* 2>/dev/null | head -n 1) || true
        [ -n "$tarball" ] || fail "vst3sdk component $comp missing"
        local target="$comp"
        [ "$comp" = public-sdk ] && target=public.sdk
        rm -rf "${dest:?}/$target"; mkdir -p "$dest/$target"
        tar -xf "$tarball" -C "$dest/$target" --strip-components=1
    done
    # Only the validator is built; the GUI hosting samples would need GTK and gtkmm.
    rm -rf "$dest/public.sdk/samples/vst-hosting/editorhost" "$dest/public.sdk/samples/vst-hosting/audiohost"
    touch "$dest/.unpacked"
    rm -rf "$work"
    echo "$dest"
}

case "${1:-juce}" in
    juce) fetch_juce ;;
    vst3sdk) fetch_vst3sdk ;;
    *) fail "usage: $0 [juce|vst3sdk]" ;;
esac
