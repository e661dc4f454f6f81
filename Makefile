# Set-up, build and test commands. Every target first installs what is missing: `make run` only
# what building and running the programs needs, the others also what the tests, the benchmarks
# and the fuzzers need.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja
PREFIX ?= /usr/local

.PHONY: deps deps-run run test bench fuzz release programs asan install package clean format format-check

deps:
	@scripts/install-deps test

deps-run:
	@scripts/install-deps run

# The programs only, so `make run` starts quickly; `make bench` builds the rest.
programs: deps-run
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DEXPR_BUILD_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS) --target exprcalc exprlex exprpfx exprplot

release: programs

run: programs
	@echo "Starting exprcalc: type an expression and Enter; the word vege ends it, Ctrl-C leaves at once."
	@build/release/exprcalc/exprcalc

asan: deps
	@cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DEXPR_SANITIZE=ON -DEXPR_BUILD_TESTS=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)

# The tests run in the sanitizer build; the Release programs are built beside it, so that a
# warning or a link failure of the optimised static build is caught too.
test: format-check asan programs
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# The benchmarks build in a folder of their own, so that `make test` and `make bench` do not
# reconfigure each other's Release build.
bench: deps
	@cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DEXPR_BUILD_TESTS=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@scripts/run-bench build/bench

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXPR_LIBFUZZER=ON -DEXPR_BUILD_TESTS=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@scripts/run-fuzz build/fuzz

# `make install PREFIX=/usr/local` (DESTDIR=... stages it elsewhere): the programs into bin/,
# the manual pages into share/man/man1/.
install: programs
	@cmake --build build/release -j $(JOBS)
	@DESTDIR=$(DESTDIR) cmake --install build/release --prefix $(PREFIX)

# A Debian package of the same files, in build/release.
package: programs
	@cmake --build build/release -j $(JOBS)
	@cd build/release && cpack -G DEB

format: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails on any tracked C++ file that `make format` would change.
format-check: deps
	@git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

clean:
	@rm -rf build
