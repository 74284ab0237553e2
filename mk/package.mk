# The Debian package's checks (file for CPack, lintian, the manual page tools),
# and the whole of `make run` and `make test` on a brand-new Debian.
PACKAGES += file lintian man-db

SUITE ?= bookworm
# Only test-fresh needs these, to make the Debian root.
FRESH_PACKAGES ?= debootstrap debian-archive-keyring
# What a newcomer does: build and start the game (offscreen, stopped after
# 20 s: still running then means it started), run every test, then install
# the package with apt-get and play it. Last come lintian's notes and the
# package's checksum, to compare with a build of the same commit elsewhere.
FRESH_COMMAND ?= make build && { QT_QPA_PLATFORM=offscreen timeout 20 make run; [ $$? -eq 124 ]; } \
	&& make test && make test-install-package \
	&& lintian --display-info build/rivanelle_*.deb && sha256sum build/rivanelle_*.deb

.PHONY: test-fresh test-install-package

# A fresh clone of the committed HEAD on a minimal Debian $(SUITE) (bookworm,
# trixie) with only build-essential, cmake, git and python3, in a chroot; the
# root is made once and kept in /var/cache/rivanelle-fresh.
test-fresh:
	@$(MAKE) --no-print-directory deps PACKAGES="$(FRESH_PACKAGES)"
	$(SUDO) bash tools/fresh-debian.sh $(SUITE) '$(FRESH_COMMAND)'

# Installs the package into this very system (removed again afterwards), so
# `make test` leaves it out; test-fresh runs it in its throwaway root.
test-install-package: package
	bash tests/packaging/check-apt-install.sh $(BUILD)
