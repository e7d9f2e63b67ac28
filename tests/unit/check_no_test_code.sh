#!/bin/sh
# Fails when a library the product links defines a symbol of the test build's own code (the
# test commands, the dispatch probe, the harness's stand-ins, the benchmarks' plugin): the
# release build then carries none of it, since the product's objects are these libraries plus
# its empty hooks. One nm over every archive, reading mangled names: seconds, not minutes.
if [ "$#" -eq 0 ]; then
    echo "usage: check_no_test_code.sh ARCHIVE..."
    exit 2
fi
if ! symbols=$(nm -A --defined-only "$@"); then
    echo "cannot read the symbols of every archive"
    exit 1
fi
hits=$(printf '%s\n' "$symbols" | grep -E '7devodiz(7testing|5bench)[0-9]')
if [ -n "$hits" ]; then
    echo "test-build code in the product's libraries (archive:object: symbol):"
    printf '%s\n' "$hits" | head -n 10 | c++filt
    exit 1
fi
