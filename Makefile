# make run           - install what is missing, build the program, start it on a copy of demo/
# make test          - the same set-up, build everything, run every test, run them again built
#                      with AddressSanitizer and UBSan (in build-asan/), check the formatting
# make bench         - build and run the benchmarks
# make install       - install the programs, the .desktop entry and the icon below PREFIX
# make format        - reformat the sources with .clang-format; make format-check only checks
BUILD ?= build
ASAN_BUILD ?= build-asan
PREFIX ?= /usr/local
WERROR := $(if $(filter true,$(CI)),ON,OFF)
JOBS := $(shell nproc)
# A sanitizer build's compiler takes up to about 2 GB a job: no more jobs than the free memory
# holds, or the kernel kills them.
ASAN_JOBS := $(shell m=$$(awk '/MemAvailable/ {print int($$2 / 2000000)}' /proc/meminfo); \
                     n=$$(nproc); [ $$m -lt 1 ] && m=1; [ $$m -gt $$n ] && m=$$n; echo $$m)
CONFIGURE = cmake -S . -G Ninja -DQUELLTRUHE_WERROR=$(WERROR)
SOURCES = $(shell git ls-files '*.cpp' '*.h')

.PHONY: setup build run test test-normal test-asan bench install format format-check clean

setup:
	@scripts/install-packages

# The programs only: no tests, no benchmarks, so neither GoogleTest nor Google Benchmark is needed.
build: setup
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# Works on build/demo, a copy made when missing, so that trying the program leaves the checkout
# as it is. `make clean` (or removing build/demo) brings the sample back.
run: setup
	$(CONFIGURE) -B $(BUILD)
	cmake --build $(BUILD) --target quelltruhe -j $(JOBS)
	[ -d $(BUILD)/demo ] || cp -R demo $(BUILD)/demo
	cd $(BUILD)/demo && ../quelltruhe

# The format check comes last, so that a misplaced include does not hide a failing test.
test: test-normal test-asan format-check

test-normal: setup
	$(CONFIGURE) -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The highlighter reads past line ends into padding, exactly what AddressSanitizer guards.
test-asan: setup
	$(CONFIGURE) -B $(ASAN_BUILD) -DBUILD_TESTING=ON -DQUELLTRUHE_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(ASAN_JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup
	$(CONFIGURE) -B $(BUILD) -DBUILD_TESTING=ON
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	scripts/run-benchmarks $(BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

format-check: setup
	@echo "clang-format --dry-run -Werror (every tracked .cpp and .h)"
	@clang-format --dry-run -Werror $(SOURCES)

format: setup
	clang-format -i $(SOURCES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
