# The rules and solution windows, and the tool that renders the solution animation.
PACKAGES += libgif-dev

.PHONY: solution-gif

# Render the solution animation again from the board, at both pixel densities,
# then rebuild so the game embeds the new files.
solution-gif: build
	./$(BUILD)/tools/make-solution-gif pictures/solution.gif 1
	./$(BUILD)/tools/make-solution-gif pictures/solution@2x.gif 2
	cmake --build $(BUILD) -j $(JOBS)
