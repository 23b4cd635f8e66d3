# Entry points of the project. Every target installs what is missing first.
JOBS ?= $(shell nproc)
# Seconds each fuzz target runs under `make fuzz`.
FUZZ_SECONDS ?= 180

.PHONY: deps run test bench fuzz format format-check clean

# Configures a preset; a build folder that another generator made is configured afresh.
configure = cmake --preset $(1) $$(grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build/$(1)/CMakeCache.txt || echo --fresh)

deps:
	./scripts/install-deps

# The main job: a batch run of the bundled fluvial example, copied into out/ and run there, where
# its results go.
run: deps
	$(call configure,release)
	cmake --build --preset release -j $(JOBS)
	mkdir -p out
	cp examples/fluvial.txt out/
	cd out && ../build/release/ravol -b fluvial.txt

test: deps
	$(call configure,asan)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	$(call configure,bench)
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Every reader under libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer) for FUZZ_SECONDS each.
fuzz:
	./scripts/install-deps fuzz
	$(call configure,fuzz)
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run $(FUZZ_SECONDS)

format:
	find src include tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check:
	find src include tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build out
