# Sourced by scripts/measure-*.sh: the CPU time of whole processes, as the
# kernel counted it for them (user and system), taken in rounds that take
# turns with a peer's, so that both meet the same load on a shared machine;
# absolute times on such a machine do not hold still, their ratio does.
# Needs $work, a scratch folder.

# Milliseconds of CPU per run of a command, over RUNS runs: what bash's
# `times` says its children took (asked in this shell itself, for a
# subshell would count afresh).
per_run() {  # RUNS COMMAND...
  local runs=$1 i
  shift
  times > "$work/before.txt"
  for ((i = 0; i < runs; i++)); do "$@"; done
  times > "$work/after.txt"
  awk -v n="$runs" 'FNR == 2 { split($1, u, "m"); split($2, s, "m"); t[FILENAME] = u[1] * 60 + u[2] + s[1] * 60 + s[2] }
    END { printf "%.3f\n", (t[ARGV[2]] - t[ARGV[1]]) * 1000 / n }' "$work/before.txt" "$work/after.txt"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs ROUNDS rounds of A (RUNS_A runs each) and B (RUNS_B runs), taking
# turns, and prints the median milliseconds per run of each and B / A;
# leaves the medians in median_a and median_b:
#   side_by_side ROUNDS "what A is" RUNS_A cmdA "what B is" RUNS_B cmdB
# (cmdA and cmdB are commands or functions without arguments).
side_by_side() {
  local rounds=$1 name_a=$2 runs_a=$3 cmd_a=$4 name_b=$5 runs_b=$6 cmd_b=$7 r a b
  : > "$work/a.txt"
  : > "$work/b.txt"
  for ((r = 0; r < rounds; r++)); do
    per_run "$runs_a" "$cmd_a" >> "$work/a.txt"
    per_run "$runs_b" "$cmd_b" >> "$work/b.txt"
  done
  a=$(median < "$work/a.txt")
  b=$(median < "$work/b.txt")
  printf '%-44s %9.2f ms CPU a run (rounds: %s)\n' "$name_a" "$a" "$(sort -n "$work/a.txt" | tr '\n' ' ' | sed 's/ $//')"
  printf '%-44s %9.2f ms CPU a run (rounds: %s)\n' "$name_b" "$b" "$(sort -n "$work/b.txt" | tr '\n' ' ' | sed 's/ $//')"
  median_a=$a
  median_b=$b
  awk -v a="$a" -v b="$b" -v na="$name_a" -v nb="$name_b" \
    'BEGIN { if (a > 0) printf "ratio: %s / %s = %.2f\n", nb, na, b / a; else print "ratio: (too fast to count)" }'
}
