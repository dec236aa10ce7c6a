# Sourced by the scripts that drive a real terminal or desktop: wait for a
# condition by polling, never longer than it takes.
until_true() {  # seconds command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
