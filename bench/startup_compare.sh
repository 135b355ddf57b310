#!/usr/bin/env bash
# Start-up beside a small GTK editor: both programs run under Xvfb and openbox, 7 interleaved runs each;
# a first start with an empty HOME (quarrdev registers its file types then) and a second start with the
# same HOME, measured from exec to the main window viewable with its title, and the peak resident memory
# (VmHWM) 2 s later; then each program's idle main window, whose main thread's wake-ups (context
# switches in /proc) are counted over 30 s. Prints the medians and whether quarrdev's first start keeps
# within 1.2 times the editor's, its second within the editor's, its memory within 60 MiB and its idle
# wake-ups within the editor's. Usage: bench/startup_compare.sh [build folder] (default build/).
set -euo pipefail

build=${1:-build}
quarrdev="$build/bin/quarrdev"
runs=7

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

# One run in the HOME $1: prints "<ms> <KiB>" for a program whose main window title contains $2. With
# $IDLE_SECONDS set, prints instead the main thread's context switches over that many seconds, counted
# from 15 s after the window shows (quarrdev's welcome page starts its web engine once the window has
# been drawn, which takes seconds on a loaded machine: idle is what follows).
run_once() {
    local home=$1 title=$2
    shift 2
    mkdir -p "$home"
    local start end pid
    start=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" "$@" >/dev/null 2>&1 &
    pid=$!
    while :; do
        # A program may own several windows with the title (unmapped helpers first): any viewable one counts.
        local id viewable=0
        for id in $(xwininfo -root -tree 2>/dev/null | grep -F -- "$title" | awk '{print $1}'); do
            if xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable"; then viewable=1; break; fi
        done
        [ "$viewable" = 1 ] && break
        kill -0 "$pid" 2>/dev/null || { echo "startup_compare: $title ended early" >&2; return 1; }
        sleep 0.005
    done
    end=$(now_ms)
    if [ -n "${IDLE_SECONDS:-}" ]; then
        sleep 15
        local before after
        before=$(switches "$pid")
        sleep "$IDLE_SECONDS"
        after=$(switches "$pid")
        echo "$((after - before))"
    else
        sleep 2
        echo "$((end - start)) $(awk '/VmHWM/ {print $2}' "/proc/$pid/status")"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# The context switches of a process's main thread so far: each is one time it slept and woke.
switches() { awk '/ctxt_switches/ {n += $2} END {print n}' "/proc/$1/status"; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

# A warm-up run of each, then the interleaved runs: a first start with an empty HOME, then a second.
run_once "$work/warm-g" "Geany" geany >/dev/null
run_once "$work/warm-q" "Quarr" "$quarrdev" >/dev/null
for name in geany quarr; do : >"$work/$name-first" && : >"$work/$name-second"; done
for run in $(seq "$runs"); do
    run_once "$work/g$run" "Geany" geany >>"$work/geany-first"
    run_once "$work/q$run" "Quarr" "$quarrdev" >>"$work/quarr-first"
    run_once "$work/g$run" "Geany" geany >>"$work/geany-second"
    run_once "$work/q$run" "Quarr" "$quarrdev" >>"$work/quarr-second"
done
geany_idle=$(IDLE_SECONDS=30 run_once "$work/g1" "Geany" geany)
quarr_idle=$(IDLE_SECONDS=30 run_once "$work/q1" "Quarr" "$quarrdev")

for kind in first second; do
    for name in geany quarr; do
        declare "${name}_${kind}_ms=$(cut -d' ' -f1 "$work/$name-$kind" | median)"
        declare "${name}_${kind}_kib=$(cut -d' ' -f2 "$work/$name-$kind" | median)"
    done
done
echo "first start (empty HOME): geany ${geany_first_ms} ms, quarrdev ${quarr_first_ms} ms"
echo "second start:             geany ${geany_second_ms} ms, quarrdev ${quarr_second_ms} ms"
echo "VmHWM (second start):     geany ${geany_second_kib} KiB, quarrdev ${quarr_second_kib} KiB"
echo "idle wake-ups in 30 s:    geany ${geany_idle}, quarrdev ${quarr_idle}"

goal() { if [ "$2" = 1 ]; then echo "$1: goal met"; else echo "$1: goal not met"; fi; }
goal "first start within 1.2 times" "$([ $((quarr_first_ms * 5)) -le $((geany_first_ms * 6)) ] && echo 1)"
goal "second start within the editor's" "$([ "$quarr_second_ms" -le "$geany_second_ms" ] && echo 1)"
goal "memory within 60 MiB" "$([ "$quarr_second_kib" -le $((60 * 1024)) ] && echo 1)"
goal "idle wake-ups within the editor's" "$([ "$quarr_idle" -le "$geany_idle" ] && echo 1)"
