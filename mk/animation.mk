# The solution animation, rendered from the board with giflib.
.PHONY: solution-gif

# Render the solution animation again from the board, at both pixel densities,
# then rebuild so the game embeds the new files.
solution-gif:
	@$(call install_for,solution-gif)
	@$(call configure,$(BUILD),$(BUILD_OPTIONS) -DRIVANELLE_GIFLIB=ON)
	cmake --build $(BUILD) -j $(JOBS) --target make-solution-gif
	./$(BUILD)/tools/make-solution-gif pictures/solution.gif 1
	./$(BUILD)/tools/make-solution-gif pictures/solution@2x.gif 2
	cmake --build $(BUILD) -j $(JOBS) --target rivanelle
