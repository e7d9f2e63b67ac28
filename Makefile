# The commands of the README: `make run` shows the desktop, `make test` runs every test,
# `make release` builds the product.
.PHONY: deps build run test release format clean

# Tests run side by side, one per core (each suite claims the cores it uses, PROCESSORS).
# CTEST_ARGS adds to ctest's own, e.g. a report of each suite's time.
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

deps:
	scripts/install-deps

build: deps
	cmake --preset test >/dev/null
	cmake --build --preset test

run: build
	scripts/run-desktop

test: build
	ctest --preset test -j$(JOBS) $(CTEST_ARGS)

# The product build: stripped `shell` and `devodiz-agent` in build/release, each with its debug
# information beside it (`.debug`) for crash reports.
release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release
	@ls -l build/release/shell build/release/devodiz-agent build/release/shell.debug \
	  build/release/devodiz-agent.debug

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
