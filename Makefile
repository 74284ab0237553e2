# make run    installs what is missing, builds and starts the game
# make check  installs what is missing, builds and runs the offscreen suites
# make test   installs what is missing, builds and runs every test

BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Debian 12 packages the game needs to build and to look right.
PACKAGES := build-essential cmake qt6-base-dev libfontconfig-dev fonts-liberation2
# Further checks that `make test` runs after the suites; mk/*.mk add to both.
TEST_STEPS :=

-include mk/*.mk

.PHONY: all deps build run check test clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/rivanelle

# The suites that need no display server nor package tools: quick enough to
# run at every change.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@for step in $(TEST_STEPS); do $(MAKE) --no-print-directory $$step || exit 1; done

clean:
	rm -rf $(BUILD)
