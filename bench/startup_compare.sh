#!/usr/bin/env bash
# Start-up beside a small GTK editor: both programs run under Xvfb and openbox, 5 interleaved warm runs
# each with a fresh HOME; measured from exec to the main window viewable with its title, and the peak
# resident memory (VmHWM) 2 s later. Prints the medians and whether quarrdev keeps within 1.5 times the
# editor's time and 64 MiB. Usage: bench/startup_compare.sh [build folder] (default build/).
set -euo pipefail

build=${1:-build}
quarrdev="$build/bin/quarrdev"
runs=5

need() { command -v "$1" >/dev/null 2>&1; }
if ! need geany || ! need openbox || ! need xwininfo || ! need Xvfb; then
    if [ "$(id -u)" = 0 ] && need apt-get; then
        apt-get install -y geany openbox x11-utils xvfb >/dev/null
    else
        echo "startup_compare: needs geany, openbox, x11-utils and xvfb; skipped" >&2
        exit 0
    fi
fi
[ -x "$quarrdev" ] || { echo "startup_compare: $quarrdev not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
sleep 1

now_ms() { date +%s%3N; }

# One run: prints "<ms> <KiB>" for a program whose main window title contains $2.
run_once() {
    local title=$1
    shift
    local home="$work/home$RANDOM"
    mkdir -p "$home"
    local start end pid
    start=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$@" >/dev/null 2>&1 &
    pid=$!
    while :; do
        # A program may own several windows with the title (unmapped helpers first): any viewable one counts.
        local id viewable=0
        for id in $(xwininfo -root -tree 2>/dev/null | grep -F -- "$title" | awk '{print $1}'); do
            if xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then viewable=1; break; fi
        done
        [ "$viewable" = 1 ] && break
        kill -0 "$pid" 2>/dev/null || { echo "startup_compare: $1 ended early" >&2; return 1; }
        sleep 0.005
    done
    end=$(now_ms)
    sleep 2
    local hwm
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$((end - start)) $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# A warm-up run of each, then the interleaved runs.
run_once "Geany" geany >/dev/null
run_once "Quarr" "$quarrdev" >/dev/null
: >"$work/geany" && : >"$work/quarr"
for _ in $(seq "$runs"); do
    run_once "Geany" geany >>"$work/geany"
    run_once "Quarr" "$quarrdev" >>"$work/quarr"
done

geany_ms=$(cut -d' ' -f1 "$work/geany" | median)
quarr_ms=$(cut -d' ' -f1 "$work/quarr" | median)
geany_kib=$(cut -d' ' -f2 "$work/geany" | median)
quarr_kib=$(cut -d' ' -f2 "$work/quarr" | median)
echo "geany:    ${geany_ms} ms, VmHWM ${geany_kib} KiB"
echo "quarrdev: ${quarr_ms} ms, VmHWM ${quarr_kib} KiB"
ok=1
[ $((quarr_ms * 2)) -le $((geany_ms * 3)) ] || { echo "quarrdev takes more than 1.5 times as long"; ok=0; }
[ "$quarr_kib" -le $((64 * 1024)) ] || { echo "quarrdev uses more than 64 MiB"; ok=0; }
[ "$ok" = 1 ] && echo "within the goals"
