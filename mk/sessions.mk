# Desktop sessions for the real-window suites. Under X11: an X server (Xvfb)
# with a session bus and openbox, the tools that drive and read the windows
# (xdotool, xprop, setxkbmap, xrandr, ImageMagick; wmctrl to close a window
# as its close box does) and the X DAMAGE client library that reads a
# window's first picture.
X11_PACKAGES := libxcb-damage0-dev pkg-config dbus-daemon xvfb xauth xdotool x11-utils \
	x11-xkb-utils x11-xserver-utils wmctrl imagemagick openbox
# `make test` also plays the game under KWin and mutter on X11, and in KDE's,
# GNOME's and weston's Wayland sessions, with Qt's Wayland plugin, which the
# game must not pick when Xwayland is there.
DISPLAY_PACKAGES := $(X11_PACKAGES) kwin-x11 kwin-style-breeze mutter \
	kwin-wayland xwayland weston qt6-wayland
# `make test-desktops` adds Xfce's, IceWM and Fluxbox.
SESSION_PACKAGES := $(DISPLAY_PACKAGES) xfwm4 icewm fluxbox
LINUX_TEST_PACKAGES += $(DISPLAY_PACKAGES)
LINUX_TEST_OPTIONS += -DRIVANELLE_DISPLAY_TESTS=ON

.PHONY: test-desktops screenshots display-tools

# The tools of the real-window suites, built for this machine: the one that
# reads a window's first picture from outside, and the one that prints the
# board's layout. The suites of the Linux and the Windows builds use them.
display-tools:
	@$(call apt_install,$(GAME_PACKAGES) $(X11_PACKAGES))
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) -DBUILD_TESTING=ON -DRIVANELLE_DISPLAY_TESTS=ON)
	cmake --build $(BUILD) -j $(JOBS) --target first-colour board-layout

# Every real-window suite under openbox, xfwm4, KWin, mutter, icewm and
# fluxbox in turn, then in KDE's, GNOME's and weston's Wayland sessions.
test-desktops: build display-tools
	@$(call apt_install,$(SESSION_PACKAGES))
	bash tests/x11/desktops.sh $(BUILD)/rivanelle

# Remakes the README's pictures of the three windows from the real program.
screenshots: build display-tools
	@$(call apt_install,$(X11_PACKAGES))
	tools/screenshots.sh $(BUILD)/rivanelle docs
