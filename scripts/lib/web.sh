# The web (wasm) build's steps, shared by scripts/test. Source after common.sh.
# cmake/web.cmake does the rest: the JSON include folder, GoogleTest for wasm, the optimiser.

kc_web_deps="$kc_web_build_dir/deps"

# Makes sure emscripten's JS optimiser finds acorn 8. Debian's node-acorn comes with the
# emscripten package; only without it is acorn installed from npm into the web build folder,
# once. Never fatal: cmake/web.cmake links without the optimiser when neither is there.
kc_web_acorn() {
    [[ -f /usr/share/nodejs/acorn/package.json ]] && return 0
    local prefix="$kc_web_build_dir/npm"
    [[ -f $prefix/node_modules/acorn/package.json ]] && return 0
    kc_say "installing the npm package acorn@8 into $(kc_show "$prefix") (emscripten's optimiser)"
    mkdir -p "$prefix"
    if ! npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error \
        --fetch-timeout=30000 --fetch-retries=1 acorn@8; then
        kc_say "warning: npm install acorn@8 failed; the web build links without the JS optimiser"
    fi
    return 0
}

kc_web_configure() {
    kc_web_acorn
    local werror=OFF
    kc_werror && werror=ON
    # The content tools are native programs: the web build packs the native build's content.
    emcmake cmake -S "$kc_root" -B "$kc_web_build_dir" -G Ninja \
        -DKC_BUILD_BENCH=OFF -DKC_WERROR="$werror" -DKC_PREBUILT_CONTENT="$kc_build_dir/content" \
        "${kc_cmake_args[@]}"
}

# Fetches Debian's box2d source package once and unpacks it into deps/box2d, where
# cmake/wasm_box2d.cmake picks it up (then re-run kc_web_configure). It uses apt lists of its
# own under deps/apt, made from the machine's deb entries as deb-src, so the machine's apt
# setup is left alone. Returns 1 with a warning when the source cannot be had.
kc_web_box2d_fetch() {
    local deps="$kc_web_deps"
    [[ -f $deps/box2d/include/box2d/box2d.h ]] && return 0
    local apt="$deps/apt"
    rm -rf "$apt" && mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/src"
    # deb822 stanzas and one-line entries, turned into source entries.
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] && sed -E 's/^Types:.*\bdeb\b.*/Types: deb-src/' "$f" >>"$apt/sources.sources" &&
            printf '\n' >>"$apt/sources.sources"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $f ]] && sed -nE 's/^deb[[:space:]]/deb-src /p' "$f" >>"$apt/sources.list"
    done
    mkdir -p "$apt/parts"
    [[ -f $apt/sources.sources ]] && mv "$apt/sources.sources" "$apt/parts/"
    touch "$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
        -o "Debug::NoLocking=1" -o "APT::Sandbox::User=root")
    # A source that has no deb-src side fails its part of the update; what counts is whether
    # box2d's source package can then be had.
    apt-get "${opts[@]}" -qq update >"$apt/update.log" 2>&1 || true
    if ! (cd "$apt/src" && apt-get "${opts[@]}" -qq source --download-only box2d) \
        >"$apt/source.log" 2>&1; then
        kc_say "warning: box2d's source package is not available (see $(kc_show "$apt")/*.log);" \
            "the web build needs it"
        return 1
    fi
    local tarballs=("$apt"/src/box2d_*.orig.tar.*)
    local tarball=${tarballs[0]}
    [[ -f $tarball ]] || {
        kc_say "warning: no box2d orig tarball in $(kc_show "$apt/src"); the web build needs it"
        return 1
    }
    rm -rf "$deps/box2d.tmp" && mkdir -p "$deps/box2d.tmp"
    if ! tar -xf "$tarball" -C "$deps/box2d.tmp" --strip-components=1; then
        kc_say "warning: could not unpack $(kc_show "$tarball"); the web build needs it"
        return 1
    fi
    rm -rf "$deps/box2d" && mv "$deps/box2d.tmp" "$deps/box2d"
    rm -rf "$apt"
    kc_say "Box2D sources for wasm: $(kc_show "$deps/box2d") ($(basename "$tarball"))"
}

# The npm package playwright-core, which drives Debian's chromium in the browser test;
# installed once into the web build folder (never a downloaded browser: it brings none).
kc_web_playwright() {
    local prefix="$kc_web_build_dir/npm"
    [[ -f $prefix/node_modules/playwright-core/package.json ]] && return 0
    kc_say "installing the npm package playwright-core into $(kc_show "$prefix") (the browser test)"
    mkdir -p "$prefix"
    npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error \
        --fetch-timeout=30000 --fetch-retries=2 playwright-core@1
}

# The web game in headless Chromium on a phone (tests/web/browser_test.mjs): screenshots and
# figures (first-frame times, frame rate in a step) under build-web/browser-test/.
kc_web_browser_test() {
    kc_web_playwright || return 1
    local out="$kc_web_build_dir/browser-test"
    rm -rf "$out"
    NODE_PATH="$kc_web_build_dir/npm/node_modules" node "$kc_root/tests/web/browser_test.mjs" \
        "$kc_web_build_dir/site" "$out" || return 1
    kc_say "browser test: screenshots in $(kc_show "$out")"
}
