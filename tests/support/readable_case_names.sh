#!/bin/sh
# Fails naming each parameterised case that gtest lists as its raw bytes: a case struct without
# a PrintTo, whose listing (and so its ctest name) changes with every build's addresses.
status=0
for program in "$@"; do
    found=$("$program" --gtest_list_tests | grep -B1 'byte object' | grep -v '^--$')
    if [ -n "$found" ]; then
        echo "$program: cases listed as raw bytes (give their struct a PrintTo):"
        echo "$found"
        status=1
    fi
done
exit $status
