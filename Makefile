# make run    installs what is missing, builds and starts the game
# make check  installs what is missing, builds and runs the offscreen suites
# make test   installs what is missing, builds and runs every test

BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Debian 12 packages the game needs to build and to look right.
PACKAGES := build-essential cmake qt6-base-dev libfontconfig-dev fonts-liberation2
# Further checks that `make test` runs after the suites, and what it starts
# before building; mk/*.mk add to all three.
TEST_STEPS :=
TEST_PREPARE :=

-include mk/*.mk

.PHONY: all deps build run check test test-linux clean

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

test-linux: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Step by step, each one's wall time printed at the end (also when one fails).
test:
	@times=""; status=0; \
	for step in deps $(TEST_PREPARE) build test-linux $(TEST_STEPS); do \
		start=$$(date +%s); \
		$(MAKE) --no-print-directory $$step || status=1; \
		times="$$times$$(printf '  %-22s %5d s' $$step $$(( $$(date +%s) - start )))\n"; \
		[ $$status -eq 0 ] || break; \
	done; \
	printf 'make test, wall time of each step:\n%b' "$$times"; \
	exit $$status

clean:
	rm -rf $(BUILD)
