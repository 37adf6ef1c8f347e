# Helpers shared by the scripts in scripts/. Source this file; it only defines things.
#
# Settings read from the environment (all optional):
#   KC_BUILD_DIR      native build folder, default build
#   KC_WEB_BUILD_DIR  web (wasm) build folder, default build-web
#   KC_CMAKE_ARGS     extra arguments for both configure steps, split on spaces,
#                     e.g. KC_CMAKE_ARGS='-DKC_SKIP_DIRS=render;audio'
#   KC_JOBS           parallel jobs, default: the number of cores
#   KC_UNITY          1: each target's sources are compiled a batch at a time (CMake's unity
#                     build), which takes a clean build a fraction of the CPU time; 0: one
#                     file at a time, which rebuilds less after a small change. Default: 1 in
#                     CI, 0 otherwise
#   KC_WERROR         1: warnings become errors (scripts/test --werror sets it for the
#                     builds it starts, scripts/play's among them)
#   CI                set (and not 0/false) in CI: warnings become errors

kc_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
kc_build_dir="${KC_BUILD_DIR:-build}"
kc_web_build_dir="${KC_WEB_BUILD_DIR:-build-web}"
[[ $kc_build_dir == /* ]] || kc_build_dir="$kc_root/$kc_build_dir"
[[ $kc_web_build_dir == /* ]] || kc_web_build_dir="$kc_root/$kc_web_build_dir"
kc_jobs="${KC_JOBS:-$(nproc 2>/dev/null || echo 2)}"
read -r -a kc_cmake_args <<<"${KC_CMAKE_ARGS:-}"
# A folder list left in the cache by an earlier run must not go on leaving folders out.
[[ ${KC_CMAKE_ARGS:-} == *KC_SKIP_DIRS* ]] || kc_cmake_args+=(-DKC_SKIP_DIRS=)

# A path as the user would type it from the repository's root.
kc_show() { printf '%s' "${1#"$kc_root"/}"; }

kc_say() { printf '%s: %s\n' "${kc_script:-kitchen-clock}" "$*" >&2; }
kc_die() {
    kc_say "$*"
    exit 1
}

kc_is_ci() {
    case "${CI:-}" in
        "" | 0 | false | FALSE | no) return 1 ;;
        *) return 0 ;;
    esac
}

# Whether warnings are errors in the builds: in CI, or when asked with KC_WERROR=1.
kc_werror() { kc_is_ci || [[ ${KC_WERROR:-0} == 1 ]]; }

# The unity build's setting goes first, so that one in KC_CMAKE_ARGS wins. Passed either way:
# a folder once built for CI goes back to one file at a time.
kc_unity=OFF
if [[ ${KC_UNITY:-} == 1 ]] || { [[ -z ${KC_UNITY:-} ]] && kc_is_ci; }; then kc_unity=ON; fi
# Batches of 16 parse the common headers half as often as CMake's 8, for about an eighth less
# CPU in all (still several batches per large target, for machines with more cores).
kc_cmake_args=(-DCMAKE_UNITY_BUILD="$kc_unity" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 "${kc_cmake_args[@]}")

# Runs a command as root: directly when we are root, else through sudo (which may ask for the
# password on a terminal; without one it must not block).
kc_as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        if [[ -t 0 ]]; then sudo "$@"; else sudo -n "$@"; fi
    else
        kc_say "need root for: $*"
        kc_say "run this script as root, or install sudo"
        return 1
    fi
}

# CPU seconds used so far by this script and the children it waited for (user and system,
# from /proc; 0 where there is none).
kc_cpu_seconds() {
    local ticks
    ticks=$(getconf CLK_TCK 2>/dev/null || echo 100)
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%.1f", ($12 + $13 + $14 + $15) / t }' \
        "/proc/$$/stat" 2>/dev/null || printf '0'
}

# kc_stage NAME COMMAND...: runs one stage and prints one line with its wall and CPU time
# (CPU counts for a machine with fewer cores: on 2 cores a stage takes about CPU / 2) and its
# outcome. Returns the command's status; the caller decides whether to go on.
kc_stage_lines=()
kc_stage() {
    local name=$1 start=$EPOCHREALTIME cpu_start rc=0
    cpu_start=$(kc_cpu_seconds)
    shift
    "$@" || rc=$?
    local line
    line=$(awk -v a="$start" -v b="$EPOCHREALTIME" -v c="$cpu_start" -v d="$(kc_cpu_seconds)" \
        -v n="$name" -v rc="$rc" \
        'BEGIN { printf "%-16s %7.1f s %8.1f CPU-s  %s", n, b - a, d - c, (rc == 0 ? "ok" : "FAILED (" rc ")") }')
    kc_stage_lines+=("$line")
    printf '== %s\n' "$line" >&2
    return "$rc"
}

kc_stage_summary() {
    local line
    printf '== stage timings (wall, CPU)\n' >&2
    for line in "${kc_stage_lines[@]}"; do printf '   %s\n' "$line" >&2; done
}
