# The desktops people run: their window managers and compositors for the
# real-window suites, Qt's Wayland plugin (which the game must not pick when
# Xwayland is there), xrandr for two monitors, wmctrl to close a window as
# its close box does, and the X11 headers the game talks to the window
# manager with.
PACKAGES += libxcb1-dev libxcb-damage0-dev pkg-config dbus-daemon wmctrl x11-xserver-utils \
	xfwm4 kwin-x11 kwin-style-breeze mutter icewm fluxbox \
	kwin-wayland xwayland weston qt6-wayland

.PHONY: test-desktops

# Every real-window suite under openbox, xfwm4, KWin, mutter, icewm and
# fluxbox in turn, then in KDE's, GNOME's and weston's Wayland sessions.
test-desktops: build
	bash tests/x11/desktops.sh $(BUILD)/rivanelle
