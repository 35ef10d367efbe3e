#!/usr/bin/env bash
# The mirroring and listing benchmarks of two builds (an earlier commit's and
# this one's) in alternating rounds, to show a change made nothing slower:
#   bench/prezhniy_i_novyy.sh <earlier build folder> <this build folder> [rounds] [ekran|faily]
# Each round runs bench_ekran and bench_faily once per build, the order of the
# builds alternating, and reads each figure below from the output: the time
# per frame as a ratio to the ffmpeg command's (so a slower moment of the
# machine counts on both sides), a frame's latency, the sound's delay, peak
# memory, and the listing's parse-and-sort time. It prints, per figure, the
# median of new / earlier over the rounds with its spread. The listing's time
# is taken with glibc's malloc thresholds fixed: left dynamic they follow the
# process's earlier allocations, so two builds doing the same work (equal
# instruction counts) can differ by a fifth in page faults and by 5 % in time.
# Its memory is taken in a run of its own with the thresholds the program
# runs with: with trimming held off, the peak counts freed memory that the
# benchmark's own rounds leave behind.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <earlier build> <this build> [rounds]" >&2; exit 2; }
prezhniy=$(realpath "$1")
novyy=$(realpath "$2")
raundov=${3:-5}
vybrannye=${4:-ekran faily}
koren=$(cd "$(dirname "$0")/.." && pwd)
vyvody=$(mktemp -d)
trap 'rm -rf "$vyvody"' EXIT

# A figure: the number after `metka` on the first line holding `stroka`.
cifra() { # <output file> <line text> <label>
  awk -v s="$2" -v m="$3" 'index($0, s) { t = substr($0, index($0, m) + length(m)); sub(/^ +/, "", t); split(t, c, /[ ,]/); print c[1]; exit }' "$1"
}

# name|benchmark|line text|label
figury=(
  "ekran: ours / ffmpeg per frame|ekran/bench_ekran|ratio ours / ffmpeg|median"
  "ekran: latency median, ms|ekran/bench_ekran|latency header -> installed at 60 fps, median|median"
  "ekran: latency p99, ms|ekran/bench_ekran|latency header -> installed at 60 fps, p99|p99"
  "ekran: sound arrival -> played, ms|ekran/bench_ekran|sound, arrival -> played|median"
  "ekran: peak memory, MB|ekran/bench_ekran|peak memory (whole process|):"
  "faily: ms per 10,000 entries|faily/bench_faily|parse + sort + |ours median"
  "faily: peak memory, MB|faily/bench_faily:pamyat|peak memory:|memory:"
)
declare -A znacheniya
for raund in $(seq 1 "$raundov"); do
  if (( raund % 2 )); then poryadok="prezhniy novyy"; else poryadok="novyy prezhniy"; fi
  for bench in ekran/bench_ekran faily/bench_faily faily/bench_faily:pamyat; do
    [[ " $vybrannye " == *" ${bench%%/*} "* ]] || continue
    tyunaby=
    [ "$bench" = faily/bench_faily ] && tyunaby=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=268435456
    for kto in $poryadok; do
      if [ "$kto" = prezhniy ]; then papka=$prezhniy; else papka=$novyy; fi
      # The previous run's sound server and stand-ins wind down meanwhile.
      sleep 5
      vyvod="$vyvody/${bench//[\/:]/_}.$kto"
      GLIBC_TUNABLES=$tyunaby "$koren/scripts/v_seti.sh" "$papka/bench/${bench%%:*}" </dev/null >"$vyvod" 2>/dev/null
      for f in "${figury[@]}"; do
        IFS='|' read -r imya b stroka metka <<<"$f"
        [ "$b" = "$bench" ] || continue
        z=$(cifra "$vyvod" "$stroka" "$metka")
        [ -n "$z" ] || { echo "$bench in $papka printed no figure for: $imya" >&2; exit 1; }
        znacheniya[$imya,$kto]+="$z "
        echo "round $raund: $imya: $kto $z"
      done
    done
  done
done

for f in "${figury[@]}"; do
  IFS='|' read -r imya _ <<<"$f"
  [ -n "${znacheniya[$imya,prezhniy]:-}" ] || continue
  python3 - "$imya" "${znacheniya[$imya,prezhniy]}" "${znacheniya[$imya,novyy]}" <<'PY'
import statistics, sys
imya, p, n = sys.argv[1], [float(x) for x in sys.argv[2].split()], [float(x) for x in sys.argv[3].split()]
otn = sorted(b / a for a, b in zip(p, n))
print(f"{imya}: earlier median {statistics.median(p):.3f}, this median {statistics.median(n):.3f}; "
      f"this / earlier median {statistics.median(otn):.3f} (spread {otn[0]:.3f}..{otn[-1]:.3f}, {len(otn)} rounds)")
PY
done
