# The two commands: `make run` and `make test`. `make` alone builds into build/;
# `make install PREFIX=DIR` installs there, `make package` builds the Debian package.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

PREFIX := /usr/local
SANITIZED := build-sanitized
# Extra CMake settings for a fresh build tree (CI: -DZEPHRAX_WERROR=ON).
CMAKE_FLAGS ?=
# ncurses keeps its terminal description until the process ends: not a leak of the system's.
SANITIZER_ENV := ASAN_OPTIONS=detect_stack_use_after_return=1 UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0

.PHONY: all deps run test test-sanitized bench install package clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

deps:
	@scripts/install-deps.sh

# The programs alone (the one executable and its seven names): the tests are built by `make test`.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target zephrax_command
	@# Ctrl-C (status 130) is how an operator ends a run: not a failure of make's.
	cd run && { ../$(BUILD)/bin/zqstart || { status=$$?; [ $$status -eq 130 ] || exit $$status; }; }

# A test skipped says why on its first line ("skipped: ..."), which ctest keeps in its log.
test: deps
	@$(MAKE) --no-print-directory all
	cd $(BUILD) && { ctest --output-on-failure -j $(JOBS); status=$$?; \
	  grep -h "^skipped: " Testing/Temporary/LastTest.log; exit $$status; }

# The whole suite once more under AddressSanitizer and UndefinedBehaviorSanitizer (CI runs it),
# but for the package check and the time budgets, which are about release binaries.
test-sanitized: deps
	@# Lighter optimisation and line tables only: a third less compile time, stacks still named.
	@# Warnings are errors in the release build only: at -O1 with the sanitizers GCC warns of
	@# values it cannot see initialised inside the standard library's regular expressions.
	cmake -S . -B $(SANITIZED) -DZEPHRAX_WERROR=OFF -DZEPHRAX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
	cmake --build $(SANITIZED) -j $(JOBS)
	cd $(SANITIZED) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS) -E '^(system\.package(_install)?|bench\..*)$$'

# Every benchmark, one line per figure (BENCHMARKS.md says what each compares).
bench: deps
	@$(MAKE) --no-print-directory all
	$(BUILD)/bin/bench_run
	$(BUILD)/bin/bench_micro
	$(BUILD)/bin/bench_log

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SANITIZED)
