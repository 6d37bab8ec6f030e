# Every target installs the missing Debian packages first, then builds into build/.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench roundtrip clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/Radixmill

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --timeout 600 -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/ConvertorBench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

roundtrip: build
	$(BUILD_DIR)/bench/RoundTrip

clean:
	rm -rf $(BUILD_DIR)
