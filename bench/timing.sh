# Timing helpers shared by the comparison scripts; source it after setting `runs`.

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

seconds() { # runs a command $runs times, prints the median wall time in seconds
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s.%N)
        "$@" >/dev/null
        end=$(date +%s.%N)
        echo "$end - $start" | bc -l
    done | median
}

peak_kb() { # the command's peak memory (max RSS) in KB, or "unknown" without GNU time
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1
    else
        echo unknown
    fi
}
