# Rivanelle, on Debian 12 or 13:
#   make run    installs what the game needs, builds it and starts it
#   make test   installs what every test needs, builds and runs them all
#   make help   prints the table below: each target, what it installs and runs
# Each target installs only the Debian packages it needs itself.

BUILD ?= build
JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# --- Debian packages: each list defined once, here -------------------------

# What the game needs to build and to look right.
GAME_PACKAGES := build-essential cmake qt6-base-dev libxcb1-dev libfontconfig-dev fonts-liberation2
# giflib: the tool that renders the solution animation, the suites that write
# animations.
GIF_PACKAGES := libgif-dev
# CPack's Debian generator reads the game's libraries with dpkg-shlibdeps
# (dpkg-dev) and file.
DEB_PACKAGES := dpkg-dev file
# The menu entry, the AppStream metadata and the manual page in the languages
# of po/LINGUAS: gettext's msgfmt and po4a translate them, at build time.
TRANSLATION_PACKAGES := gettext po4a
# The installed files' validators, lintian and the manual page tools.
PACKAGE_TEST_PACKAGES := $(DEB_PACKAGES) $(TRANSLATION_PACKAGES) desktop-file-utils appstream lintian man-db
# The real-window suites under X11: Xvfb with a session bus and openbox, the
# tools that drive and read the windows (xdotool, xprop, setxkbmap, xrandr,
# ImageMagick; wmctrl closes a window as its close box does) and the X DAMAGE
# client library that reads a window's first picture.
X11_PACKAGES := libxcb-damage0-dev pkg-config dbus-daemon xvfb xauth xdotool x11-utils \
	x11-xkb-utils x11-xserver-utils wmctrl imagemagick openbox
# `make test` also plays the game under KWin and mutter on X11, and in KDE's,
# GNOME's and weston's Wayland sessions, with Qt's Wayland plugin, which the
# game must not pick when Xwayland is there.
DISPLAY_PACKAGES := $(X11_PACKAGES) kwin-x11 kwin-style-breeze mutter \
	kwin-wayland xwayland weston qt6-wayland
# `make test-desktops` adds Xfce's, IceWM and Fluxbox.
SESSION_PACKAGES := $(DISPLAY_PACKAGES) xfwm4 icewm fluxbox
# The bench is built with the X DAMAGE client library, to watch other
# programs paint; it runs with a session bus as every desktop has, Xvfb, and
# the peers it is compared with.
BENCH_BUILD_PACKAGES := libxcb-damage0-dev pkg-config
BENCH_PACKAGES ?= $(BENCH_BUILD_PACKAGES) dbus-daemon dbus-bin xvfb xauth sgt-puzzles gnome-mines kmines
# The Windows build: MinGW-w64, Ninja, Wine to run its suites, NSIS for its
# installer.
WIN64_PACKAGES := g++-mingw-w64-x86-64-posix ninja-build dpkg-dev wine wine64 nsis zip locales
# The minimal Debian root of `make test-fresh`.
FRESH_PACKAGES ?= debootstrap debian-archive-keyring
# WEB_PACKAGES (emscripten and the page's tools), WEB_TEST_PACKAGES
# (headless Chromium) and WEB_ENGINE_PACKAGES (Firefox and WebKit) are in
# mk/web.mk.

# Lists made of the above, for the targets that run several suites.
CHECK_PACKAGES := $(GAME_PACKAGES) $(GIF_PACKAGES)
LINUX_TEST_PACKAGES := $(CHECK_PACKAGES) $(PACKAGE_TEST_PACKAGES) $(DISPLAY_PACKAGES)
# Installed by the first step of `make test`; the web steps install theirs
# when they come, while the cross Qt builds.
TEST_PACKAGES := $(LINUX_TEST_PACKAGES) $(GIF_PACKAGES) $(WIN64_PACKAGES)
# What `make deps` installs, unless given PACKAGES="...".
PACKAGES ?= $(GAME_PACKAGES)

# --- CMake options: what each build tree turns on --------------------------

BUILD_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo
CHECK_OPTIONS := -DBUILD_TESTING=ON -DRIVANELLE_GIFLIB=ON
LINUX_TEST_OPTIONS := $(CHECK_OPTIONS) -DRIVANELLE_PACKAGE_TESTS=ON -DRIVANELLE_DISPLAY_TESTS=ON
# What is installed is translated: make install and make package turn it on.
PACKAGE_OPTIONS := -DRIVANELLE_PACKAGING_TRANSLATIONS=ON

# --- The targets ------------------------------------------------------------
# For each target: TARGET.installs, the package lists above that it needs,
# by name (its recipe installs them with `$(call install_for,TARGET)`), and
# TARGET.runs, what it does. `make help` prints them in this order.

TARGETS := run build install package windows web serve-web \
	check test test-build test-linux test-asan test-web win64-qt test-windows \
	test-desktops test-install-package test-fresh monkey-long valgrind \
	bench bench-windows bench-web solution-gif screenshots update-po display-tools deps clean help

run.installs                  = GAME_PACKAGES
run.runs                      = builds the game in $(BUILD)/ and starts it
build.installs                = GAME_PACKAGES
build.runs                    = builds the game alone, in $(BUILD)/
install.installs              = GAME_PACKAGES TRANSLATION_PACKAGES
install.runs                  = build, then installs the game under PREFIX ($(PREFIX))
package.installs              = GAME_PACKAGES DEB_PACKAGES TRANSLATION_PACKAGES
package.runs                  = build, then makes $(BUILD)/rivanelle_VERSION_ARCH.deb
windows.installs              = GAME_PACKAGES GIF_PACKAGES WIN64_PACKAGES
windows.runs                  = build and win64-qt, then the game for Windows, its installer and zip in $(WIN64_BUILD)/
web.installs                  = WEB_PACKAGES
web.runs                      = builds the web page in $(WEB_SITE)/
serve-web.installs            = WEB_PACKAGES
serve-web.runs                = web, then serves it on http://127.0.0.1:$(WEB_PORT)/

check.installs                = CHECK_PACKAGES
check.runs                    = builds the game and the offscreen suites in $(BUILD)/ and runs them (label unit): at every change
test.installs                 = TEST_PACKAGES
test.runs                     = in turn: $(test.steps); then prints the wall time of each
test-build.installs           = LINUX_TEST_PACKAGES
test-build.runs               = builds every Linux suite in $(BUILD)/
test-linux.installs           = LINUX_TEST_PACKAGES
test-linux.runs               = test-build, then runs every Linux suite: offscreen, X11, Wayland, package
test-asan.installs            = LINUX_TEST_PACKAGES
test-asan.runs                = every Linux suite again, built with ASan and UBSan in $(ASAN_BUILD)/
test-web.installs             = GAME_PACKAGES WEB_PACKAGES WEB_TEST_PACKAGES WEB_ENGINE_PACKAGES
test-web.runs                 = web and build, then the model under Node and the page in Chromium, Firefox and WebKit
win64-qt.installs             = GAME_PACKAGES GIF_PACKAGES WIN64_PACKAGES
win64-qt.runs                 = builds the static Qt for Windows once per machine into $(WIN64_CACHE)/ (or waits for it)
test-windows.installs         = GAME_PACKAGES GIF_PACKAGES WIN64_PACKAGES X11_PACKAGES
test-windows.runs             = windows, then every Windows suite under Wine
test-desktops.installs        = GAME_PACKAGES SESSION_PACKAGES
test-desktops.runs            = every real-window suite under six window managers, then the Wayland sessions
test-install-package.installs = GAME_PACKAGES X11_PACKAGES DEB_PACKAGES TRANSLATION_PACKAGES man-db
test-install-package.runs     = package, then installs it into this system with apt-get, plays it and removes it
test-fresh.installs           = FRESH_PACKAGES
test-fresh.runs               = make run and make test from a fresh clone on a minimal Debian $(SUITE) in a chroot
monkey-long.installs          = GAME_PACKAGES
monkey-long.runs              = a million random events in $(STRESS_BUILD)/; fails if memory grows
valgrind.installs             = GAME_PACKAGES BENCH_BUILD_PACKAGES valgrind
valgrind.runs                 = one scripted game under valgrind memcheck

bench.installs                = GAME_PACKAGES BENCH_PACKAGES
bench.runs                    = bench-web, then start-up, memory and animation figures, offscreen and under Xvfb
bench-windows.installs        = GAME_PACKAGES GIF_PACKAGES WIN64_PACKAGES BENCH_PACKAGES
bench-windows.runs            = windows, then the same figures under Wine
bench-web.installs            = WEB_PACKAGES WEB_TEST_PACKAGES LIGHTHOUSE_PACKAGES
bench-web.runs                = web, then the site's bytes, its first paint and answer to a click against a floor page at 1x to 3x, a slow network, and Lighthouse's scores

solution-gif.installs         = GAME_PACKAGES GIF_PACKAGES
solution-gif.runs             = renders pictures/solution.gif and solution@2x.gif again from the board
screenshots.installs          = GAME_PACKAGES X11_PACKAGES
screenshots.runs              = remakes the README pictures in docs/ from the real windows
update-po.installs            = TRANSLATION_PACKAGES
update-po.runs                = remakes po/rivanelle.pot from the French texts, merges it into each language of po/LINGUAS
display-tools.installs        = GAME_PACKAGES X11_PACKAGES
display-tools.runs            = builds the tools of the real-window suites in $(BUILD)/
deps.installs                 = PACKAGES
deps.runs                     = nothing: installs the packages named by PACKAGES="...", GAME_PACKAGES by default
clean.installs                =
clean.runs                    = removes $(BUILD)/
help.installs                 =
help.runs                     = prints this table

# The steps of `make test`, in this order. The cross Qt takes longest on a
# new machine, so it starts first, in the background, and uses what the Linux
# suites leave idle; win64-qt waits for it.
test.steps := test-deps win64-deps win64-qt-background test-build test-linux \
	test-asan test-web win64-qt test-windows

# --- Helpers ---------------------------------------------------------------

# The one installer: `@$(call apt_install,PACKAGES)` in a recipe installs
# those of PACKAGES that are missing.
apt_install = missing=$$(for p in $(sort $(1)); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -qq && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

# The packages of TARGET's row, its lists' names expanded.
packages_of = $(foreach item,$($(1).installs),$(if $(filter %PACKAGES,$(item)),$($(item)),$(item)))
# `@$(call install_for,TARGET)` installs what TARGET's row says.
install_for = $(call apt_install,$(call packages_of,$(1)))

# `@$(call configure,TREE,-DNAME=VALUE...)` configures the build tree TREE
# with those settings, unless its cache holds them all already: each target
# turns on what it builds, and a tree keeps what others turned on.
configure = new=$$([ -f $(1)/CMakeCache.txt ] || echo yes); \
	for setting in $(2); do \
		name=$${setting%%=*}; name=$${name\#-D}; name=$${name%%:*}; \
		grep -qsx "$$name:[A-Z]*=$${setting\#*=}" $(1)/CMakeCache.txt || new=yes; \
	done; \
	[ -z "$$new" ] || cmake -S . -B $(1) $(2)

# A word in single quotes for the shell.
quote = '$(subst ','\'',$(1))'

# --- The recipes: the game, check and test here, the rest by area ----------

include mk/animation.mk mk/install.mk mk/sessions.mk mk/stress.mk mk/bench.mk \
	mk/win64.mk mk/web.mk mk/po.mk

.PHONY: all help deps build run check test-build test-linux test-deps test clean

all: build

help:
	@printf '%-22s %s\n' 'make TARGET' 'what it runs (a target it names runs first)' \
		'' 'installs: the Debian package lists it needs, shown at the end'
	@echo
	@$(foreach target,$(TARGETS),printf '%-22s %s\n' $(call quote,$(target)) $(call quote,$($(target).runs)); \
		$(if $($(target).installs),printf '%-22s installs %s\n' '' $(call quote,$($(target).installs));))
	@printf '\nThe package lists, for Debian 12 and 13:\n'
	@$(foreach list,$(sort $(filter %PACKAGES,$(foreach target,$(TARGETS),$($(target).installs)))), \
		printf '%s\n' $(call quote,$(list): $(sort $($(list)))) | fold -s -w 78 | sed 's/ $$//; 2,$$s/^/    /';)

deps:
	@$(call install_for,deps)

build:
	@$(call install_for,build)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target rivanelle

run: build
	@$(call install_for,run)
	./$(BUILD)/rivanelle

# The suites that need no display server nor package tools: quick enough to
# run at every change.
check:
	@$(call install_for,check)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(CHECK_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '^unit$$'

test-build:
	@$(call install_for,test-build)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(LINUX_TEST_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS)

test-linux: test-build
	@$(call install_for,test-linux)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-deps:
	@$(call install_for,test)

# Step by step, each one's wall time printed at the end (also when one fails).
test:
	@times=""; status=0; \
	for step in $(test.steps); do \
		start=$$(date +%s); \
		$(MAKE) --no-print-directory $$step || status=1; \
		times="$$times$$(printf '  %-22s %5d s' $$step $$(( $$(date +%s) - start )))\n"; \
		[ $$status -eq 0 ] || break; \
	done; \
	printf 'make test, wall time of each step:\n%b' "$$times"; \
	exit $$status

clean:
	rm -rf $(BUILD)
