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

# ccache, when installed (tools/setup.sh), keeps compiled objects for every clone of this tree
# on the machine: paths are taken relative to the clone, so a fresh clone finds them too.
CCACHE := $(shell command -v ccache 2>/dev/null)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
LAUNCHER := $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE))

# npm packages installed again only when the lock file changed (from npm's cache when it has them).
NPM_CI = cd ui && { [ node_modules/.package-lock.json -nt package-lock.json ] || npm ci --prefer-offline --no-audit --no-fund; }

# The built user interface, type-checked first.
dist:
	@$(NPM_CI) && npm run build --silent

# The page's type check runs beside the host's compile; either failing fails the build.
build: setup
	@$(NPM_CI) && npm run bundle --silent
	@{ cd ui && npm run typecheck --silent; } & check=$$!; \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(LAUNCHER) >/dev/null && cmake --build $(BUILD) -j $(JOBS); built=$$?; \
	wait $$check && exit $$built

run: build
	@if [ -x $(BUILD)/lyrova ]; then exec $(BUILD)/lyrova; \
	else echo "open the address below in a browser"; exec $(BUILD)/lyrova-harness --port $(PORT) --token $(TOKEN); fi

harness: build
	exec $(BUILD)/lyrova-harness --port $(PORT) --token $(TOKEN) $(HARNESS_ARGS)

test: build
	@bash tools/run-tests.sh $(BUILD)

# The real-window figures need the program with its driver page, built beside the rest.
bench: build
	@cd ui && LYROVA_WINDOW_BENCH_DIST=$(abspath $(BUILD))/window-bench-dist npx vite build --config vite.window-bench.config.ts
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target lyrova-window-bench lyrova-native-walk lyrova-bare-window lyrova-key-to-pixels
	@bash tools/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) dist dist-window-check
