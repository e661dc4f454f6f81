# Set-up, build and test commands. Every target first installs what is missing.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: deps run test bench fuzz release asan clean format

deps:
	@scripts/install-deps

# The three programs only, so `make run` starts quickly; `make bench` builds the rest.
release: deps
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build/release -j $(JOBS) --target exprcalc exprlex exprpfx

run: release
	@build/release/exprcalc/exprcalc

asan: deps
	@cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DEXPR_SANITIZE=ON >/dev/null
	@cmake --build build/asan -j $(JOBS)

test: asan
	@ctest --test-dir build/asan --output-on-failure -j $(JOBS)

bench: release
	@cmake --build build/release -j $(JOBS)
	@scripts/run-bench build/release

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEXPR_LIBFUZZER=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	@scripts/run-fuzz build/fuzz

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build
