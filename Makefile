# A short entry over CMake: `make run` and `make test` do the whole set-up on a fresh Debian machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
WERROR     ?= $(if $(CI),ON,OFF)

.PHONY: all help deps build run test test-plain test-asan test-tsan test-fuzz test-stress check-layers bench format clean

all: build

help:
	@echo "make run           build the game and its data (no tests), then start it"
	@echo "make build         build everything: the game, its data, tools, tests and benchmarks"
	@echo "make test          the layer check and every test below, in order"
	@echo "make test-plain    the tests of the plain build"
	@echo "make test-asan     the tests again under AddressSanitizer and UndefinedBehaviorSanitizer ($(ASAN_BUILD)/)"
	@echo "make test-tsan     the threaded tests under ThreadSanitizer ($(TSAN_BUILD)/)"
	@echo "make test-fuzz     each binary reader under libFuzzer, FUZZ_SECONDS each (installs clang first)"
	@echo "make test-stress   the plain, ASan and TSan suites five times over under a bounded load on every core"
	@echo "make bench         the benchmarks against their floors: min and median of each ratio over five runs"
	@echo "make check-layers  check the layering rules (SDL and GL in platform/ only, includes one way)"
	@echo "make format        apply .clang-format to every C++ source"
	@echo "make deps          install the Debian packages the build needs, when some are missing"
	@echo "make clean         remove every build folder"
	@echo "Variables: JOBS (parallel jobs, default: all cores), BUILD, CMAKE_FLAGS, FUZZ_SECONDS, WERROR"

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only what the game needs. Its normal exit code is 1, which is no failure here.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target orvalesca2 orv_data
	cd $(BUILD)/bin && ./orvalesca2; status=$$?; if [ $$status -eq 1 ]; then exit 0; fi; exit $$status

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_SANITIZE=ON -DORV_BENCH=OFF -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

ASAN_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The sanitizer run builds and runs every test again under ASan and UBSan.
test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600

$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORV_TSAN=ON -DORV_BENCH=OFF -DORV_WERROR=$(WERROR) $(CMAKE_FLAGS)

# The threaded parts (the mixer, its refill thread, the audio callback, packs read from two
# threads) again under ThreadSanitizer.
TSAN_TARGETS = sound_tests platform_tests resources_tests
TSAN_TESTS = ^(cSound|cOggDecoder|cWavDecoder|SoundDevice)|TwoThreads|NestedLookup
TSAN_ENV = TSAN_OPTIONS=halt_on_error=1
test-tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 600 -R '$(TSAN_TESTS)'

# Not part of `make test`: the plain, ASan and TSan suites again, each test repeated until it
# fails (at most STRESS_REPEAT times), while one busy loop per core loads the machine for at
# most STRESS_SECONDS. A test that fails here depends on how fast the machine is.
STRESS_REPEAT  ?= 5
STRESS_SECONDS ?= 3600
STRESS_JOBS    ?= $(shell nproc)
STRESS_CTEST = $(CURDIR)/scripts/under-load.sh --seconds $(STRESS_SECONDS) \
	ctest --output-on-failure -j $(STRESS_JOBS) --timeout 1200 --repeat until-fail:$(STRESS_REPEAT)
test-stress: build $(ASAN_BUILD)/build.ninja $(TSAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TARGETS)
	@status=0; \
	echo "== plain"; (cd $(BUILD) && $(STRESS_CTEST)) || status=1; \
	echo "== asan"; (cd $(ASAN_BUILD) && $(ASAN_ENV) $(STRESS_CTEST)) || status=1; \
	echo "== tsan"; (cd $(TSAN_BUILD) && $(TSAN_ENV) $(STRESS_CTEST) -R '$(TSAN_TESTS)') || status=1; \
	exit $$status

# Each binary reader under libFuzzer (clang) for a bounded time, seeded with the game's own files.
FUZZ_SECONDS ?= 20
test-fuzz: deps
	@scripts/install-deps.sh --fuzz
	scripts/fuzz.sh --seconds $(FUZZ_SECONDS) all

# The layering rules first: a breach fails before anything is built.
check-layers:
	@scripts/check-layers.sh

# Applies .clang-format to every C++ source git knows; nothing else runs it.
format: deps
	git ls-files -- app bench engine game platform tests tools | grep -E '\.(cpp|h)$$' | xargs clang-format -i

test: check-layers test-plain test-asan test-tsan test-fuzz

# The project's paths against their floors, each pair in one process; prints the min and median
# of every ratio over five runs.
BENCH_PROGRAMS = orv_bench_loads orv_bench_frames orv_bench_startup orv_bench_board orv_bench orv_bench_play
bench: build
	cd $(BUILD)/bin && for b in $(BENCH_PROGRAMS); do ./$$b --benchmark_report_aggregates_only=true || exit 1; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) build-fuzz
