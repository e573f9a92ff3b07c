# SPDX-License-Identifier: MIT
# Sourced by the shell tests: a scratch directory $work removed on exit, and
# check, which runs a condition and counts it as a failure when it does not hold.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
check() {  # check <description> <condition...>
  local what=$1
  shift
  if ! "$@"; then
    echo "FAIL: $what"
    fails=$((fails + 1))
  fi
}
