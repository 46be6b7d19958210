# make run: set everything up, build, start the program.
# make test: set everything up, build, run every test suite.
BUILD ?= build
JOBS ?= $(shell nproc)
PORT ?= 1430
TOKEN ?= dev-token

.PHONY: all setup dist build run harness test test-core test-contract bench clean

all: build

setup:
	@bash tools/setup.sh

# The built user interface (npm packages installed again only when the lock file changed).
dist:
	@cd ui && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --no-audit --no-fund; } && npm run build --silent

build: setup dist
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/lyrova ]; then exec $(BUILD)/lyrova; \
	else echo "open the address below in a browser"; exec $(BUILD)/lyrova-harness --port $(PORT) --token $(TOKEN); fi

harness: build
	exec $(BUILD)/lyrova-harness --port $(PORT) --token $(TOKEN)

test: build
	@bash tools/run-tests.sh $(BUILD)

# The real-window figures need the program with its driver page, built beside the rest.
bench: build
	@cd ui && LYROVA_WINDOW_BENCH_DIST=$(abspath $(BUILD))/window-bench-dist npx vite build --config vite.window-bench.config.ts
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lyrova-window-bench lyrova-native-walk lyrova-bare-window
	@bash tools/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) dist dist-window-check
