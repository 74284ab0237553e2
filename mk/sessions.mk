# Desktop sessions for the real-window suites: X11 window managers and
# Wayland compositors, with the tools that drive and read the windows.

.PHONY: test-desktops screenshots display-tools

# The tools of the real-window suites, built for this machine: the one that
# reads a window's first picture from outside, and the one that prints the
# board's layout. The suites of the Linux and the Windows builds use them.
display-tools:
	@$(call install_for,display-tools)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) -DBUILD_TESTING=ON -DRIVANELLE_DISPLAY_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS) --target first-colour board-layout

# Every real-window suite under openbox, xfwm4, KWin, mutter, icewm and
# fluxbox in turn, then in KDE's, GNOME's and weston's Wayland sessions.
test-desktops: build display-tools
	@$(call install_for,test-desktops)
	bash tests/x11/desktops.sh $(BUILD)/rivanelle

# Remakes the README's pictures of the three windows from the real program.
screenshots: build display-tools
	@$(call install_for,screenshots)
	tools/screenshots.sh $(BUILD)/rivanelle docs
