# Start-up, memory and animation figures: the game against the floor (a bare
# Qt window with a button and a line of text) and against other desktop games,
# offscreen and under Xvfb. Figures only: nothing here passes or fails.
BENCH_BUILD ?= build-bench
BENCH_OPTIONS := -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DRIVANELLE_BENCH=ON

.PHONY: bench bench-windows

# The web page's figures first.
bench: bench-web
	@$(call install_for,bench)
	@$(call configure,$(BENCH_BUILD),$(BENCH_OPTIONS))
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_bare bench_start bench_game bench_run bench_xwatch board-layout rivanelle
	./$(BENCH_BUILD)/bench/bench_run offscreen
	@# The session bus's own log goes to a file, away from the figures.
	dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -br" \
		./$(BENCH_BUILD)/bench/bench_run xcb 2>$(BENCH_BUILD)/bench-xcb.log
	@# Wake-ups, repaints and closing seen from outside, as for Wine below.
	BENCH_BARE=$(BENCH_BUILD)/bench/bench_bare \
		bash bench/idle.sh $(BENCH_BUILD)/bench/bench_xwatch $(BENCH_BUILD)/rivanelle 2>$(BENCH_BUILD)/bench-idle.log

# The same figures under Wine for the Windows build: the game against a bare
# Qt window built with the same static Qt, watched from outside. Wine's server
# and its services are kept running through the runs, as a desktop session
# keeps them: started by the bench, they would hold its pipes open.
bench-windows: windows
	@$(call install_for,bench-windows)
	@$(call configure,$(BENCH_BUILD),$(BENCH_OPTIONS))
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target bench_run bench_xwatch board-layout
	cmake --build $(WIN64_BUILD) -j $(JOBS) --target bench_bare
	sh win64/wine-run.sh $(abspath $(WIN64_BUILD))/wine-bench
	WINEPREFIX=$(abspath $(WIN64_BUILD))/wine-bench WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= \
		sh -c 'wineserver -p && xvfb-run -a -s "-screen 0 1280x1024x24 -br" \
			sh -c "wine cmd /c exit && ./$(BENCH_BUILD)/bench/bench_run wine $(abspath $(WIN64_BUILD))"; status=$$?; wineserver -k; exit $$status'
	@# The game idle and animating, and closed, under Wine: beside the Linux figures.
	WINE_PREFIX=$(abspath $(WIN64_BUILD))/wine-bench BOARD_LAYOUT=$(abspath $(BENCH_BUILD))/tests/board-layout \
		BENCH_BARE=$(WIN64_BUILD)/bench_bare.exe \
		bash bench/idle.sh $(BENCH_BUILD)/bench/bench_xwatch \
		$(WIN64_BUILD)/rivanelle.exe 2>$(BENCH_BUILD)/bench-idle-wine.log
