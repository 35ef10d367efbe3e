#!/bin/sh
# The commit-msg hook against a table of messages: "ok" ones pass, the rest
# are refused.
set -u
hook="$(dirname "$0")/../../scripts/hooks/commit-msg"
fayl=$(mktemp)
trap 'rm -f "$fayl"' EXIT
oshibok=0

proverit() { # expected ("ok" or "no"), then the message (printf format)
    ozhidanie=$1
    shift
    printf "$@" > "$fayl"
    if LC_ALL=C "$hook" "$fayl" 2>/dev/null; then itog=ok; else itog=no; fi
    if [ "$itog" != "$ozhidanie" ]; then
        printf 'expected %s, got %s for: ' "$ozhidanie" "$itog"
        head -n 1 "$fayl"
        oshibok=$((oshibok + 1))
    fi
}

sem70=$(printf '%070d' 0)
proverit ok 'faily: a subject\n\nA body.\n'
proverit ok 'src/faily: a nested folder\n\nA body.\n'
proverit ok 'faily: %s\n\nA body.\n' "$(printf '%065d' 0)"
proverit ok 'faily: %s\n\nтело\n' "$(printf 'я%.0s' $(seq 1 65))"
proverit ok 'faily: a subject\n\nA body.\n# Please enter the commit message\n'
proverit ok "Merge branch 'i22'\n"
proverit no 'faily: %s\n\nA body.\n' "$sem70"
proverit no 'faily: %s\n\nтело\n' "$(printf 'я%.0s' $(seq 1 66))"
proverit no 'faily: no body\n'
proverit no 'faily: only a comment\n\n# a comment\n'
proverit no 'faily: no blank line\nA body.\n'
proverit no 'A subject without a folder\n\nA body.\n'
proverit no 'Faily: a capital folder\n\nA body.\n'
proverit no 'faily:no space\n\nA body.\n'
proverit no '\n\nA body.\n'

[ "$oshibok" -eq 0 ]
