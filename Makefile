# The two commands of the README: `make run` shows the desktop, `make test` runs every test.
.PHONY: deps build run test format clean

deps:
	scripts/install-deps

build: deps
	cmake --preset test >/dev/null
	cmake --build --preset test

run: build
	scripts/run-desktop

test: build
	ctest --preset test -j4

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
