# Rivanelle for 64-bit Windows, cross-built with MinGW-w64 against a static Qt
# that is built once per machine and kept outside the build tree.

WIN64_BUILD ?= build-windows
WIN64_CACHE ?= /var/cache/rivanelle
# The cross Qt is rebuilt when Debian's Qt or the way it is built changes.
WIN64_QT_KEY = $(shell dpkg-query -W -f='$${source:Version}' qt6-base-dev 2>/dev/null)-$(shell cat win64/build-qt.sh win64/apt-source.sh win64/toolchain.cmake | sha256sum | cut -c1-12)
WIN64_QT = $(WIN64_CACHE)/qt-win64-$(WIN64_QT_KEY)

# giflib, for the tests that write animations, likewise.
WIN64_GIF_KEY = $(shell dpkg-query -W -f='$${source:Version}' libgif-dev 2>/dev/null)-$(shell cat win64/build-giflib.sh win64/apt-source.sh | sha256sum | cut -c1-12)
WIN64_GIF = $(WIN64_CACHE)/giflib-win64-$(WIN64_GIF_KEY)

.PHONY: windows win64-deps win64-qt win64-giflib

# The host's Qt and giflib are the sources of the cross-built ones.
win64-deps:
	@$(call install_for,win64-qt)

win64-qt: win64-deps
	@$(SUDO) env JOBS=$(JOBS) sh win64/cache-qt.sh $(WIN64_QT) $(WIN64_CACHE)/qt-win64.log

# On a new machine the cross Qt is the longest step by far: `make test` starts
# it first, at low priority, so that it uses what the Linux suites leave idle.
# Its output goes to the log; `win64-qt` waits for it.
.PHONY: win64-qt-background
win64-qt-background: win64-deps
	@if [ ! -f $(WIN64_QT)/lib/cmake/Qt6/Qt6Config.cmake ]; then \
		echo "Building Qt for Windows in the background (log: $(WIN64_CACHE)/qt-win64.log)"; \
		$(SUDO) env JOBS=$(JOBS) nice -n 10 sh win64/cache-qt.sh $(WIN64_QT) $(WIN64_CACHE)/qt-win64.log \
			>/dev/null 2>&1 </dev/null & \
	fi

# Without it (a mirror may lack the source of a security update) the game
# builds all the same, and only the suites that write animations are left out.
win64-giflib: win64-deps
	@if [ ! -f $(WIN64_GIF)/lib/libgif.a ]; then \
		$(SUDO) mkdir -p $(WIN64_CACHE) && \
		$(SUDO) rm -rf $(WIN64_GIF).part && \
		if $(SUDO) sh win64/build-giflib.sh $(WIN64_GIF).part >$(WIN64_CACHE)/giflib-win64.log 2>&1; then \
			$(SUDO) mv $(WIN64_GIF).part $(WIN64_GIF); \
		else \
			tail -n 5 $(WIN64_CACHE)/giflib-win64.log; \
			echo "WARNING: no giflib for Windows: the suites that write animations are left out"; \
		fi; \
	fi

# The game for Windows, with the build machine's own build for its tools: the
# program, its installer and a portable archive, in $(WIN64_BUILD).
# Configured again whenever the cached Qt or giflib it was made with changes.
windows: build win64-qt win64-giflib
	@$(call install_for,windows)
	@gif=$$([ -f $(WIN64_GIF)/lib/libgif.a ] && echo ON || echo OFF); \
	grep -qsF 'RIVANELLE_WIN64_QT:PATH=$(WIN64_QT)' $(WIN64_BUILD)/CMakeCache.txt && \
		grep -qsF 'RIVANELLE_WIN64_GIF:PATH=$(WIN64_GIF)' $(WIN64_BUILD)/CMakeCache.txt && \
		grep -qsx "RIVANELLE_GIFLIB:BOOL=$$gif" $(WIN64_BUILD)/CMakeCache.txt || \
		{ rm -rf $(WIN64_BUILD) && cmake -S . -B $(WIN64_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_TOOLCHAIN_FILE=$(WIN64_QT)/lib/cmake/Qt6/qt.toolchain.cmake \
			-DQT_CHAINLOAD_TOOLCHAIN_FILE=$(CURDIR)/win64/toolchain.cmake \
			-DRIVANELLE_WIN64_QT:PATH=$(WIN64_QT) -DRIVANELLE_WIN64_GIF:PATH=$(WIN64_GIF) \
			-DRIVANELLE_HOST_BUILD=$(abspath $(BUILD)) \
			-DBUILD_TESTING=ON -DRIVANELLE_DISPLAY_TESTS=ON -DRIVANELLE_BENCH=ON -DRIVANELLE_GIFLIB=$$gif; }
	cmake --build $(WIN64_BUILD) -j $(JOBS)
	cd $(WIN64_BUILD) && cpack -G "NSIS;ZIP" >cpack.log || { cat cpack.log; exit 1; }

# Every Windows suite under Wine: the offscreen suites, the real game played
# under a window manager, and the installer.
.PHONY: test-windows
test-windows: windows display-tools
	@$(call install_for,test-windows)
	cd $(WIN64_BUILD) && ctest --output-on-failure -j $(JOBS)
