# The game in the browser: a static site in $(WEB_BUILD)/site, the game
# compiled to WebAssembly, the page generated from the layout tables.
WEB_BUILD ?= build-web
WEB_SITE := $(WEB_BUILD)/site
# Debian's own Python, which has the packages below (a python3 earlier on the
# PATH may not).
WEB_PYTHON ?= /usr/bin/python3
WEB_PACKAGES ?= build-essential cmake emscripten python3-fonttools python3-brotli python3-pil fonts-liberation2 \
	librsvg2-bin
WEB_TEST_PACKAGES ?= chromium python3-websocket
# The bench's Lighthouse, from npm, pinned (13 wants Node 22), into the build
# tree; Node with its npm (Debian's nodejs, and npm where Node lacks it).
LIGHTHOUSE_PACKAGES ?= nodejs
LIGHTHOUSE_VERSION := 12.2.3
LIGHTHOUSE := $(WEB_BUILD)/lighthouse/node_modules/.bin/lighthouse
# The page's suites play it in two more engines: headless Firefox over the
# WebDriver BiDi it speaks itself (through python3-websocket too), WebKitGTK
# under its WebDriver on an Xvfb, in a bare window written with python3-gi.
WEB_ENGINE_PACKAGES ?= firefox-esr webkit2gtk-driver gir1.2-webkit2-4.1 python3-gi xvfb
WEB_ENGINES ?= chromium firefox webkit
WEB_PORT ?= 8000
# web/ is one CMake project built twice: for this machine (the page's
# generator) and through emscripten (the module and its test).
WEB_HOST := $(WEB_BUILD)/host
WEB_WASM := $(WEB_BUILD)/wasm
# Debian 12's emcc finds its node modules only here when node is not Debian's.
WEB_EMENV := NODE_PATH=/usr/share/nodejs

.PHONY: web web-deps web-cmake serve-web test-web bench-web

web-deps:
	@$(call install_for,web)

web: web-deps
	@$(MAKE) --no-print-directory web-cmake
	@$(MAKE) --no-print-directory $(WEB_SITE)/sw.js

# CMake knows what each source includes, and rebuilds only what changed.
web-cmake:
	@[ -f $(WEB_HOST)/CMakeCache.txt ] || cmake -S web -B $(WEB_HOST)
	cmake --build $(WEB_HOST) -j $(JOBS) --target generate make-catalogue
	@[ -f $(WEB_WASM)/CMakeCache.txt ] || $(WEB_EMENV) emcmake cmake -S web -B $(WEB_WASM) \
		-DRIVANELLE_MAKE_CATALOGUE=$(abspath $(WEB_HOST))/make-catalogue
	$(WEB_EMENV) cmake --build $(WEB_WASM) -j $(JOBS) --target rivanelle

$(WEB_BUILD)/pieces.txt: web/pieces.py pictures/solution.gif pictures/solution@2x.gif
	@mkdir -p $(WEB_SITE)
	$(WEB_PYTHON) web/pieces.py pictures $(WEB_SITE) $@

# The page with its stylesheet (ours, then the layout's) and the pictures the
# board starts with inside, its script, the other pictures it names, the icons.
# One page and one manifest a language (po/LINGUAS), made together; then each
# page's security policy, from the digests of its inline scripts and style.
$(WEB_SITE)/index.html: $(WEB_HOST)/generate $(WEB_BUILD)/pieces.txt web/index.html web/style.css \
		web/rivanelle.js web/icons.py web/policy.py web/manifest.webmanifest $(wildcard pictures/*.jpg pictures/*.png) \
		pictures/icons/rivanelle.svg pictures/icons/32.png po/LINGUAS $(wildcard po/*.po)
	@mkdir -p $(WEB_SITE)
	rm -rf $(WEB_BUILD)/pages
	$(WEB_HOST)/generate web/index.html pictures $(WEB_BUILD)/pieces.txt web/style.css web/manifest.webmanifest \
		$(WEB_BUILD)/pages $(WEB_BUILD)/characters.txt $(WEB_BUILD)/layout.json > $(WEB_BUILD)/pictures.txt
	$(WEB_PYTHON) web/policy.py $(WEB_BUILD)/pages/*.html
	cd pictures && cp $$(cat ../$(WEB_BUILD)/pictures.txt) ../$(WEB_SITE)/
	cp web/rivanelle.js $(WEB_SITE)/
	$(WEB_PYTHON) web/icons.py pictures/icons $(WEB_SITE)
	rm -f $(WEB_SITE)/*.html $(WEB_SITE)/*.webmanifest
	cp $(WEB_BUILD)/pages/* $(WEB_SITE)/

$(WEB_SITE)/rivanelle.wasm: $(WEB_WASM)/rivanelle.wasm
	@mkdir -p $(WEB_SITE)
	cp $< $@

# Liberation Sans, cut down to the characters the game writes.
$(WEB_SITE)/sans.woff2: $(WEB_SITE)/index.html
	fonts=$$(dirname $$(ls /usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf | head -n 1)); \
	for face in Regular:sans Bold:sans-bold; do \
		$(WEB_PYTHON) -m fontTools.subset $$fonts/LiberationSans-$${face%%:*}.ttf \
			--text-file=$(WEB_BUILD)/characters.txt --flavor=woff2 --layout-features='kern' \
			--no-hinting --desubroutinize --output-file=$(WEB_SITE)/$${face##*:}.woff2 || exit 1; \
	done

# Last, over every other file: the offline copy names the build by them.
$(WEB_SITE)/sw.js: $(WEB_SITE)/index.html $(WEB_SITE)/rivanelle.wasm $(WEB_SITE)/sans.woff2 web/sw.js web/offline.py
	$(WEB_PYTHON) web/offline.py web/sw.js $(WEB_SITE)

serve-web: web
	@echo "Rivanelle: http://127.0.0.1:$(WEB_PORT)/"
	cd $(WEB_SITE) && $(WEB_PYTHON) -m http.server $(WEB_PORT) --bind 127.0.0.1

# The game's table of cases played through the module's exports under Node,
# then in each engine the page played and its board compared with the
# desktop's, grabbed offscreen by a tool of the desktop build; then on
# phone-sized pages, by touch where the engine has it, installed and offline.
test-web: web build
	@$(call install_for,test-web)
	$(WEB_EMENV) cmake --build $(WEB_WASM) -j $(JOBS) --target game_test
	cd $(WEB_WASM) && ctest --output-on-failure
	cmake --build $(BUILD) -j $(JOBS) --target web_board_shot
	for engine in $(WEB_ENGINES); do \
		$(WEB_PYTHON) tests/web/test_page.py --engine $$engine $(WEB_SITE) $(WEB_BUILD)/layout.json \
			$(BUILD)/tests/web_board_shot && \
		$(WEB_PYTHON) tests/web/test_phone.py --engine $$engine $(WEB_SITE) $(WEB_BUILD)/layout.json || exit 1; \
	done

# Figures only: the site's bytes, the board's first paint and its answer to a
# click against a floor page at 1x, 2x and 3x, the board on a slow network,
# and Lighthouse's scores; the site served compressed, as a host serves it.
bench-web: web
	@$(call install_for,bench-web)
	@command -v npm >/dev/null || $(call apt_install,npm)
	@[ "$$($(LIGHTHOUSE) --version 2>/dev/null)" = $(LIGHTHOUSE_VERSION) ] || \
		npm install --prefix $(WEB_BUILD)/lighthouse --no-audit --no-fund lighthouse@$(LIGHTHOUSE_VERSION)
	LIGHTHOUSE=$(LIGHTHOUSE) CHROME_PATH=/usr/bin/chromium \
		$(WEB_PYTHON) tests/web/bench.py $(WEB_SITE) $(WEB_BUILD)/layout.json $(BENCH_RUNS)
