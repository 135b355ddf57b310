# Wraps CMake + Ninja. `make` builds everything, `make run` builds only the program (its plug-ins, their data
# and the samples) and starts it, `make test` builds and runs every test.
BUILD_DIR ?= build
SANITIZE ?= 0
ifeq ($(SANITIZE),1)
BUILD_DIR := build-asan
endif
ifeq ($(SANITIZE),thread)
BUILD_DIR := build-tsan
endif
JOBS ?= $(shell nproc)

.PHONY: all build program deps configure run test fuzz format clean

all: build

deps:
	@scripts/install-deps

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARR_SANITIZE=$(SANITIZE) \
	  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

configure: $(BUILD_DIR)/build.ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

program: configure
	cmake --build $(BUILD_DIR) --target program -j $(JOBS)

run: deps program
	@scripts/run-quarrdev $(BUILD_DIR)

test: deps build
	cd $(BUILD_DIR) && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of the file readers (fuzz/*_fuzz.cpp), built with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz (not run by the tests).
# Run one with e.g. build-fuzz/bin/text_table_fuzz -max_total_time=600 corpus/
fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUARR_FUZZ=ON
	cmake --build build-fuzz --target fuzzers -j $(JOBS)

format: deps
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan build-fuzz
