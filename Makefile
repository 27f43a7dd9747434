# make run   - install what is missing, build, start Quelltruhe on the sample archive in demo/
# make test  - install what is missing, build, run every test
# make bench - install what is missing, build, run the benchmarks
BUILD ?= build
WERROR := $(if $(filter true,$(CI)),ON,OFF)
JOBS := $(shell nproc)

.PHONY: setup build run test bench install screenshot clean

setup:
	@scripts/install-packages

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DQUELLTRUHE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd demo && ../$(BUILD)/quelltruhe

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	scripts/run-benchmarks $(BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
