#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest and passes its output and exit status on.
#
# Wine starts helper processes on demand (the desktop process when the first window is made) that
# outlive the program and inherit its standard streams. Writing to a file instead of the caller's
# pipe keeps those helpers from holding the pipe open, which would make the caller wait forever.
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
