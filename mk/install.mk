# Installing the game: into a prefix, as a Debian package (built with CPack,
# checked with the validators and lintian, then installed with apt-get), and
# the whole of `make run` and `make test` on a brand-new Debian.
PREFIX ?= /usr/local

SUITE ?= bookworm
# What a newcomer does: build and start the game (offscreen, stopped after
# 20 s: still running then means it started), run every test, then install
# the package with apt-get and play it. Last come lintian's notes and the
# package's checksum, to compare with a build of the same commit elsewhere.
FRESH_COMMAND ?= make build && { QT_QPA_PLATFORM=offscreen timeout 20 make run; [ $$? -eq 124 ]; } \
	&& make test && make test-install-package \
	&& lintian --display-info build/rivanelle_*.deb && sha256sum build/rivanelle_*.deb

.PHONY: install package test-fresh test-install-package

# What the installed game holds besides the program: its manual pages and
# changelog, compressed, and its translated menu entry and metadata.
installed_targets := rivanelle installed_docs

# Installs the game, its menu entry, icons and metadata under $(PREFIX).
install: build
	@$(call install_for,install)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(PACKAGE_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target $(installed_targets)
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)

# Builds $(BUILD)/rivanelle_<version>_<arch>.deb.
package: build
	@$(call install_for,package)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) $(PACKAGE_OPTIONS))
	cmake --build $(BUILD) -j $(JOBS) --target $(installed_targets)
	cd $(BUILD) && cpack

# A fresh clone of the committed HEAD on a minimal Debian $(SUITE) (bookworm,
# trixie) with only build-essential, cmake, git and python3, in a chroot; the
# root is made once and kept in /var/cache/rivanelle-fresh.
test-fresh:
	@$(call install_for,test-fresh)
	$(SUDO) bash tools/fresh-debian.sh $(SUITE) '$(FRESH_COMMAND)'

# Installs the package into this very system (removed again afterwards), so
# `make test` leaves it out; test-fresh runs it in its throwaway root. The
# installed game is played in a real X server, and its manual page looked up.
test-install-package: package display-tools
	@$(call install_for,test-install-package)
	bash tests/packaging/check-apt-install.sh $(BUILD)
