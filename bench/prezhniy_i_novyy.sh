#!/usr/bin/env bash
# The mirroring and listing benchmarks of two builds (an earlier commit's and
# this one's) in alternating rounds, to show a change made nothing slower:
#   bench/prezhniy_i_novyy.sh <earlier build folder> <this build folder> [rounds]
# Per round it takes bench_ekran's median ratio of our time per frame to the
# ffmpeg command's (so a slower moment of the machine counts on both sides)
# and bench_faily's median parse-and-sort time per 10,000 entries, then prints
# the median of new / earlier over the rounds with its spread.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 <earlier build> <this build> [rounds]" >&2; exit 2; }
prezhniy=$(realpath "$1")
novyy=$(realpath "$2")
raundov=${3:-5}
koren=$(cd "$(dirname "$0")/.." && pwd)

# A benchmark's figure: the number after `metka` on the line holding `stroka`.
cifra() { # <build> <benchmark> <line text> <label>
  "$koren/scripts/v_seti.sh" "$1/bench/$2" </dev/null 2>/dev/null |
    awk -v s="$3" -v m="$4" 'index($0, s) { t = substr($0, index($0, m) + length(m)); sub(/^ +/, "", t); split(t, c, /[ ,]/); print c[1]; exit }'
}

declare -A figury=(
  [ekran]="ekran/bench_ekran|ratio ours / ffmpeg|median"
  [faily]="faily/bench_faily|parse + sort + |ours median"
)
declare -A znacheniya
for raund in $(seq 1 "$raundov"); do
  if (( raund % 2 )); then poryadok="prezhniy novyy"; else poryadok="novyy prezhniy"; fi
  for imya in ekran faily; do
    IFS='|' read -r bench stroka metka <<<"${figury[$imya]}"
    for kto in $poryadok; do
      if [ "$kto" = prezhniy ]; then papka=$prezhniy; else papka=$novyy; fi
      # The previous run's sound server and stand-ins wind down meanwhile.
      sleep 5
      z=$(cifra "$papka" "$bench" "$stroka" "$metka")
      [ -n "$z" ] || { echo "$bench in $papka printed no figure" >&2; exit 1; }
      znacheniya[$imya,$kto]+="$z "
      echo "round $raund: $imya $kto $z"
    done
  done
done

for imya in ekran faily; do
  python3 - "$imya" "${znacheniya[$imya,prezhniy]}" "${znacheniya[$imya,novyy]}" <<'EOF'
import statistics, sys
imya, p, n = sys.argv[1], [float(x) for x in sys.argv[2].split()], [float(x) for x in sys.argv[3].split()]
otn = sorted(b / a for a, b in zip(p, n))
edinica = "ratio to ffmpeg" if imya == "ekran" else "ms per 10,000"
print(f"{imya}: earlier median {statistics.median(p):.3f}, this median {statistics.median(n):.3f} ({edinica}); "
      f"this / earlier median {statistics.median(otn):.3f} (spread {otn[0]:.3f}..{otn[-1]:.3f}, {len(otn)} rounds)")
EOF
done
