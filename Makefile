# Thin wrapper around CMake. `make run` starts Plexaro on the sample board, `make test` builds
# and runs every test. Both install the Debian packages they need first.

BUILD     ?= build
RELEASE   ?= build-release
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS      ?= 2
LINTED    := plexaro/(board|display|ui)/|dravon/(raster|card|render|ui)/
PACKAGES  := cmake g++ make pkg-config libgtest-dev libgmock-dev googletest libbenchmark-dev \
             qt6-base-dev qt6-base-dev-tools libgl-dev fonts-liberation xvfb x11-apps \
             poppler-utils clang libclang-rt-14-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Every build in CI treats warnings as errors, whatever its folder was configured with before.
WERROR := -DVIEWERS_WERROR=$(if $(CI),ON,OFF)

.PHONY: all build deps test test-asan fuzz-build fuzz run run-dravon bench lint format format-check clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Debug $(WERROR)

build: $(BUILD)/CMakeCache.txt
	@[ -z "$(CI)" ] || cmake -S . -B $(BUILD) $(WERROR) >/dev/null
	cmake --build $(BUILD) -j$(JOBS)

test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The logic libraries' tests once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DVIEWERS_SANITIZE=ON -DVIEWERS_GUI=OFF -DVIEWERS_BENCH=OFF $(WERROR)
	cmake --build $(ASAN) -j$(JOBS)
	ctest --test-dir $(ASAN) --output-on-failure -L core -j$(JOBS)

# The libFuzzer harnesses of fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer), each run
# for FUZZ_SECONDS on its committed corpus; a finding fails with its reproducer (see fuzz/run).
fuzz-build: deps
	cmake -S . -B $(FUZZ) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DVIEWERS_FUZZ=ON -DVIEWERS_BENCH=OFF $(WERROR)
	cmake --build $(FUZZ) --target fuzzers -j$(JOBS)

fuzz: fuzz-build
	FUZZ_BUILD=$(FUZZ) fuzz/run $(FUZZ_SECONDS)

run: deps build
	$(BUILD)/plexaro/plexaro samples/demo.brd

# The sample card is converted once by a scripted session (its card cache is not committed), then
# opened in the window; samples/ is the card folder.
run-dravon: deps build
	@[ -f samples/demo.QDX ] || printf 'open samples/demo.lst\n' | \
	  DRAVON_CARD_FOLDERS=$(CURDIR)/samples/ $(BUILD)/dravon/dravon --script - >/dev/null
	DRAVON_CARD_FOLDERS=$(CURDIR)/samples/ $(BUILD)/dravon/dravon samples/demo.lst

bench: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release $(WERROR)
	cmake --build $(RELEASE) -j$(JOBS)
	@for b in $(RELEASE)/bench/*/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# clang-tidy over the logic folders; a finding is an error (.clang-tidy) and fails the target.
lint: $(BUILD)/CMakeCache.txt
	run-clang-tidy -p $(BUILD) -quiet -j$(JOBS) '$(LINTED)' >$(BUILD)/lint.log 2>&1 || \
	  { grep -E 'error:' $(BUILD)/lint.log; echo "lint: findings above (whole log: $(BUILD)/lint.log)"; exit 1; }

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when clang-format would change any.
format-check:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(RELEASE) $(ASAN) $(FUZZ)
