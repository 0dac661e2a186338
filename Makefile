# A short entry over CMake: `make run` and `make test` do the whole set-up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
WERROR     ?= $(if $(CI),ON,OFF)

.PHONY: all deps build run test test-plain test-asan test-tsan test-fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./orvalesca2

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

# The sanitizer run builds and runs every test again under ASan and UBSan.
test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_TSAN=ON -DORV_BENCH=OFF -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

# The threaded parts (the mixer, its refill thread, the audio callback, packs read from two
# threads) again under ThreadSanitizer.
test-tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target sound_tests platform_tests resources_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) --timeout 600 \
		-R '^(cSound|cOggDecoder|cWavDecoder|SoundDevice)|TwoThreads|NestedLookup'

# Each binary reader under libFuzzer (clang) for a bounded time, seeded with the game's own files.
FUZZ_SECONDS ?= 20
test-fuzz: deps
	scripts/fuzz.sh --seconds $(FUZZ_SECONDS) all

test: test-plain test-asan test-tsan test-fuzz

# The project's paths against their floors, each pair in one process; prints the min and median
# of every ratio over five runs.
BENCH_PROGRAMS = orv_bench_loads orv_bench_frames orv_bench_startup
bench: build
	cd $(BUILD)/bin && for b in $(BENCH_PROGRAMS); do ./$$b --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz
