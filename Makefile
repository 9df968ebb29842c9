# The two commands: `make run` and `make test`. `make` alone builds into build/;
# `make install PREFIX=DIR` installs there, `make package` builds the Debian package.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

PREFIX := /usr/local

.PHONY: all deps run test bench install package clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD)

deps:
	@scripts/install-deps.sh

run: deps
	@$(MAKE) --no-print-directory all
	cd run && ../$(BUILD)/bin/zqstart

test: deps
	@$(MAKE) --no-print-directory all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every benchmark, one line per figure (BENCHMARKS.md says what each compares).
bench: deps
	@$(MAKE) --no-print-directory all
	$(BUILD)/bin/bench_screens
	$(BUILD)/bin/bench_run
	$(BUILD)/bin/bench_micro

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD)
