#!/usr/bin/env bash
# A whole server build beside go alone: a generated server solution of 20,000 and 100,000 statement
# lines is built by `quarrdev @compile_sln:` (fresh copy of the solution, empty Go cache, no display),
# and the Go it generated is built by a plain `go build` with the same flags (fresh copy, empty Go
# cache), in 5 interleaved pairs per size. Prints the medians, the median ratio of the pairs, how
# quarrdev's time grew from the small to the large size, its peak resident memory per program line, and
# whether each goal was met: ratio at most 1.25 at both sizes, growth at most 5.5, peak at most 2 KB per
# line. The peak is quarrdev's own (its VmHWM, read while it runs): the maximum resident size of the
# whole process tree, printed beside it, is that of the go tools when they need more than quarrdev.
# With QUARR_BUILD_TIMES=1 in the environment quarrdev's step times of the last run are shown;
# BUILD_VS_GO_PAIRS=N takes N pairs instead of 5 for a quick look.
# Usage: bench/build_vs_go.sh [build folder] (default build/).
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
quarrdev="$build/bin/quarrdev"
pairs=${BUILD_VS_GO_PAIRS:-5}
[ -x "$quarrdev" ] || { echo "build_vs_go: $quarrdev not built" >&2; exit 1; }
command -v go >/dev/null || { echo "build_vs_go: go is not installed" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The solution of about $1 statement lines in folder $2: one server project whose main program has
# classes of methods that assign, compute, branch, loop and call; the start method calls the last method
# of every class, so that the front end keeps the whole program.
make_solution() {
    local lines=$1 folder=$2
    mkdir -p "$folder/big"
    cat > "$folder/samples.qsln" <<'EOF'
doc_format_version = 1
name = "大程序"
root_filter.name = "大程序"
root_filter.child_filter.num_child_filters = 1
root_filter.child_filter.filter1.type = "project"
root_filter.child_filter.filter1.project_file_name = "big\\big.qprj"
root_filter.child_filter.filter1.build_order = 0
EOF
    cat > "$folder/big/big.qprj" <<'EOF'
doc_format_version = 1
project_identifier = "tovik.qproject.pc.server.1"
settings.project.out_file_name = "bin/big"
root_filter.type = "project"
root_filter.name = "big"
root_filter.files.num_files = 1
root_filter.files.file1.file_name = "main.tsq"
root_filter.child_filter.num_child_filters = 1
root_filter.child_filter.filter1.name = "基本类库"
root_filter.child_filter.filter1.collapsed = true
root_filter.child_filter.filter1.group_file_name = "*plugins\\qprj_server\\classlib\\sys\\basic\\basic.qgrp"
EOF
    awk -v lines="$lines" -f "$here/server_program.awk" > "$folder/big/main.tsq"
}

# The per-user plugins folder of the HOME $1, where the class library's "*plugins" paths lead.
plugins_folder() { echo "$1/d/QuarrDev/视窗+安卓+服务器/简体中文/测试版/plugins"; }

# quarrdev's own peak resident KiB while the /usr/bin/time process $1 runs it: its VmHWM, which only
# grows, read until it ends (the last reading falls in the go build quarrdev waits for).
own_peak() {
    local timer=$1 child="" peak=0 value
    while [ -z "$child" ] && [ -e "/proc/$timer/status" ] &&
        ! grep -q '^State:[[:space:]]*Z' "/proc/$timer/status" 2>/dev/null; do
        child=$(pgrep -P "$timer" | head -1 || true)
        sleep 0.01
    done
    # The status has no VmHWM line once quarrdev has ended, and is gone once it is reaped.
    while [ -n "$child" ] && value=$(awk '/^VmHWM:/ {print $2}' "/proc/$child/status" 2>/dev/null) &&
        [ -n "$value" ]; do
        [ "$value" -gt "$peak" ] && peak=$value
        sleep 0.05
    done
    echo "$peak"
}

# One quarrdev build of a fresh copy of the solution $1 in the scratch folder $2: prints
# "<s> <quarrdev's peak KiB> <the process tree's peak KiB>".
quarrdev_build() {
    local solution=$1 scratch=$2 plugins
    plugins=$(plugins_folder "$scratch")
    mkdir -p "$plugins" "$scratch/run" && chmod 700 "$scratch/run"
    cp -r "$solution" "$plugins/s"
    local encoded
    encoded=$(printf '%s' 's\samples.qsln' | tr 'a-z\\' 'n-za-m|')
    /usr/bin/time -f "%e %M" -o "$scratch/time" env -u DISPLAY -u WAYLAND_DISPLAY HOME="$scratch" \
        XDG_DATA_HOME="$scratch/d" XDG_RUNTIME_DIR="$scratch/run" GOCACHE="$scratch/gocache" \
        "$quarrdev" "@compile_sln:$encoded" > "$scratch/out" 2> "$scratch/err" &
    local timer=$! own seconds tree
    own=$(own_peak "$timer")
    wait "$timer" || {
        echo "build_vs_go: quarrdev failed:" >&2
        cat "$scratch/out" "$scratch/err" >&2
        exit 1
    }
    read -r seconds tree < "$scratch/time"
    echo "$seconds $own $tree"
}

# go build of a fresh copy of the Go project $1 with an empty cache in $2, as quarrdev runs it: prints "<s>".
go_build() {
    local project=$1 scratch=$2
    mkdir -p "$scratch"
    cp -r "$project" "$scratch/p"
    (cd "$scratch/p" && /usr/bin/time -f "%e" -o "$scratch/time" env GOCACHE="$scratch/gocache" \
        go build -o "$scratch/bin" -ldflags="all=-s -w" ./main) || { echo "build_vs_go: go build failed" >&2; exit 1; }
    cat "$scratch/time"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
verdict() { if awk "BEGIN {exit !($1)}"; then echo "goal met"; else echo "goal not met"; fi; }

declare -A quarr_median
for lines in 20000 100000; do
    solution="$work/solution_$lines"
    make_solution "$lines" "$solution"
    program_lines=$(wc -l < "$solution/big/main.tsq")
    # A first build gives the generated Go project the go builds below take.
    quarrdev_build "$solution" "$work/first_$lines" > /dev/null
    project="$(plugins_folder "$work/first_$lines")/s/_int/big/release/project"
    : > "$work/quarr_$lines"; : > "$work/go_$lines"; : > "$work/ratio_$lines"; : > "$work/peak_$lines"
    : > "$work/tree_$lines"
    for ((pair = 1; pair <= pairs; ++pair)); do
        read -r quarr_s peak_kib tree_kib < <(quarrdev_build "$solution" "$work/q_${lines}_$pair")
        [ -n "${QUARR_BUILD_TIMES:-}" ] && [ "$pair" = "$pairs" ] && cat "$work/q_${lines}_$pair/err"
        rm -rf "$work/q_${lines}_$pair"
        go_s=$(go_build "$project" "$work/g_${lines}_$pair")
        rm -rf "$work/g_${lines}_$pair"
        echo "$quarr_s" >> "$work/quarr_$lines"
        echo "$go_s" >> "$work/go_$lines"
        awk -v q="$quarr_s" -v g="$go_s" 'BEGIN {print q / g}' >> "$work/ratio_$lines"
        echo "$peak_kib" >> "$work/peak_$lines"
        echo "$tree_kib" >> "$work/tree_$lines"
    done
    rm -rf "$work/first_$lines"
    quarr_median[$lines]=$(median < "$work/quarr_$lines")
    go_m=$(median < "$work/go_$lines")
    ratio=$(median < "$work/ratio_$lines")
    peak=$(median < "$work/peak_$lines")
    per_line=$(awk -v k="$peak" -v n="$program_lines" 'BEGIN {printf "%.2f", k / n}')
    tree=$(median < "$work/tree_$lines")
    tree_per_line=$(awk -v k="$tree" -v n="$program_lines" 'BEGIN {printf "%.2f", k / n}')
    echo "$lines statement lines ($program_lines program lines): quarrdev ${quarr_median[$lines]} s, go build $go_m s"
    echo "  ratio $ratio (goal <= 1.25): $(verdict "$ratio <= 1.25")"
    echo "  peak $peak KiB, $per_line KiB per line (goal <= 2): $(verdict "$per_line <= 2")"
    echo "  (the whole process tree with the go tools: $tree KiB, $tree_per_line KiB per line)"
done
growth=$(awk -v a="${quarr_median[20000]}" -v b="${quarr_median[100000]}" 'BEGIN {printf "%.2f", b / a}')
echo "growth 20000 -> 100000: $growth (goal <= 5.5): $(verdict "$growth <= 5.5")"
