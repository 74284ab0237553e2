# Desktop integration: validators for the installed files, the Debian package
# tools, and a real X server with a window manager for the real-window suites.
PACKAGES += desktop-file-utils appstream dpkg-dev xvfb xauth openbox xdotool x11-utils x11-xkb-utils imagemagick

PREFIX ?= /usr/local

.PHONY: install package screenshots

# Installs the game, its menu entry, icons and metadata under $(PREFIX).
install: build
	$(SUDO) cmake --install $(BUILD) --prefix $(PREFIX)

# Builds $(BUILD)/rivanelle_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack

# Remakes the README's pictures of the three windows from the real program.
screenshots: build
	tools/screenshots.sh $(BUILD)/rivanelle docs
