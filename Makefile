# Rim Rivals: `make play` and `make test` install what is missing, build, then play or test.
PRESET ?= default
BUILD_DIR := $(if $(filter default,$(PRESET)),build,build-$(PRESET))
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= /usr/local

.PHONY: deps configure build play test bench asan format clean install

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	$(BUILD_DIR)/app/rimrivals $(ARGS)

test: build
	ctest --preset $(PRESET)

# Installs the game, its resources, menu entry, icons and metadata under PREFIX (DESTDIR is honoured).
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

bench: build
	@scripts/run-benchmarks $(BUILD_DIR)

asan:
	@$(MAKE) test PRESET=asan

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build build-asan build-tsan
