# The two commands of the README (through ./make, which installs make where
# it is missing). Both run scripts/setup first, so a fresh Debian 12 machine
# needs nothing else.
JOBS ?= $(shell nproc)

.PHONY: setup build release run test bench fuzz clean

setup:
	bash scripts/setup

build: setup
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

release: setup
	cmake --preset release -DAMVO_BUILD_TESTS=OFF -DAMVO_BUILD_BENCH=OFF
	cmake --build --preset release -j $(JOBS)

run: release
	./build/release/src/app/amvo

test: build
	bash scripts/run-tests

bench: setup
	cmake --preset release -DAMVO_BUILD_BENCH=ON
	cmake --build --preset release -j $(JOBS)
	bash scripts/run-bench

# FUZZ_SECONDS=600 make fuzz runs each target ten minutes instead of one.
fuzz:
	bash scripts/setup fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/run-fuzz

clean:
	rm -rf build
