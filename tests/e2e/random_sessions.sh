#!/usr/bin/env bash
# Random key sessions, as a hostile or careless user types them: a property
# test of the whole program.
#
#   random_sessions.sh DESIGNER [SESSIONS] [FIRST_SEED]
#
# Session n (seeds FIRST_SEED, FIRST_SEED+1, ...) types a key script made
# from its seed alone: half of them with the window runtime, half without;
# each starts deep in the design flow or in the data menu with the sample
# data sets, or at the main menu, and goes on with random menu words, hot
# keys, arrows, numbers good and bad, and file names. Every session must
# end by sign-off (0) or with the script run out while the program waited
# for a key (3), within its time, with no sanitizer report; and in its
# folder every file must be as it was, except data files that a save wrote.
# A failing session's key script and what it wrote on standard error are
# kept for replaying it.
set -euo pipefail
designer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sessions=${2:-24}
first=${3:-1}
examples=$(cd "$(dirname "$0")/../../examples" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-random.XXXXXX")
trap 'rm -rf "$work"' EXIT
limit=60  # seconds a session may take, under the sanitizers on a busy machine

# What a session types after its start, one script line each.
words=(r m d q n y g s a b c e f t k l p x con add pconvert plot circle gg StoY StoZ StoABCD YtoS base_r "")
keys=(
  '{ENTER}{NOENTER}' '{ESC}{NOENTER}' '{UP}{NOENTER}' '{DOWN}{NOENTER}' '{LEFT*7}{NOENTER}' '{RIGHT*12}{NOENTER}'
  '{UP*9}{NOENTER}' '{HOME}{NOENTER}' '{END}{NOENTER}' '{PGUP}{NOENTER}' '{PGDN}{NOENTER}' '{CTRLHOME}{NOENTER}'
  '{CTRLPGDN}{NOENTER}' '{F1}{NOENTER}' '{TAB}{NOENTER}' '{SHIFTTAB}{NOENTER}' '{SPACE}{NOENTER}' '{BKSP}{NOENTER}'
  '{SCROLLLOCK}{NOENTER}' '+{NOENTER}' '-{NOENTER}' 'c{NOENTER}'
)
numbers=(
  0.5,-45 0.6,-30 0.05,40 4,100 1000 1500 2000 12 3 10,20 0 -1 2.5 400 401 0.99,180 50,-180 0.995,0 9.9
  100000 1e38 -1e38 1e-38 abc , 1,2,3 '"A B"' ' ' 0.1 10000 -10000 50 25,0
)
names=(NPN FET NPNREC OUT OUT2 npn X.DAT AMPLIFIER1 '" "' 'A/B' '..')
letters=abcdefghijklmnopqrstuvwxyz0123456789
# Steps that make sense somewhere, lines separated by "|": they take the
# session further than single random lines would.
phrases=(
  's|OUT' 's|OUT2' 's|NPN' 's|' 'l|s|||' 'l|p' 'k|s|||' 'k|p|' 'gg||NPN' 'gg||FET' 'g||NPNREC' 'g||NPN' 'plot|'
  'circle||' 'pconvert|StoY' 'pconvert|StoZ|r' 'con' 'add|base_r|10|return' 'e|m|1000|0.5,-45|0.6,-30|0.05,40|4,90'
  'c|d|2|5,10|0.5,-45|0.6,-30|0.05,40|4,90|1000|0.4,-60|0.5,-35|0.06,38|3.5,80|2000' 't' 'r|y|1000|n' 'r|y|1500|n'
  'r|n|0.5,-60|0.6,-30|0.05,40|4,100|1000'
  's|12|{RIGHT*30}{DOWN*20}{NOENTER}|+{NOENTER}|c|y|' 'g|a' 'g|d' 'm|50,0|100,20|10,0|1000'
)

# Everything random comes from RANDOM, seeded once per session and never
# read in a subshell (which would seed it afresh).
pick() {  # ARRAY-NAME: one element, at random
  local -n from=$1
  printf '%s\n' "${from[RANDOM % ${#from[@]}]}"
}

script_for() {  # SEED RUNTIME(0|1)
  RANDOM=$1
  local runtime=$2 start=$((RANDOM % 3)) n i phrase
  if [ "$start" = 0 ]; then
    # A device typed in: the stability report, then the design flow.
    if [ "$runtime" = 1 ]; then printf '%s\n' '{ENTER}{NOENTER}' '{ENTER}{NOENTER}'; else printf 'r\nn\n'; fi
    printf '%s\n' 0.5,-60 0.6,-30 0.05,40 4,100 1000
  elif [ "$start" = 1 ]; then
    # The data menu with a sample data set read.
    if [ "$runtime" = 1 ]; then printf '%s\n' 'd{NOENTER}' '{DOWN}{NOENTER}' '{ENTER}{NOENTER}'; else printf 'd\ngg\n'; fi
    printf '\n%s\n' "${names[RANDOM % 3]}"
  fi
  n=$((40 + RANDOM % 120))
  for ((i = 0; i < n; i++)); do
    case $((RANDOM % 12)) in
      0 | 1) pick words ;;
      2 | 3 | 4) pick keys ;;
      5 | 6) pick numbers ;;
      7) pick names ;;
      8) printf '%s{NOENTER}\n' "${letters:RANDOM % ${#letters}:1}" ;;
      *)
        phrase=${phrases[RANDOM % ${#phrases[@]}]}
        printf '%s\n' "${phrase//|/$'\n'}"
        ;;
    esac
  done
}

# A data file as a save writes it: every line ends in CR LF, and the first
# holds the count, the bias voltage and the bias current.
saved_data_file() {
  LC_ALL=C awk 'BEGIN { ok = 1 }
    !/\r$/ { ok = 0 }
    NR == 1 && !/^[ -][0-9.E+-]+,[ -][0-9.E+-]+,[ -][0-9.E+-]+\r$/ { ok = 0 }
    END { exit !(ok && NR > 0) }' "$1"
}

failures=0
for ((seed = first; seed < first + sessions; seed++)); do
  runtime=$((seed % 2))
  disk=$work/disk-$seed
  mkdir -p "$disk"
  cp "$examples"/*.DAT "$disk/"
  script_for "$seed" "$runtime" > "$work/keys-$seed"
  declare -A before=()
  for f in "$disk"/*; do before[$(basename "$f")]=$(cksum < "$f"); done

  args=(--headless --keys "$work/keys-$seed" --printer printer.txt)
  [ "$runtime" = 1 ] || args+=(--no-runtime)
  set +e
  (cd "$disk" && timeout "$limit" "$designer" "${args[@]}") > /dev/null 2> "$work/stderr-$seed"
  status=$?
  set -e

  problems=()
  case $status in
    0 | 3) ;;
    124) problems+=("took longer than ${limit}s") ;;
    *) problems+=("exit status $status") ;;
  esac
  if grep -qE 'AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer' "$work/stderr-$seed"; then
    problems+=("a sanitizer report")
  fi
  for name in "${!before[@]}"; do
    [ -e "$disk/$name" ] || problems+=("$name is gone")
  done
  while IFS= read -r -d '' path; do
    name=${path#"$disk"/}
    if [ "${name:0:1}" = . ]; then
      problems+=("$name left behind")
    elif [ -n "${before[$name]:-}" ] && [ "$(cksum < "$path")" = "${before[$name]}" ]; then
      :
    elif [ "$name" = printer.txt ]; then
      :
    elif [[ $name == *.[dD][aA][tT] ]] && [ -f "$path" ] && saved_data_file "$path"; then
      :  # written by a save
    else
      problems+=("$name changed")
    fi
  done < <(find "$disk" -mindepth 1 -print0)
  unset before

  if [ ${#problems[@]} -gt 0 ]; then
    failures=$((failures + 1))
    kept=${TMPDIR:-/tmp}/designer-random-session-$seed
    rm -rf "$kept" && mkdir -p "$kept"
    cp "$work/keys-$seed" "$kept/keys"
    cp "$work/stderr-$seed" "$kept/stderr.txt"
    mode=$([ "$runtime" = 1 ] && echo "with the window runtime" || echo "--no-runtime")
    printf 'FAIL: session %s (%s): %s' "$seed" "$mode" "${problems[0]}" >&2
    for problem in "${problems[@]:1}"; do printf '; %s' "$problem" >&2; done
    printf '\n      replay in a folder holding examples/*.DAT: designer %s\n' "${args[*]/$work\/keys-$seed/$kept/keys}" >&2
    tail -5 "$work/stderr-$seed" >&2
  fi
  rm -rf "$disk"
done
echo "random_sessions: $sessions sessions from seed $first, $failures failed" >&2
[ "$failures" = 0 ]
