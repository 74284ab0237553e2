# The solution animation: giflib, for the tool that renders it and for the
# suites that write animations.
GIF_PACKAGES := libgif-dev
CHECK_PACKAGES += $(GIF_PACKAGES)
CHECK_OPTIONS += -DRIVANELLE_GIFLIB=ON

.PHONY: solution-gif

# Render the solution animation again from the board, at both pixel densities,
# then rebuild so the game embeds the new files.
solution-gif:
	@$(call apt_install,$(GAME_PACKAGES) $(GIF_PACKAGES))
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) -DRIVANELLE_GIFLIB=ON)
	cmake --build $(BUILD) -j $(JOBS) --target make-solution-gif
	./$(BUILD)/tools/make-solution-gif pictures/solution.gif 1
	./$(BUILD)/tools/make-solution-gif pictures/solution@2x.gif 2
	cmake --build $(BUILD) -j $(JOBS) --target rivanelle
