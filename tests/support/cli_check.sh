# Sourced by the command-line tests: a scratch folder, $work, removed at exit, and fail, which
# reports a failed check and counts it, so that a script reports every failure before it ends.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
