# The two commands of the README, and the benchmarks, over an out-of-source build folder.
BUILD ?= build
JOBS ?= $(shell nproc)

# Tests and benchmarks run headless. WebEngine's sandbox cannot start as root, so only then is
# it switched off.
HEADLESS = QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu \
	$(if $(filter 0,$(shell id -u)),QTWEBENGINE_DISABLE_SANDBOX=1)

.PHONY: setup configure build run test bench package clean

setup:
	@./scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) --parallel $(JOBS)

# Only the application itself: a first launch should not wait for every test and benchmark.
run: configure
	@cmake --build $(BUILD) --parallel $(JOBS) --target quenlark
	./$(BUILD)/quenlark

test: build
	@runtime=$$(mktemp -d) && chmod 700 $$runtime && \
	cd $(BUILD) && env $(HEADLESS) XDG_RUNTIME_DIR=$$runtime ctest --output-on-failure -j$(JOBS); \
	status=$$?; rm -rf $$runtime; exit $$status

bench: build
	@env $(HEADLESS) ./bench/run $(BUILD)

# The Debian package, from the application alone.
package: configure
	@cmake --build $(BUILD) --parallel $(JOBS) --target quenlark
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
