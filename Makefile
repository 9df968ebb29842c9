# The two commands: `make run` and `make test`. `make` alone builds into build/;
# `make install PREFIX=DIR` installs there, `make package` builds the Debian package.
# `make check-all` is what CI runs: `make test`, the whole suite once more under the address
# and undefined-behaviour sanitizers (`make sanitize-test`, in build-sanitize/), and each fuzz
# target for FUZZ_SECONDS (`make fuzz`, in build-fuzz/).
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

PREFIX := /usr/local
SANITIZE_BUILD := build-sanitize
SANITIZERS := -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
FUZZ_SECONDS := 30

.PHONY: all deps run test check-all sanitize-test fuzz install package clean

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

check-all: test sanitize-test fuzz

sanitize-test: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 $(SANITIZERS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZERS)" >/dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers/leaks.supp ctest --output-on-failure -j $(JOBS)

fuzz: deps
	FUZZ_JOBS=$(JOBS) scripts/fuzz.sh $(FUZZ_SECONDS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-fuzz
