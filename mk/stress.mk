# Proof under stress: the suites again under the sanitizers, a long monkey,
# and one game under valgrind. The benchmarks are in bench.mk.
ASAN_BUILD ?= build-asan
STRESS_BUILD ?= build-stress
# The monkey is several times slower under the sanitizers.
ASAN_MONKEY_EVENTS ?= 25000

.PHONY: test-asan monkey-long valgrind

# Every suite built with AddressSanitizer and UndefinedBehaviorSanitizer, leaks
# checked at exit; only reports from inside Qt or the system are suppressed.
test-asan:
	@$(call install_for,test-asan)
	@$(call configure,$(ASAN_BUILD),$(BUILD_OPTIONS) $(LINUX_TEST_OPTIONS) -DRIVANELLE_SANITIZE=ON)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && \
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	MONKEY_EVENTS=$(ASAN_MONKEY_EVENTS) \
	ctest --output-on-failure -j $(JOBS)

# A million events; prints events per second and resident memory, and fails
# if resident memory grows by more than 2 MiB over the second half.
monkey-long:
	@$(call install_for,monkey-long)
	@$(call configure,$(STRESS_BUILD),$(BUILD_OPTIONS) -DBUILD_TESTING=ON)
	cmake --build $(STRESS_BUILD) -j $(JOBS) --target tst_monkey
	QT_QPA_PLATFORM=offscreen MONKEY_EVENTS=1000000 MONKEY_MAX_GROWTH_KIB=2048 \
	./$(STRESS_BUILD)/tests/tst_monkey randomPlayMatchesTheModel

# One scripted game (a loss, a replay, a win, the rules and the solution
# opened and closed) under memcheck; the game is driven by the bench's.
valgrind:
	@$(call install_for,valgrind)
	@$(call configure,$(STRESS_BUILD),$(BUILD_OPTIONS) -DRIVANELLE_BENCH=ON)
	cmake --build $(STRESS_BUILD) -j $(JOBS) --target bench_game
	QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
	--show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite \
	--num-callers=30 --error-exitcode=1 \
	./$(STRESS_BUILD)/bench/bench_game --scripted-game
