# Sourced by the end-to-end tests: a check's one line, "ok WHAT" or
# "FAIL WHAT: expected ..., received ...", the first failure ending the test.
fail() { echo "FAIL $*"; exit 1; }
# expect WHAT RECEIVED EXPECTED
expect() {
    [ "$2" = "$3" ] || fail "$1: expected '$3', received '$2'"
    echo "ok $1"
}
