# make run    installs what the game needs, builds it and starts it
# make check  installs what the quick suites need, builds and runs them
# make test   installs what every test needs, builds and runs them all
# Each target installs only the Debian packages it needs itself.

BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# Debian 12 packages the game needs to build and to look right.
GAME_PACKAGES := build-essential cmake qt6-base-dev libxcb1-dev libfontconfig-dev fonts-liberation2
# `make check`: the offscreen suites; mk/*.mk add what theirs need.
CHECK_PACKAGES = $(GAME_PACKAGES)
CHECK_OPTIONS = -DBUILD_TESTING=ON
# `make test-linux`: every Linux suite, the real windows and the package too.
LINUX_TEST_PACKAGES = $(CHECK_PACKAGES)
LINUX_TEST_OPTIONS = $(CHECK_OPTIONS)
# `make test`: everything its steps need, installed by its first step.
TEST_PACKAGES = $(LINUX_TEST_PACKAGES)
# Further checks that `make test` runs after the suites, and what it starts
# before building; mk/*.mk add to both.
TEST_STEPS :=
TEST_PREPARE :=
# What `make deps` installs.
PACKAGES ?= $(GAME_PACKAGES)

# The one installer: `@$(call apt_install,PACKAGES)` in a recipe installs
# those of PACKAGES that are missing.
apt_install = missing=$$(for p in $(sort $(1)); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# `@$(call configure,TREE,-DNAME=VALUE...)` configures the build tree TREE
# with those settings, unless its cache holds them all already: each target
# turns on what it builds, and a tree keeps what others turned on.
configure = new=$$([ -f $(1)/CMakeCache.txt ] || echo yes); \
	for setting in $(2); do \
		name=$${setting%%=*}; name=$${name\#-D}; name=$${name%%:*}; \
		grep -qsx "$$name:[A-Z]*=$${setting\#*=}" $(1)/CMakeCache.txt || new=yes; \
	done; \
	[ -z "$$new" ] || cmake -S . -B $(1) $(2)

BUILD_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

-include mk/*.mk

.PHONY: all deps build run check test-build test-linux test-deps test clean

all: build

deps:
	@$(call apt_install,$(PACKAGES))

# The game alone.
build:
	@$(call apt_install,$(GAME_PACKAGES))
	@$(call configure,$(BUILD),$(BUILD_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target rivanelle

run: build
	./$(BUILD)/rivanelle

# The suites that need no display server nor package tools: quick enough to
# run at every change.
check:
	@$(call apt_install,$(CHECK_PACKAGES))
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(CHECK_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

test-build:
	@$(call apt_install,$(LINUX_TEST_PACKAGES))
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(LINUX_TEST_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS)

test-linux: test-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-deps:
	@$(call apt_install,$(TEST_PACKAGES))

# Step by step, each one's wall time printed at the end (also when one fails).
test:
	@times=""; status=0; \
	for step in test-deps $(TEST_PREPARE) test-build test-linux $(TEST_STEPS); do \
		start=$$(date +%s); \
		$(MAKE) --no-print-directory $$step || status=1; \
		times="$$times$$(printf '  %-22s %5d s' $$step $$(( $$(date +%s) - start )))\n"; \
		[ $$status -eq 0 ] || break; \
	done; \
	printf 'make test, wall time of each step:\n%b' "$$times"; \
	exit $$status

clean:
	rm -rf $(BUILD)
