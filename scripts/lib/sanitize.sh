# The sanitizer build (ASan and UBSan, clang) and its fuzz targets, shared by scripts/test
# and scripts/fuzz. Source after common.sh.
#
# One folder, build-asan/ (KC_ASAN_BUILD_DIR), holds the tests and the fuzz targets, built
# with clang 14 at -O0; no benchmarks, and the generated content (sounds, voices, art, font)
# is read from the normal build's content folder rather than made again.

kc_asan_build_dir="${KC_ASAN_BUILD_DIR:-build-asan}"
[[ $kc_asan_build_dir == /* ]] || kc_asan_build_dir="$kc_root/$kc_asan_build_dir"
kc_fuzz_dir="$kc_root/fuzz"
# Sanitized test programs take over 2.5 GB each to link: a few links at a time, whatever the
# number of compile jobs, keep a many-core machine from running out of memory.
kc_asan_links="${KC_ASAN_LINKS:-2}"

# What the sanitizers do on a finding: stop with a stack. LSan leaves out the GL driver's
# allocations, which it never frees before exit (scripts/lsan.supp names its libraries).
kc_sanitizer_env() {
    [[ -z ${kc_sanitizer_env_set:-} ]] || return 0
    kc_sanitizer_env_set=1
    export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
    export LSAN_OPTIONS="suppressions=$kc_root/scripts/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# SDL loads the GL driver (glvnd's EGL, Mesa's EGL, the gallium driver) and unloads it at
# the end of a test: LSan then finds the driver's memory unreachable, with no library to
# name. Loaded from the start they stay until exit, and what they hold is reachable.
kc_gl_driver_preload() {
    local libs=() lib dir
    for lib in libEGL.so.1 libEGL_mesa.so.0; do
        lib=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64|x32|aarch64|64bit/ { print $NF; exit }')
        [[ -n $lib && -f $lib ]] && libs+=("$lib")
    done
    for dir in /usr/lib/*/dri /usr/lib/dri; do
        [[ -f $dir/swrast_dri.so ]] && libs+=("$dir/swrast_dri.so") && break
    done
    local IFS=:
    printf '%s' "${libs[*]}"
}

# ctest over the sanitizer build, with the driver preloaded for the GL tests.
kc_asan_ctest() {
    kc_sanitizer_env
    local preload
    preload=$(kc_gl_driver_preload)
    LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}" "$@"
}

kc_asan_configure() {
    # -O0: on a 2-core CI machine the build is most of this stage's time, and -O0 compiles
    # about a fifth faster than -O1 while the tests still run in about a minute.
    local flags="-O0 -gline-tables-only -DNDEBUG"
    # LLVM's linker: the sanitized test programs are large, and bfd takes several times as
    # long and as much memory to link them.
    local linker=()
    command -v ld.lld >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
    # Warnings are the normal build's business (g++); clang's own would only differ.
    CC=clang-14 CXX=clang++-14 cmake -S "$kc_root" -B "$kc_asan_build_dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" "${linker[@]}" -DKC_WERROR=OFF -DKC_BUILD_BENCH=OFF \
        -DKC_BUILD_FUZZ=ON -DKC_PREBUILT_CONTENT="$kc_build_dir/content" \
        -DCMAKE_JOB_POOLS="link=$kc_asan_links" -DCMAKE_JOB_POOL_LINK=link "${kc_cmake_args[@]}"
}

# The kinds of file with a fuzz target: fuzz/fuzz_<kind>.cpp.
kc_fuzz_kinds() {
    local f
    for f in "$kc_fuzz_dir"/fuzz_*.cpp; do
        f=${f##*/fuzz_}
        [[ $f == content.cpp ]] || echo "${f%.cpp}"
    done
}

# kc_asan_build [TARGET...]: configures and builds (everything without targets).
kc_asan_build() {
    kc_asan_configure || return
    local targets=() t
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$kc_asan_build_dir" -j "$kc_jobs" "${targets[@]}"
}

# Runs every fuzz target once over each input of its saved corpus, fuzz/corpus/<kind>/:
# what crashed once and was fixed stays fixed.
kc_fuzz_replay() {
    kc_sanitizer_env
    local kind inputs=() failed=() log
    log=$(mktemp)
    for kind in $(kc_fuzz_kinds); do
        mapfile -t inputs < <(find "$kc_fuzz_dir/corpus/$kind" -type f 2>/dev/null | sort)
        if [[ ${#inputs[@]} -eq 0 ]]; then
            kc_say "fuzz-replay: no saved corpus in fuzz/corpus/$kind"
            failed+=("$kind")
            continue
        fi
        if "$kc_asan_build_dir/fuzz/fuzz_$kind" "${inputs[@]}" >"$log" 2>&1; then
            printf '   %-18s %4d inputs ok\n' "$kind" "${#inputs[@]}" >&2
        else
            cat "$log" >&2
            kc_say "fuzz-replay: fuzz_$kind failed on its saved corpus (above)"
            failed+=("$kind")
        fi
    done
    rm -f "$log"
    [[ ${#failed[@]} -eq 0 ]]
}
