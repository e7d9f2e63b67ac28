# The two commands of the README: `make run` shows the desktop, `make test` runs every test.
.PHONY: deps build run test format clean

# Tests run side by side, one per core (a suite that drives a whole shell claims two).
JOBS ?= $(shell nproc)

deps:
	scripts/install-deps

build: deps
	cmake --preset test >/dev/null
	cmake --build --preset test

run: build
	scripts/run-desktop

test: build
	ctest --preset test -j$(JOBS)

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
