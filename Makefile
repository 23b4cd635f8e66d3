# Entry points of the project. Every target installs what is missing first.
JOBS ?= $(shell nproc)

.PHONY: deps run test bench format format-check clean

deps:
	./scripts/install-deps

# The main job: a batch run of the bundled fluvial example; results go to out/.
run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	mkdir -p out
	cp examples/fluvial.txt out/
	./build/release/ravol -b out/fluvial.txt

test: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

format:
	find src include tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

format-check:
	find src include tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build out
