# Every target installs the missing Debian packages first, then builds into build/.
# The build folders are the presets' (binaryDir in CMakePresets.json), read
# when a recipe needs one, after deps has installed CMake.
preset_dir = $(or $(shell cmake -DPRESET=$(1) -P $(CURDIR)/cmake/PresetBinaryDir.cmake),\
	$(error CMakePresets.json gives no build folder for the preset $(1)))
BUILD_DIR ?= $(call preset_dir,release)
JOBS ?= $(shell nproc)
# Each build's flags are in CMakePresets.json. ON in CI: a compiler warning
# in the project's own code fails the build.
RADIXMILL_WERROR ?= OFF
WERROR_ARG = -DRADIXMILL_WERROR=$(RADIXMILL_WERROR)

FUZZ_SECONDS ?= 60
FUZZ_DIR ?= $(call preset_dir,fuzz)
SANITIZE_DIR ?= $(call preset_dir,sanitize)

# The sections of packages.txt each target installs: building and running
# the programs needs only [build].
DEPS = build test
run run-tests: DEPS = build
fuzz: DEPS = build fuzz
# The cross compilers and qemu, and GoogleTest's sources from [test].
cross-test cross-roundtrip: DEPS = test cross
# The package check also runs the installed programs on an X server.
package: DEPS = build test package
# run and run-tests build only the two programs, every other target the
# tests and benchmarks too.
CONFIGURE_FLAGS = -DRADIXMILL_BUILD_TESTS=ON -DRADIXMILL_BUILD_BENCHMARKS=ON
run run-tests: CONFIGURE_FLAGS = -DRADIXMILL_BUILD_TESTS=OFF -DRADIXMILL_BUILD_BENCHMARKS=OFF

.PHONY: all deps configure build run run-tests test bench bench-startup bench-window roundtrip fuzz sanitize package clean

all: build

deps:
	@scripts/install-deps.sh $(DEPS)

configure: deps
	cmake --preset release -B $(BUILD_DIR) $(WERROR_ARG) $(if $(BUILD_TYPE),-DCMAKE_BUILD_TYPE=$(BUILD_TYPE)) $(CONFIGURE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/Radixmill

# The check program's runner window.
run-tests: build
	$(BUILD_DIR)/Test/RadixmillTests

# Each test run with an empty HOME, which it must leave empty.
IN_EMPTY_HOME = $(CURDIR)/tests/in_empty_home.sh
# The tests of the test preset $(1) (CMakePresets.json: its timeout, output
# and environment), built in folder $(2). CTest takes the folder from the
# preset alone, so it must be the preset's.
run_tests = $(if $(filter-out $(abspath $(call preset_dir,$(1))),$(abspath $(2))),\
	$(error $(2) is not the build folder of the test preset $(1); run its tests with ctest there),)\
	$(IN_EMPTY_HOME) ctest --preset $(1) -j $(JOBS)

test: build
	$(call run_tests,release,$(BUILD_DIR))

# Pinned to one core (BENCH_CPU), each benchmark repeated; a run's ratios
# use the median of the repetitions. BENCH_RUNS runs, each a process with
# its own code and data layout, end in each base's median ratio over them.
# BENCH_ARGS passes more, e.g. --path=portable.
BENCH_CPU ?= 2
BENCH_RUNS ?= 3
BENCH_ARGS ?=
bench: build
	rm -f $(BUILD_DIR)/bench-runs.txt
	for run in $$(seq $(BENCH_RUNS)); do \
	    taskset -c $(BENCH_CPU) $(BUILD_DIR)/bench/ConvertorBench --benchmark_repetitions=3 \
	        --benchmark_report_aggregates_only=true $(BENCH_ARGS) | tee -a $(BUILD_DIR)/bench-runs.txt; \
	done
	$(BUILD_DIR)/bench/ConvertorBench --median-of=$(BUILD_DIR)/bench-runs.txt --runs=$(BENCH_RUNS)

# Start-up against the minimal window: offscreen with instruction counts,
# then on an Xvfb display under openbox, ended by process id on exit.
# Then Radixmill.exe under Wine against a minimal Win32 window.
bench-startup: DEPS = build test windows
bench-startup: build windows
	$(BUILD_DIR)/bench/StartupBench 30 offscreen --instructions 2>/dev/null
	bash -c '. tests/e2e/xsession.sh && xsession_start && $(abspath $(BUILD_DIR))/bench/StartupBench 30 xcb 2>/dev/null'
	bench/win32/startup.sh $(WINDOWS_DIR) 15

# The window under load: a PASTE_MB megabyte paste through the display's
# clipboard into each field (in the program, then the real one driven by
# xdotool, each on an Xvfb display under openbox), and the memory that
# BOXES error boxes leave behind.
PASTE_MB ?= 10
BOXES ?= 3000
bench-window: build
	for field in Number Text; do \
	    bash -c '. tests/e2e/xsession.sh && xsession_start && QT_QPA_PLATFORM=xcb $(abspath $(BUILD_DIR))/bench/PasteBench $(PASTE_MB) '$$field' 2>/dev/null'; \
	    bench/paste_bench.sh $(BUILD_DIR)/Radixmill $(PASTE_MB) $$field 2>/dev/null; \
	done
	bench/paste_bench.sh $(BUILD_DIR)/Radixmill 0.001 Number 2>/dev/null
	$(BUILD_DIR)/bench/BoxMemoryBench $(BOXES) 2>/dev/null
	bash -c '. tests/e2e/xsession.sh && xsession_start && QT_QPA_PLATFORM=xcb $(abspath $(BUILD_DIR))/bench/BoxMemoryBench $(BOXES) 2>/dev/null'

# Every value in every base on all cores; prints its time and core count.
roundtrip: build
	$(BUILD_DIR)/bench/RoundTrip $(ROUNDTRIP_ARGS)

# Each fuzz target for FUZZ_SECONDS; new inputs go to the build folder, the
# committed seeds are only read. The targets are those fuzz/CMakeLists.txt
# lists, which it writes to the build folder.
fuzz: deps
	cmake --preset fuzz -B $(FUZZ_DIR) $(WERROR_ARG)
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	set -e; for target in $$(cat $(FUZZ_DIR)/fuzz/targets.txt); do \
	    mkdir -p $(FUZZ_DIR)/corpus/$$target $(FUZZ_DIR)/artifacts; \
	    echo "== $$target for $(FUZZ_SECONDS) s"; \
	    $(FUZZ_DIR)/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_DIR)/artifacts/ $(FUZZ_DIR)/corpus/$$target fuzz/corpus/$$target; \
	done

# The whole project and all its tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, LeakSanitizer on; a finding of either fails
# the run (the sanitize test preset's environment).
sanitize: deps
	cmake --preset sanitize -B $(SANITIZE_DIR) $(WERROR_ARG)
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	$(call run_tests,sanitize,$(SANITIZE_DIR))

# The converter, vcl/SysUtils and dunit's core with their window-free tests
# built for each of CROSS_ARCHS (the presets cross-ARCH, with
# cmake/toolchain-ARCH.cmake: arm64, and s390x, which is big-endian) and
# run under qemu, each in its preset's folder.
.PHONY: cross-test cross-roundtrip
CROSS_ARCHS = aarch64 s390x
cross_dir = $(call preset_dir,cross-$(1))
cross_build = cmake --preset cross-$(1) $(WERROR_ARG) && cmake --build --preset cross-$(1) -j $(JOBS) $(2)
define cross_test_one
	@echo "== $(1)"
	$(call cross_build,$(1))
	$(call run_tests,cross-$(1),$(call cross_dir,$(1)))

endef
cross-test: deps
	$(foreach arch,$(CROSS_ARCHS),$(call cross_test_one,$(arch)))

# The exhaustive round trip on CROSS_ARCH (s390x) under qemu, with the
# emulator its build was configured with, e.g.
# make cross-roundtrip ROUNDTRIP_ARGS=--base=10
CROSS_ARCH ?= s390x
cross-roundtrip: deps
	$(call cross_build,$(CROSS_ARCH),--target RoundTrip)
	$$(sed -n 's/^CMAKE_CROSSCOMPILING_EMULATOR:[A-Z]*=//p' $(call cross_dir,$(CROSS_ARCH))/CMakeCache.txt | tr ';' ' ') \
	    $(call cross_dir,$(CROSS_ARCH))/bench/RoundTrip $(ROUNDTRIP_ARGS)

# The Debian packages (debian/, built by dpkg-buildpackage in a copy of the
# tree) left in $(BUILD_DIR), then every check of tests/package_check.sh on
# them, a second build elsewhere for reproducibility among them, and (as
# root) an install in a fresh Debian root of its own, never in this
# machine's dpkg, so an installed copy here does not stop it.
package: deps
	packaging/build-deb.sh . $(BUILD_DIR)
	tests/package_check.sh . $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR) $(SANITIZE_DIR) $(foreach arch,$(CROSS_ARCHS),$(call cross_dir,$(arch))) $(WINDOWS_DIR)

# Radixmill.exe for 64-bit Windows, cross-built with MinGW-w64 into
# WINDOWS_DIR, with its installer; its tests run under Wine on an X server
# the tests start and end.
.PHONY: windows windows-test
WINDOWS_DIR ?= $(call preset_dir,windows)
windows windows-test: DEPS = windows
windows: deps
	cmake --preset windows -B $(WINDOWS_DIR) $(WERROR_ARG)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows-test: windows
	$(call run_tests,windows,$(WINDOWS_DIR))

# The end-to-end tests of both builds twice in a row while stress-ng keeps
# every core busy, with an empty HOME that must stay empty; then each test
# that drives a window with xdotool must fail, naming its step, when
# xdotool does.
.PHONY: test-under-load
test-under-load: DEPS = build test windows
test-under-load: build windows
	tests/under_load.sh $(BUILD_DIR) $(WINDOWS_DIR)
